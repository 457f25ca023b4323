#pragma once

#include "foundation/AppContext.h"
#include "store/BookmarkTree.h"

class QTemporaryDir;

namespace mv::bench {

// A realistic tree of `count` items: folders of 99 links each, with real-looking titles and
// addresses, a few hot items.
void fillTree(store::BookmarkTree& tree, int count);

// A program context inside a temporary folder that finds no browsers.
foundation::AppContext::Setup contextSetupIn(const QTemporaryDir& folder);

} // namespace mv::bench
