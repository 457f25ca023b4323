/*
 * Asks the shared browser registry for the record's icon index.
 */
#include "store/RecordImage.h"

#include "exchange/BrowserRegistry.h"

namespace mv::store {

int recordImage(const BookmarkRecord& record) {
    return exchange::browserRegistry().browserIconIndex(&record, true);
}

} // namespace mv::store
