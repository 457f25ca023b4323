#include "store/RecordBlock.h"

#include <limits>
#include <new>
#include <type_traits>

namespace mv::store {

RecordBlock* RecordBlock::create(std::size_t count) {
    // Not initialised, not even the times' default zeros: the inflater writes every byte, and a
    // pass over the block before it would touch every page twice.
    static_assert(std::is_aggregate_v<BookmarkRecord> && std::is_trivially_copyable_v<BookmarkRecord>);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(BookmarkRecord)) {
        return nullptr;
    }
    Storage records(static_cast<BookmarkRecord*>(::operator new(count * sizeof(BookmarkRecord), std::nothrow)));
    if (!records) {
        return nullptr;
    }
    return new (std::nothrow) RecordBlock(std::move(records), count);
}

} // namespace mv::store
