/*
 * Applies mouse and keyboard selection rules to the marks, the focus and the anchor kept by the
 * tree. It reads that state through tree_ and writes it through view_. `press` decides the marks
 * at button down, `click` refines them at release, and `step` and `moveCaret` serve the keys.
 * `markOnly` and `markRange` rewrite marks across every item, while ranges come from `shownRange`
 * over the shown rows.
 */
#include "panel/TreeSelection.h"

#include "panel/ShownItems.h"
#include "store/BookmarkTree.h"

#include <unordered_set>

namespace mv::panel {

using store::BookmarkItem;

TreeSelection::TreeSelection(const store::BookmarkTree& tree, store::TreeViewState view) : tree_(tree), view_(view) {}

void TreeSelection::focusAndMark(BookmarkItem* item) {
    view_.setMarked(item, true);
    view_.setCurrentItem(item);
}

void TreeSelection::markOnly(BookmarkItem* item) {
    // forEachItem visits every item, so marks hidden inside collapsed folders are cleared as well.
    tree_.forEachItem([this, item](BookmarkItem* other) { view_.setMarked(other, other == item); });
    view_.setCurrentItem(item);
}

void TreeSelection::markRange(const BookmarkItem* from, const BookmarkItem* to, bool keepOthers) {
    // With keepOthers (Ctrl+Shift) the range is only added; otherwise every item outside it loses
    // its mark.
    const std::vector<BookmarkItem*> range = shownRange(tree_, from, to);
    if (keepOthers) {
        for (BookmarkItem* item : range) {
            view_.setMarked(item, true);
        }
        return;
    }
    const std::unordered_set<const BookmarkItem*> inRange(range.begin(), range.end());
    tree_.forEachItem([this, &inRange](BookmarkItem* item) { view_.setMarked(item, inRange.count(item) != 0); });
}

void TreeSelection::press(BookmarkItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (button == Qt::RightButton) {
        // A right press with Ctrl alone moves the anchor without marking. Ctrl or Shift leaves the
        // marks as they are, and a plain right press falls through to the plain-press rules below.
        if (ctrl && !shift) {
            view_.setAnchorItem(item);
        }
        if (ctrl || shift) {
            return;
        }
    } else if (shift) {
        // Without an anchor, the focus becomes the anchor, or the pressed item if nothing has
        // focus. With the focus on row 2, a Shift-press on row 5 marks rows 2 to 5.
        if (tree_.anchorItem() == nullptr) {
            view_.setAnchorItem(tree_.currentItem() != nullptr ? tree_.currentItem() : item);
        }
        markRange(tree_.anchorItem(), item, ctrl);
        view_.setCurrentItem(item);
        return;
    } else if (ctrl) {
        // A Ctrl left press changes no mark; the toggle happens in `click` when the button comes
        // up.
        view_.setAnchorItem(nullptr);
        return;
    }
    // A press on a marked item keeps the other marks for now, so that they can be dragged along.
    if (item->isMarked()) {
        focusAndMark(item);
    } else {
        markOnly(item);
    }
    // Clearing the anchor makes the next Shift range start from the focus.
    view_.setAnchorItem(nullptr);
}

void TreeSelection::click(BookmarkItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // Shift presses were already settled in `press`, and right clicks change nothing at release.
    if (button != Qt::LeftButton || modifiers.testFlag(Qt::ShiftModifier)) {
        return;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        view_.setMarked(item, !item->isMarked());
        view_.setCurrentItem(item);
    } else {
        markOnly(item);
    }
}

void TreeSelection::dragFrom(BookmarkItem* item) {
    focusAndMark(item);
}

void TreeSelection::moveCaret(BookmarkItem* item) {
    BookmarkItem* old = tree_.currentItem();
    // The old focus loses its mark only when it differs, so moving onto the same item keeps that
    // item marked.
    if (old != nullptr && old != item) {
        view_.setMarked(old, false);
    }
    focusAndMark(item);
}

void TreeSelection::step(Step direction, bool extend) {
    BookmarkItem* focus = tree_.currentItem();
    // With no focus, Up and Down both go to the first shown item.
    BookmarkItem* next = focus == nullptr        ? firstShown(tree_)
                         : direction == Step::Up ? shownAbove(focus)
                                                 : shownBelow(focus);
    if (!extend) {
        selectNone();
        if (next != nullptr) {
            focusAndMark(next);
        }
        return;
    }
    // The anchor is fixed before next is checked, so Shift+Down on the last row still sets it.
    if (tree_.anchorItem() == nullptr) {
        view_.setAnchorItem(focus != nullptr ? focus : next);
    }
    if (next == nullptr) {
        return;
    }
    // The range replaces the other marks: with the anchor on row 4 and the focus on row 6,
    // Shift+Up marks rows 4 and 5 and unmarks row 6.
    markRange(tree_.anchorItem(), next, false);
    view_.setCurrentItem(next);
}

void TreeSelection::selectAll() {
    // Only shown items are marked; items inside collapsed folders keep whatever state they had.
    for (BookmarkItem* item = firstShown(tree_); item != nullptr; item = shownBelow(item)) {
        view_.setMarked(item, true);
    }
}

void TreeSelection::selectNone() {
    tree_.forEachItem([this](BookmarkItem* item) { view_.setMarked(item, false); });
}

void TreeSelection::collapsed(BookmarkItem* folder) {
    BookmarkItem* const focus = tree_.currentItem();
    bool focusBelow = false;
    // The walk covers the folder's descendants in pre-order and stops at the first item after its
    // subtree.
    const BookmarkItem* end = nextAfterSubtree(folder);
    for (BookmarkItem* item = tree_.nextInPreOrder(folder); item != nullptr && item != end;
         item = tree_.nextInPreOrder(item)) {
        view_.setMarked(item, false);
        focusBelow = focusBelow || item == focus;
    }
    if (focusBelow) {
        // A marked folder takes the focus; otherwise no item keeps the focus.
        view_.setCurrentItem(folder->isMarked() ? folder : nullptr);
    }
}

std::vector<BookmarkItem*> TreeSelection::marked() const {
    std::vector<BookmarkItem*> items;
    // Walking the shown rows gives display order, and marks on hidden items are not counted.
    for (BookmarkItem* item = firstShown(tree_); item != nullptr; item = shownBelow(item)) {
        if (item->isMarked()) {
            items.push_back(item);
        }
    }
    return items;
}

int TreeSelection::markedCount() const {
    // The count builds the whole marked list first, so its cost grows with the number of shown
    // rows.
    return static_cast<int>(marked().size());
}

} // namespace mv::panel
