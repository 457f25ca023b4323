#include "shell/ListCapacities.h"

#include "store/BookmarkDocument.h"
#include "store/LastVisitList.h"

#include <algorithm>

namespace mv::shell {

void applyListCapacities(store::BookmarkDocument& document, store::LastVisitList& lastVisited, int hotCapacity,
                         int lastCapacity) {
    lastCapacity = std::max(0, lastCapacity);
    document.setHotCapacity(hotCapacity);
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
