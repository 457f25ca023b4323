/*
 * Translates between a BookmarkTree's selection state and the comma-separated text that test
 * tables use. named finds an item by title, stateOf reads marks, current item and anchor, and
 * setState writes them back. Every lookup walks the whole tree in forEachItem order and keeps the
 * first match, so tables rely on titles being unique.
 */
#include "panel/TreeStateSupport.h"

#include <sstream>

namespace mv::test {
namespace {

// Empty pieces are dropped, so "" yields nothing and "A,,B" yields A and B.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream stream(list);
    for (std::string part; std::getline(stream, part, ',');) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// A null item becomes "", the same text the tables use for none.
std::string titleOf(const store::BookmarkItem* item) {
    return item != nullptr ? item->title().toStdString() : std::string();
}

} // namespace

// A title that no item has also yields null; the walk visits every item, but only the first match
// is kept.
store::BookmarkItem* named(const store::BookmarkTree& tree, const std::string& title) {
    if (title.empty()) {
        return nullptr;
    }
    store::BookmarkItem* found = nullptr;
    tree.forEachItem([&](store::BookmarkItem* item) {
        if (found == nullptr && item->title().toStdString() == title) {
            found = item;
        }
    });
    return found;
}

// Marks come in forEachItem order and include items inside closed folders.
TreeState stateOf(const store::BookmarkTree& tree) {
    std::vector<store::BookmarkItem*> marked;
    tree.forEachItem([&](store::BookmarkItem* item) {
        if (item->isMarked()) {
            marked.push_back(item);
        }
    });
    return {titles(marked), titleOf(tree.currentItem()), titleOf(tree.anchorItem())};
}

void setState(store::BookmarkTree& tree, const TreeState& state) {
    // Every mark is cleared first, so marks from an earlier row cannot leak into this one.
    tree.forEachItem([&](store::BookmarkItem* item) { tree.setMarked(item, false); });
    for (const std::string& title : split(state.marks)) {
        tree.setMarked(named(tree, title), true);
    }
    // "" for focus or anchor resolves to null, which clears it.
    tree.setCurrentItem(named(tree, state.focus));
    tree.setAnchorItem(named(tree, state.anchor));
}

void expand(store::BookmarkTree& tree, const std::vector<std::string>& list) {
    for (const std::string& title : list) {
        tree.setExpanded(named(tree, title), true);
    }
}

std::string expandedFolders(const store::BookmarkTree& tree) {
    std::vector<store::BookmarkItem*> folders;
    tree.forEachItem([&](store::BookmarkItem* item) {
        // Items without children are skipped even when their expanded flag is set.
        if (item->childCount() > 0 && item->isExpanded()) {
            folders.push_back(item);
        }
    });
    return titles(folders);
}

std::string titles(const std::vector<store::BookmarkItem*>& items) {
    std::string text;
    for (const store::BookmarkItem* item : items) {
        // The separator goes only between entries, and a null item contributes an empty title.
        text += (text.empty() ? "" : ",") + titleOf(item);
    }
    return text;
}

} // namespace mv::test
