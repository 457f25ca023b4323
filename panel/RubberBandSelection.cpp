/*
 * Applies a rubber band's marks through the tree view state. begin keeps the marked items when a
 * modifier is held, open clears the marks of a plain band, apply is called for each shown item
 * with whether the band covers it, and finish or cancel end the band and drop what begin kept.
 * What begin kept is the state an item returns to when the band leaves it.
 */
#include "panel/RubberBandSelection.h"

#include "store/BookmarkTree.h"

namespace mv::panel {

using store::BookmarkItem;

RubberBandSelection::RubberBandSelection(const store::BookmarkTree& tree, store::TreeViewState view)
    : tree_(tree), view_(view) {}

void RubberBandSelection::begin(Qt::KeyboardModifiers modifiers) {
    ctrl_ = modifiers.testFlag(Qt::ControlModifier);
    shift_ = modifiers.testFlag(Qt::ShiftModifier);
    open_ = false;
    remembered_.clear();
    if (withModifier()) {
        tree_.forEachItem([this](const BookmarkItem* item) {
            if (item->isMarked()) {
                remembered_.insert(item);
            }
        });
    }
}

void RubberBandSelection::open() {
    open_ = true;
    if (!withModifier()) {
        unmarkAll();
    }
}

void RubberBandSelection::apply(BookmarkItem* item, bool inside) {
    // Outside the band an item is marked only if begin kept it, so Shift's taken-over items leave
    // unmarked.
    const bool remembered = remembered_.count(item) != 0;
    if (!inside) {
        view_.setMarked(item, remembered);
        return;
    }
    if (!remembered) {
        if (!item->isMarked()) {
            view_.setMarked(item, true);
        }
    } else if (ctrl_) {
        view_.setMarked(item, false);
    } else if (shift_) {
        // Taken over by the band: it leaves the band unmarked, like every item the band marked.
        remembered_.erase(item);
    }
}

void RubberBandSelection::unmarkAll() {
    tree_.forEachItem([this](BookmarkItem* item) { view_.setMarked(item, false); });
}

void RubberBandSelection::finish() {
    if (!open_ && !withModifier()) {
        unmarkAll();
    }
    open_ = false;
    remembered_.clear();
}

void RubberBandSelection::cancel() {
    unmarkAll();
    open_ = false;
    remembered_.clear();
}

} // namespace mv::panel
