// Flatten and rebuild: the tree's shape travels through the database file as a pre-order array of
// records whose level field says how deep each one sits.
#include "store/BookmarkTree.h"

#include "store/RecordImage.h"

#include <algorithm>
#include <optional>

namespace mv::store {
namespace {

constexpr std::int64_t kMaxClimb = 10000;
// Deeper nesting than any person builds; it only comes from a damaged file, and unbounded depth
// would exhaust the stack of every recursive walk over the tree.
constexpr std::int64_t kMaxDepth = 10000;

} // namespace

FlatTree BookmarkTree::flatten() {
    FlatTree flat;
    flat.hotCount = static_cast<std::uint32_t>(hotList_.count());
    for (int row = 0; row < hotList_.count(); ++row) {
        BookmarkRecord* record = hotList_.record(row);
        record->hot = 1;
        record->hotIndex = row;
    }
    flat.records.reserve(recordList_.size());
    forEachItem([&flat](BookmarkItem* item) {
        BookmarkRecord& record = *item->record();
        record.level = item->depth();
        record.expanded = item->isExpanded() ? 1 : 0;
        record.selected = item->isMarked() ? 1 : 0;
        flat.records.push_back(record);
    });
    return flat;
}

bool BookmarkTree::rebuild(std::span<const BookmarkRecord> records, std::uint32_t storedHotCount) {
    // Slots past the hot-list capacity could never become rows, so the table never needs to be
    // larger than the capacity, whatever count a file claims.
    const std::size_t slotCount =
        std::min<std::size_t>(storedHotCount, static_cast<std::size_t>(std::max(0, hotCapacity_)));
    std::vector<BookmarkRecord*> hotSlots(slotCount, nullptr);

    std::optional<BulkChange> bulk(std::in_place, *this);
    BookmarkItem* previous = nullptr;
    std::int64_t previousLevel = 0;
    std::int64_t previousDepth = -1;
    BookmarkItem* caret = nullptr;
    bool complete = true;

    // The previous record's stored level, not its depth in the tree, is what the next level is
    // compared with: a damaged file's jumps are measured between the records as written.
    for (const BookmarkRecord& stored : records) {
        const std::int64_t level = stored.level;
        BookmarkItem* parent = &root_;
        std::int64_t parentDepth = -1;
        if (previousLevel < level) {
            if (previous != nullptr) {
                parent = previous;
                parentDepth = previousDepth;
            }
        } else {
            const std::int64_t climb = previousLevel - level;
            if (climb > kMaxClimb) {
                complete = false;
                break;
            }
            if (previous != nullptr) {
                parent = previous->parent_;
                parentDepth = previousDepth - 1;
            }
            for (std::int64_t step = 0; step < climb && !parent->isRoot(); ++step) {
                parent = parent->parent_;
                --parentDepth;
            }
        }
        if (parentDepth + 1 >= kMaxDepth) {
            complete = false;
            break;
        }

        auto record = std::make_unique<BookmarkRecord>(stored);
        BookmarkRecord* attached = record.get();
        const int image = recordImage(*record);
        BookmarkItem* item = attach(std::move(record), image, parent, parent->childCount());
        if (attached->selected == 1) {
            item->marked_ = true;
            caret = item;
        }
        if (attached->hot == 1 && attached->hotIndex >= 0 && static_cast<std::size_t>(attached->hotIndex) < slotCount) {
            hotSlots[static_cast<std::size_t>(attached->hotIndex)] = attached;
        }
        previous = item;
        previousLevel = level;
        previousDepth = parentDepth + 1;
    }

    if (complete) {
        forEachItem([](BookmarkItem* item) { item->expanded_ = item->record()->expanded == 1; });
        if (caret != nullptr) {
            current_ = caret;
        }
    }
    bulk.reset();
    if (complete) {
        for (BookmarkRecord* record : hotSlots) {
            if (record != nullptr) {
                hotList_.append(record);
            }
        }
    }
    return complete;
}

} // namespace mv::store
