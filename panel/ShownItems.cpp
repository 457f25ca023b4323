/*
 * Walks the bookmark tree in on-screen order using only parent, row and child links. shownBelow
 * steps into an expanded folder's first child, or else to the next sibling of the nearest ancestor
 * that has one. shownAbove goes to the deepest shown last descendant of the previous sibling.
 * shownRange instead scans the full pre-order, so hidden ends still bound it.
 */
#include "panel/ShownItems.h"

#include "store/BookmarkTree.h"

namespace mv::panel {

using store::BookmarkItem;

bool isShown(const BookmarkItem* item) {
    // The root counts as expanded, so an item directly under it is always shown.
    for (const BookmarkItem* up = item->parent(); up != nullptr && !up->isRoot(); up = up->parent()) {
        if (!up->isExpanded()) {
            return false;
        }
    }
    return true;
}

bool showsChildren(const BookmarkItem* item) {
    return item->isExpanded() && item->childCount() > 0;
}

BookmarkItem* firstShown(const store::BookmarkTree& tree) {
    return tree.firstItem();
}

BookmarkItem* nextAfterSubtree(const BookmarkItem* item) {
    for (const BookmarkItem* up = item; up != nullptr && !up->isRoot(); up = up->parent()) {
        // The climb stops below the root, so nothing follows the last top-level branch.
        if (up->row() + 1 < up->parent()->childCount()) {
            return up->parent()->child(up->row() + 1);
        }
    }
    return nullptr;
}

BookmarkItem* shownBelow(const BookmarkItem* item) {
    return showsChildren(item) ? item->child(0) : nextAfterSubtree(item);
}

BookmarkItem* shownAbove(const BookmarkItem* item) {
    // A first child sits just below its parent, unless that parent is the root: then it is the top
    // row.
    if (item->row() == 0) {
        return item->parent()->isRoot() ? nullptr : item->parent();
    }
    BookmarkItem* above = item->parent()->child(item->row() - 1);
    while (showsChildren(above)) {
        above = above->child(above->childCount() - 1);
    }
    return above;
}

std::vector<BookmarkItem*> shownItems(const store::BookmarkTree& tree) {
    std::vector<BookmarkItem*> items;
    for (BookmarkItem* item = firstShown(tree); item != nullptr; item = shownBelow(item)) {
        items.push_back(item);
    }
    return items;
}

std::vector<BookmarkItem*> shownRange(const store::BookmarkTree& tree, const BookmarkItem* from,
                                      const BookmarkItem* to) {
    std::vector<BookmarkItem*> range;
    if (from == nullptr || to == nullptr) {
        return range;
    }
    // Pre-order over every item, so that an end hidden in a collapsed folder still bounds the range.
    bool inside = false;
    for (BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
        const bool end = item == from || item == to;
        if (!inside && !end) {
            continue;
        }
        if (isShown(item)) {
            range.push_back(item);
        }
        // When from and to are the same item, the loop stops at once. Otherwise the first end met
        // opens the range and the second closes it, so the argument order does not matter.
        if (end && (inside || from == to)) {
            break;
        }
        inside = true;
    }
    return range;
}

} // namespace mv::panel
