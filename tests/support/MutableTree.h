#pragma once

#include "store/BookmarkDocument.h"

namespace mv::test {

// Fixtures are built straight on a document's tree, as the document's commands do; the windows
// under test see the tree only as const.
class MutableTree : private store::DocumentCommand {
public:
    static store::BookmarkTree& of(store::BookmarkDocument& document) { return treeOf(document); }
};

inline store::BookmarkTree& mutableTree(store::BookmarkDocument& document) {
    return MutableTree::of(document);
}

} // namespace mv::test
