#include "store/RecordBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

PageWarmer::PageWarmer(std::span<std::uint8_t> bytes) : bytes_(bytes) {
    if (bytes.size() >= kMinBytes) {
        thread_ = std::thread([this] { run(); });
    }
}

PageWarmer::~PageWarmer() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PageWarmer::run() {
    // Whole pages inside the block only, a few MiB a call, so that it notices the reader coming.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    constexpr std::size_t kStep = std::size_t{4} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(bytes_.data());
    const std::size_t first = (page - start % page) % page; // offsets of the first and last page boundary
    std::size_t top = bytes_.size() - (start + bytes_.size()) % page;
    while (top > first && !stop_.load(std::memory_order_relaxed)) {
        const std::size_t from = top - first > kStep ? top - kStep : first;
        // Where the reader is now, or about to be, it faults the pages in itself.
        if (from < reached_.load(std::memory_order_relaxed) + kStep ||
            madvise(bytes_.data() + from, top - from, MADV_POPULATE_WRITE) != 0) {
            return;
        }
        top = from;
    }
}

} // namespace mv::store
