#pragma once

#include "store/BookmarkTree.h"

namespace mv::store {

// Walks the items below `top` in pre-order without recursion, so that no nesting depth can
// exhaust the stack: `enter(item, depth)` for every item, and `leave(item, depth)` for every item
// with children once its last descendant is done. Depth counts from 0 for the children of `top`.
template <typename Enter, typename Leave> void walkTree(const BookmarkItem* top, Enter&& enter, Leave&& leave) {
    const BookmarkItem* item = top->childCount() > 0 ? top->child(0) : nullptr;
    int depth = 0;
    while (item != nullptr) {
        enter(item, depth);
        if (item->childCount() > 0) {
            item = item->child(0);
            ++depth;
            continue;
        }
        const BookmarkItem* next = nullptr;
        for (; item != top; --depth) {
            const BookmarkItem* parent = item->parent();
            if (item->row() + 1 < parent->childCount()) {
                next = parent->child(item->row() + 1);
                break;
            }
            if (parent == top) {
                break;
            }
            item = parent;
            leave(item, depth - 1);
        }
        item = next;
    }
}

} // namespace mv::store
