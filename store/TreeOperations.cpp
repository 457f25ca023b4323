#include "store/TreeOperations.h"

#include "store/BookmarkTree.h"

#include <unordered_map>

namespace mv::store {

std::vector<BookmarkRecord*> findDuplicates(const BookmarkTree& tree) {
    // One group per address in order of first appearance; hashing keeps it linear.
    std::unordered_map<std::uint32_t, std::size_t> groupOf;
    std::vector<std::vector<BookmarkRecord*>> groups;
    for (BookmarkRecord* record : tree.recordList()) {
        if (record->fingerprint == kNoFingerprint) {
            continue;
        }
        const auto [found, inserted] = groupOf.try_emplace(record->fingerprint, groups.size());
        if (inserted) {
            groups.emplace_back();
        } else {
            groups[found->second].push_back(record);
        }
    }
    std::vector<BookmarkRecord*> duplicates;
    for (const auto& group : groups) {
        duplicates.insert(duplicates.end(), group.begin(), group.end());
    }
    return duplicates;
}

int clearEmptyBookmarks(BookmarkTree& tree) {
    std::vector<std::uint32_t> empty;
    for (const BookmarkRecord* record : tree.recordList()) {
        const BookmarkItem* item = tree.itemForRecord(record);
        if (record->fingerprint == kNoFingerprint && item != nullptr && item->childCount() == 0) {
            empty.push_back(record->treeItem);
        }
    }
    int removed = 0;
    for (const std::uint32_t handle : empty) {
        BookmarkItem* item = tree.itemForHandle(handle);
        while (item != nullptr && !item->isRoot() && item->childCount() == 0) {
            BookmarkItem* parent = item->parent();
            tree.deleteItem(item);
            ++removed;
            // A parent with an address of its own is a bookmark, not an empty folder: it stays.
            const bool parentIsEmptyFolder =
                !parent->isRoot() && parent->childCount() == 0 && parent->record()->fingerprint == kNoFingerprint;
            item = parentIsEmptyFolder ? parent : nullptr;
        }
    }
    return removed;
}

BookmarkItem* findNext(const BookmarkTree& tree, const QString& text, const BookmarkItem* after) {
    if (text.isEmpty()) {
        return nullptr;
    }
    const QString wanted = text.left(255);
    const auto matches = [&wanted](const BookmarkItem* item) {
        const BookmarkRecord& record = *item->record();
        return item->title().contains(wanted, Qt::CaseInsensitive) ||
               (record.fingerprint != kNoFingerprint && slotText(record.address).contains(wanted, Qt::CaseInsensitive));
    };
    for (BookmarkItem* item = tree.nextInPreOrder(after); after != nullptr && item != nullptr;
         item = tree.nextInPreOrder(item)) {
        if (matches(item)) {
            return item;
        }
    }
    for (BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
        if (matches(item)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace mv::store
