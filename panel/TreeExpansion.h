#pragma once

#include "store/TreeViewState.h"

#include <vector>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::panel {

class TreeSelection;

// The item and its descendants that have children, parents before their children.
std::vector<store::BookmarkItem*> foldersOf(store::BookmarkItem* item);

// Expanding and collapsing items of the tree. The expansion is the tree's own state, which the
// view follows; collapsing takes the marks below the folder with it.
class TreeExpansion {
public:
    TreeExpansion(store::TreeViewState view, TreeSelection& selection);
    // A tree of its own, without a document (tests, previews).
    TreeExpansion(store::BookmarkTree& tree, TreeSelection& selection)
        : TreeExpansion(store::TreeViewState(tree), selection) {}

    void setExpanded(store::BookmarkItem* item, bool expanded);
    // The item and every descendant that has children.
    void expandSubtree(store::BookmarkItem* item);
    void collapseSubtree(store::BookmarkItem* item);
    // Expands the item's ancestors, so that it is shown.
    void ensureShown(const store::BookmarkItem* item);

private:
    store::TreeViewState view_;
    TreeSelection& selection_;
};

} // namespace mv::panel
