#include "store/TreeOperations.h"

#include "store/BookmarkDocument.h"

#include <optional>
#include <unordered_map>

namespace mv::store {

std::vector<const BookmarkRecord*> findDuplicates(const BookmarkTree& tree) {
    // One group per address in order of first appearance; hashing keeps it linear.
    std::unordered_map<std::uint32_t, std::size_t> groupOf;
    std::vector<std::vector<const BookmarkRecord*>> groups;
    for (const BookmarkRecord* record : tree.recordList()) {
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
    std::vector<const BookmarkRecord*> duplicates;
    for (const auto& group : groups) {
        duplicates.insert(duplicates.end(), group.begin(), group.end());
    }
    return duplicates;
}

namespace {

// Marks, bottom-up, every item that goes: an item without an address whose children (if any) all
// go. A folder that keeps an address of its own is a bookmark and stays.
bool markEmpty(BookmarkItem* item, std::vector<BookmarkItem*>& topmost, int& count) {
    std::vector<BookmarkItem*> goingChildren;
    for (int row = 0; row < item->childCount(); ++row) {
        BookmarkItem* child = item->child(row);
        if (markEmpty(child, topmost, count)) {
            goingChildren.push_back(child);
        }
    }
    const bool goes = !item->isRoot() && item->record()->fingerprint == kNoFingerprint &&
                      static_cast<int>(goingChildren.size()) == item->childCount();
    if (goes) {
        ++count;
    } else {
        topmost.insert(topmost.end(), goingChildren.begin(), goingChildren.end());
    }
    return goes;
}

} // namespace

int clearEmptyBookmarks(BookmarkDocument& document) {
    std::vector<BookmarkItem*> topmost;
    int count = 0;
    markEmpty(document.tree().root(), topmost, count);
    if (topmost.empty()) {
        return 0;
    }
    constexpr std::size_t kAnnouncedOneByOne = 64;
    std::optional<BookmarkTree::BulkChange> bulk;
    if (topmost.size() > kAnnouncedOneByOne) {
        bulk.emplace(document.tree());
    }
    document.deleteItems(topmost);
    return count;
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
