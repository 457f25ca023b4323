#pragma once

#include "store/TreeViewState.h"

#include <Qt>

#include <unordered_set>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::panel {

// The marking rules of a rectangle drawn from empty space. With Ctrl the band toggles the marks
// that were there when it started; with Shift it adds to them; with neither it replaces them.
class RubberBandSelection {
public:
    RubberBandSelection(const store::BookmarkTree& tree, store::TreeViewState view);
    // A tree of its own, without a document (tests, previews).
    explicit RubberBandSelection(store::BookmarkTree& tree) : RubberBandSelection(tree, store::TreeViewState(tree)) {}

    // The press on empty space; remembers the marked items when Ctrl or Shift is held.
    void begin(Qt::KeyboardModifiers modifiers);
    // The pointer went further than the drag distance: the band shows, and without Ctrl or Shift
    // every mark goes.
    void open();
    bool isOpen() const { return open_; }
    // Compares one shown item with the band.
    void apply(store::BookmarkItem* item, bool inside);
    // The button came up or the capture was lost. A band that never opened clears the marks,
    // unless Ctrl or Shift was held: a click on empty space selects nothing.
    void finish();
    // Esc ends the band and clears every mark.
    void cancel();

private:
    bool withModifier() const { return ctrl_ || shift_; }
    void unmarkAll();

    const store::BookmarkTree& tree_;
    store::TreeViewState view_;
    std::unordered_set<const store::BookmarkItem*> remembered_;
    bool ctrl_ = false;
    bool shift_ = false;
    bool open_ = false;
};

} // namespace mv::panel
