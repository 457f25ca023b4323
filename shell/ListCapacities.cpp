#include "shell/ListCapacities.h"

#include "store/BookmarkDocument.h"
#include "store/LastVisitList.h"

#include <algorithm>

namespace mv::shell {

void applyListCapacities(store::BookmarkDocument& document, store::LastVisitList& lastVisited, int hotCapacity,
                         int lastCapacity) {
    hotCapacity = std::max(0, hotCapacity);
    lastCapacity = std::max(0, lastCapacity);
    store::BookmarkTree& tree = document.tree();
    tree.setHotCapacity(hotCapacity);
    while (tree.hotList().count() > hotCapacity) {
        store::BookmarkItem* item = tree.itemForHandle(tree.hotList().handle(tree.hotList().count() - 1));
        if (item == nullptr || !document.setHot(item, false)) {
            tree.hotList().removeRow(tree.hotList().count() - 1);
        }
    }
    const bool trimmed = lastVisited.count() > lastCapacity;
    while (lastVisited.count() > lastCapacity) {
        lastVisited.removeRow(lastVisited.count() - 1);
    }
    if (trimmed) {
        // The last-visited list is saved with the database, so losing rows is a change to save.
        document.setModified(true);
    }
}

} // namespace mv::shell
