#include "store/RecordBlock.h"

#include <new>

namespace mv::store {

RecordBlock* RecordBlock::create(std::size_t count) {
    // Default-initialised, so the records are not zeroed first: the inflater writes every byte.
    std::unique_ptr<BookmarkRecord[]> records(new (std::nothrow) BookmarkRecord[count]);
    if (!records) {
        return nullptr;
    }
    return new (std::nothrow) RecordBlock(std::move(records), count);
}

} // namespace mv::store
