#pragma once

#include "store/BookmarkRecord.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <utility>

namespace mv::store {

// The records of one load in one allocation: the payload is inflated straight into it and the
// tree keeps every record where it lies, instead of zeroing an array and copying each record
// into an allocation of its own. Every record placed in the block holds a reference to it, so
// the block outlives any item that still uses it (items taken out for undo included) and goes
// in one piece with the last of them.
//
// The count is not atomic: a tree and its items live in one thread.
class RecordBlock {
public:
    // Room for `count` records, left as the allocator gives it (the reader writes every byte);
    // none when the memory is not there. The caller holds the first reference.
    static RecordBlock* create(std::size_t count);

    BookmarkRecord* records() { return records_.get(); }
    std::size_t count() const { return count_; }
    std::span<std::uint8_t> bytes() {
        return {reinterpret_cast<std::uint8_t*>(records_.get()), count_ * sizeof(BookmarkRecord)};
    }

    void retain() { ++references_; }
    void release() {
        if (--references_ == 0) {
            delete this;
        }
    }

private:
    // Raw storage: records are aggregates of plain bytes, so the storage holds them as soon as it
    // is written, with no constructor run over it first.
    struct Release {
        void operator()(BookmarkRecord* records) const { ::operator delete(records); }
    };
    using Storage = std::unique_ptr<BookmarkRecord, Release>;

    RecordBlock(Storage records, std::size_t count) : records_(std::move(records)), count_(count) {}
    ~RecordBlock() = default;

    Storage records_;
    std::size_t count_;
    std::size_t references_ = 1;
};

// Faults in the pages of a large block from its end, on a thread of its own, while the reader
// fills the block from its start. Handing out zeroed pages is most of a large load's time; this
// way the kernel does it beside the inflater instead of inside it, and the two meet somewhere in
// the middle. Only a hint: the pages' content is never touched, and where the system cannot do
// it the reader faults the pages in itself, as without it.
class PageWarmer {
public:
    explicit PageWarmer(std::span<std::uint8_t> bytes);
    // Stops the thread and waits for it.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // The reader has filled the block up to `offset`: the warmer never goes below that.
    void reached(std::size_t offset) { reached_.store(offset, std::memory_order_relaxed); }
    // Blocks smaller than this are filled before a thread would have started.
    static constexpr std::size_t kMinBytes = std::size_t{16} << 20;

private:
    void run();

    std::span<std::uint8_t> bytes_;
    std::atomic<std::size_t> reached_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One reference to a RecordBlock, for the code that fills a block and hands it to the tree.
class RecordBlockRef {
public:
    RecordBlockRef() = default;
    // Takes over the reference `create` returned.
    explicit RecordBlockRef(RecordBlock* block) : block_(block) {}
    ~RecordBlockRef() {
        if (block_ != nullptr) {
            block_->release();
        }
    }
    RecordBlockRef(RecordBlockRef&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    RecordBlockRef& operator=(RecordBlockRef&& other) noexcept {
        RecordBlockRef old(std::move(*this));
        block_ = std::exchange(other.block_, nullptr);
        return *this;
    }
    RecordBlockRef(const RecordBlockRef&) = delete;
    RecordBlockRef& operator=(const RecordBlockRef&) = delete;

    RecordBlock* get() const { return block_; }
    RecordBlock* operator->() const { return block_; }
    explicit operator bool() const { return block_ != nullptr; }

private:
    RecordBlock* block_ = nullptr;
};

// The record of one item: either an allocation of its own (records made in the program) or a
// place in a RecordBlock (records read from a file), whose reference it then holds.
class OwnedRecord {
public:
    OwnedRecord() = default;
    explicit OwnedRecord(std::unique_ptr<BookmarkRecord> own) : record_(own.release()) {}
    OwnedRecord(BookmarkRecord* inBlock, RecordBlock& block) : record_(inBlock), block_(&block) { block.retain(); }
    ~OwnedRecord() { reset(); }
    OwnedRecord(OwnedRecord&& other) noexcept
        : record_(std::exchange(other.record_, nullptr)), block_(std::exchange(other.block_, nullptr)) {}
    OwnedRecord& operator=(OwnedRecord&& other) noexcept {
        if (this != &other) {
            reset();
            record_ = std::exchange(other.record_, nullptr);
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    OwnedRecord(const OwnedRecord&) = delete;
    OwnedRecord& operator=(const OwnedRecord&) = delete;

    BookmarkRecord* get() const { return record_; }
    BookmarkRecord& operator*() const { return *record_; }
    BookmarkRecord* operator->() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }
    // True when the record lies in a block read from a file.
    bool isInBlock() const { return block_ != nullptr; }

private:
    void reset() {
        if (block_ != nullptr) {
            block_->release();
        } else {
            delete record_;
        }
        record_ = nullptr;
        block_ = nullptr;
    }

    BookmarkRecord* record_ = nullptr;
    RecordBlock* block_ = nullptr;
};

} // namespace mv::store
