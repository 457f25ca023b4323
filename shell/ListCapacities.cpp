#include "shell/ListCapacities.h"

#include "store/BookmarkDocument.h"
#include "store/LastVisitList.h"

#include <algorithm>

namespace mv::shell {

void applyListCapacities(store::BookmarkDocument& document, store::LastVisitList& lastVisited, int hotCapacity,
                         int lastCapacity) {
    store::BookmarkTree& tree = document.tree();
    tree.setHotCapacity(std::max(0, hotCapacity));
    while (tree.hotList().count() > std::max(0, hotCapacity)) {
        store::BookmarkItem* item = tree.itemForHandle(tree.hotList().handle(tree.hotList().count() - 1));
        if (item == nullptr || !document.setHot(item, false)) {
            tree.hotList().removeRow(tree.hotList().count() - 1);
        }
    }
    const bool trimmed = lastVisited.count() > std::max(0, lastCapacity);
    while (lastVisited.count() > std::max(0, lastCapacity)) {
        lastVisited.removeRow(lastVisited.count() - 1);
    }
    if (trimmed) {
        // The last-visited list is saved with the database, so losing rows is a change to save.
        document.setModified(true);
    }
}

} // namespace mv::shell
