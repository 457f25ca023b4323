#pragma once

#include "store/BookmarkTree.h"

#include <ostream>
#include <string>
#include <vector>

namespace mv::test {

// The selection state of a tree as text, so that tables can state it: the marked items in
// pre-order ("A,C1"), the focused item and the anchor ("" for none).
struct TreeState {
    std::string marks;
    std::string focus;
    std::string anchor;

    bool operator==(const TreeState&) const = default;
};

inline void PrintTo(const TreeState& state, std::ostream* out) {
    *out << "{marks \"" << state.marks << "\", focus \"" << state.focus << "\", anchor \"" << state.anchor << "\"}";
}

// The item with this title; none for "".
store::BookmarkItem* named(const store::BookmarkTree& tree, const std::string& title);
TreeState stateOf(const store::BookmarkTree& tree);
void setState(store::BookmarkTree& tree, const TreeState& state);
void expand(store::BookmarkTree& tree, const std::vector<std::string>& titles);
// The items with children that are expanded, in pre-order: "A,C".
std::string expandedFolders(const store::BookmarkTree& tree);
// Titles of items, comma-separated.
std::string titles(const std::vector<store::BookmarkItem*>& items);

} // namespace mv::test
