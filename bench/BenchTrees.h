#pragma once

#include "store/BookmarkTree.h"

namespace mv::bench {

// A realistic tree of `count` items: folders of 99 links each, with real-looking titles and
// addresses, a few hot items.
void fillTree(store::BookmarkTree& tree, int count);

} // namespace mv::bench
