#pragma once

#include <vector>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::panel {

// The items a person can see by scrolling: those whose ancestors are all expanded, in the order
// they stand on screen. Selection ranges, keyboard steps and the rubber band work in this order.

bool isShown(const store::BookmarkItem* item);
// An expanded item with children, whose children are therefore shown when it is.
bool showsChildren(const store::BookmarkItem* item);
store::BookmarkItem* firstShown(const store::BookmarkTree& tree);
// The item that follows `item` and all its descendants in pre-order; none at the tree's end.
store::BookmarkItem* nextAfterSubtree(const store::BookmarkItem* item);
// The shown item directly below / above a shown item; none at either end.
store::BookmarkItem* shownBelow(const store::BookmarkItem* item);
store::BookmarkItem* shownAbove(const store::BookmarkItem* item);
std::vector<store::BookmarkItem*> shownItems(const store::BookmarkTree& tree);
// The shown items from `from` to `to` inclusive, whichever comes first; either end may be hidden,
// in which case the range runs to where it would stand.
std::vector<store::BookmarkItem*> shownRange(const store::BookmarkTree& tree, const store::BookmarkItem* from,
                                             const store::BookmarkItem* to);

} // namespace mv::panel
