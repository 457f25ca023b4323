#pragma once

#include "store/BookmarkTree.h"

namespace mv::store {

// What a window may change on the document's tree without a command: the marks, the focused
// item, the anchor of a range selection and the expansion of single items. None of it is
// bookmark data, so none of it is undone; everything else of the tree changes only through the
// document's commands.
class TreeViewState {
public:
    explicit TreeViewState(BookmarkTree& tree) : tree_(tree) {}

    void setExpanded(BookmarkItem* item, bool expanded) { tree_.setExpanded(item, expanded); }
    void setMarked(BookmarkItem* item, bool marked) { tree_.setMarked(item, marked); }
    void setCurrentItem(BookmarkItem* item) { tree_.setCurrentItem(item); }
    void setAnchorItem(BookmarkItem* item) { tree_.setAnchorItem(item); }
    // Makes `item` the only marked item and the current one.
    void selectOnly(BookmarkItem* item) { tree_.selectOnly(item); }

private:
    BookmarkTree& tree_;
};

} // namespace mv::store
