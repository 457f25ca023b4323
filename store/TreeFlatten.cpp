// Flatten and rebuild: the tree's shape travels through the database file as a pre-order array of
// records whose level field says how deep each one sits.
#include "store/BookmarkTree.h"
#include "store/LevelShape.h"

#include <algorithm>
#include <optional>

namespace mv::store {

void BookmarkTree::forEachRecordToSave(const std::function<void(const BookmarkRecord&)>& take) {
    for (int row = 0; row < hotList_.count(); ++row) {
        if (BookmarkItem* item = itemForHandle(hotList_.handle(row)); item != nullptr && !item->isRoot()) {
            item->record_->hot = 1;
            item->record_->hotIndex = row;
        }
    }
    // The depth is carried along the walk instead of counted up the ancestors for every item.
    int depth = 0;
    for (BookmarkItem* item = firstItem(); item != nullptr;) {
        BookmarkRecord& record = *item->record_;
        record.level = depth;
        record.expanded = item->isExpanded() ? 1 : 0;
        record.selected = item->isMarked() ? 1 : 0;
        take(record);
        if (!item->children_.empty()) {
            item = item->children_.front().get();
            ++depth;
            continue;
        }
        while (item != nullptr && !item->isRoot() && item->row_ + 1 >= item->parent_->childCount()) {
            item = item->parent_;
            --depth;
        }
        item = item == nullptr || item->isRoot() ? nullptr : item->parent_->child(item->row_ + 1);
    }
}

FlatTree BookmarkTree::flatten() {
    FlatTree flat;
    flat.hotCount = static_cast<std::uint32_t>(hotList_.count());
    flat.records.reserve(recordList_.size());
    forEachRecordToSave([&flat](const BookmarkRecord& record) { flat.records.push_back(record); });
    return flat;
}

bool BookmarkTree::rebuild(std::span<const BookmarkRecord> records, std::uint32_t storedHotCount) {
    RecordBlockRef block(RecordBlock::create(records.size()));
    if (!block) {
        return false;
    }
    std::copy(records.begin(), records.end(), block->records());
    return rebuild(std::move(block), storedHotCount);
}

bool BookmarkTree::rebuild(RecordBlockRef block, std::uint32_t storedHotCount) {
    // Every hot row is kept, also past the list count the options show (the view hides those), but
    // there cannot be more rows than records, whatever count a file claims.
    const std::size_t slotCount = std::min<std::size_t>(storedHotCount, block->count());
    std::vector<std::uint32_t> hotSlots(slotCount, 0);

    std::optional<BulkChange> bulk(std::in_place, *this);
    BookmarkItem* previous = nullptr;
    // Deeper nesting than any person builds only comes from a damaged file, and unbounded depth
    // would exhaust the stack of every recursive walk over the tree.
    LevelShape shape;
    BookmarkItem* caret = nullptr;
    bool complete = true;
    const std::span<BookmarkRecord> records(block->records(), block->count());
    recordList_.reserve(recordList_.size() + records.size());
    itemsByHandle_.reserve(itemsByHandle_.size() + records.size());

    for (BookmarkRecord& stored : records) {
        if (!shape.accepts(stored.level)) {
            complete = false;
            break;
        }
        // The parent is the previous item or the ancestor of it one level above the new depth.
        BookmarkItem* parent = previous != nullptr ? previous : &root_;
        while (!parent->isRoot() && parent->depth_ >= shape.depth()) {
            parent = parent->parent_;
        }

        // The record stays where the file put it; the item holds a reference to the block.
        BookmarkItem* item =
            attach(OwnedRecord(&stored, *block.get()), recordImage(stored), parent, parent->childCount());
        if (stored.selected == 1) {
            item->marked_ = true;
            caret = item;
        }
        if (stored.hot == 1 && stored.hotIndex >= 0 && static_cast<std::size_t>(stored.hotIndex) < slotCount) {
            hotSlots[static_cast<std::size_t>(stored.hotIndex)] = item->handle_;
        }
        previous = item;
    }

    if (complete) {
        forEachItem([](BookmarkItem* item) { item->expanded_ = item->record_->expanded == 1; });
        if (caret != nullptr) {
            current_ = caret;
        }
    }
    bulk.reset();
    if (complete) {
        for (const std::uint32_t handle : hotSlots) {
            if (handle != 0) {
                hotList_.append(handle);
            }
        }
    }
    return complete;
}

} // namespace mv::store
