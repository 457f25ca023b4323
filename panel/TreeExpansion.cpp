/*
 * Opens and closes tree items through the tree's view state and tells the selection of each
 * collapse. foldersOf lists an item's folders for expandSubtree and collapseSubtree to walk;
 * ensureShown opens ancestors from the outermost in. The root is never expanded or collapsed
 * through setExpanded.
 */
#include "panel/TreeExpansion.h"

#include "panel/TreeSelection.h"
#include "store/BookmarkTree.h"

namespace mv::panel {

using store::BookmarkItem;

std::vector<BookmarkItem*> foldersOf(BookmarkItem* item) {
    std::vector<BookmarkItem*> folders;
    // A depth-first walk with its own stack; children are pushed last first, so the first child
    // comes out first and the list keeps display order.
    std::vector<BookmarkItem*> pending{item};
    while (!pending.empty()) {
        BookmarkItem* next = pending.back();
        pending.pop_back();
        // Items without children are skipped, the start item too: a leaf gives an empty list.
        if (next->childCount() == 0) {
            continue;
        }
        folders.push_back(next);
        for (int row = next->childCount() - 1; row >= 0; --row) {
            pending.push_back(next->child(row));
        }
    }
    return folders;
}

TreeExpansion::TreeExpansion(store::TreeViewState view, TreeSelection& selection)
    : view_(view), selection_(selection) {}

void TreeExpansion::setExpanded(BookmarkItem* item, bool expanded) {
    if (item == nullptr || item->isRoot()) {
        return;
    }
    view_.setExpanded(item, expanded);
    // Only a collapse is reported to the selection, so marks below the folder can follow it.
    if (!expanded) {
        selection_.collapsed(item);
    }
}

void TreeExpansion::expandSubtree(BookmarkItem* item) {
    for (BookmarkItem* folder : foldersOf(item)) {
        setExpanded(folder, true);
    }
}

void TreeExpansion::collapseSubtree(BookmarkItem* item) {
    for (BookmarkItem* folder : foldersOf(item)) {
        setExpanded(folder, false);
    }
}

void TreeExpansion::ensureShown(const BookmarkItem* item) {
    std::vector<BookmarkItem*> ancestors;
    // The walk stops at the root, which is never collected.
    for (BookmarkItem* up = item->parent(); up != nullptr && !up->isRoot(); up = up->parent()) {
        ancestors.push_back(up);
    }
    // Outermost first, as a person would open them.
    for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up) {
        setExpanded(*up, true);
    }
}

} // namespace mv::panel
