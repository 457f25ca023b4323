/*
 * Turns the focused item's place into command bits. Up and right need a previous sibling, down
 * needs a next one, and left needs a parent other than the root. No focus, or the root, gives 0.
 */
#include "panel/TreeCommandState.h"

#include "store/BookmarkTree.h"

namespace mv::panel {

int treeCommandState(const store::BookmarkItem* focus) {
    if (focus == nullptr || focus->isRoot()) {
        return 0;
    }
    const bool hasPrevious = focus->row() > 0;
    const bool hasNext = focus->row() + 1 < focus->parent()->childCount();
    int state = kHasFocus;
    state |= hasNext ? kCanMoveDown : 0;
    state |= hasPrevious ? kCanMoveUp | kCanMoveRight : 0;
    state |= focus->parent()->isRoot() ? 0 : kCanMoveLeft;
    return state;
}

} // namespace mv::panel
