#pragma once

#include "store/TreeViewState.h"

#include <Qt>

#include <vector>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::panel {

// The rules by which presses, clicks and keys mark items of the bookmark tree. The marks, the
// focused item and the anchor of Shift ranges are the tree's own state; this class only changes
// them, so that the rules can be checked without a window.
class TreeSelection {
public:
    enum class Step { Up, Down };

    TreeSelection(const store::BookmarkTree& tree, store::TreeViewState view);
    // A tree of its own, without a document (tests, previews).
    explicit TreeSelection(store::BookmarkTree& tree) : TreeSelection(tree, store::TreeViewState(tree)) {}

    // A press on an item that the selection rules handle (every press on an item but a plain
    // left press on its label, which moves the caret when it turns out to be a click).
    void press(store::BookmarkItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The button came up before the pointer left the press point.
    void click(store::BookmarkItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The pointer left the press point: the pressed item is about to be dragged.
    void dragFrom(store::BookmarkItem* item);
    // The item gets mark and focus; every other mark stays.
    void focusAndMark(store::BookmarkItem* item);
    // The caret moves as the tree control itself moves it (a plain click on a label, a navigation
    // key, a command that focuses an item): the item that had the focus loses its mark, the new
    // one gets mark and focus. Other marks stay.
    void moveCaret(store::BookmarkItem* item);
    // Up or Down; with `extend` (Shift) the range from the anchor follows the focus.
    void step(Step direction, bool extend);
    void selectAll();
    void selectNone();
    // A folder was collapsed: the marks below it go, and a focus below it too unless the folder is
    // marked, in which case the folder takes the focus.
    void collapsed(store::BookmarkItem* folder);

    // The marked items among the shown ones, in display order.
    std::vector<store::BookmarkItem*> marked() const;
    int markedCount() const;

private:
    void markOnly(store::BookmarkItem* item);
    void markRange(const store::BookmarkItem* from, const store::BookmarkItem* to, bool keepOthers);

    const store::BookmarkTree& tree_;
    store::TreeViewState view_;
};

} // namespace mv::panel
