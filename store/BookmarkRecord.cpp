/*
 * Builds the zeroed record every new record starts from, with its size set.
 */
#include "store/BookmarkRecord.h"

namespace mv::store {

BookmarkRecord blankRecord() {
    BookmarkRecord record{};
    record.size = kRecordSize;
    return record;
}

} // namespace mv::store
