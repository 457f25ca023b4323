#include "store/BookmarkTree.h"

#include "exchange/BrowserRegistry.h"
#include "store/RecordImage.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace mv::store {

int BookmarkItem::depth() const {
    int ancestors = 0;
    for (const BookmarkItem* up = parent_; up != nullptr && !up->isRoot(); up = up->parent_) {
        ++ancestors;
    }
    return ancestors;
}

BookmarkTree::BookmarkTree() : clock_([] { return QDateTime::currentDateTime(); }) {}

BookmarkTree::~BookmarkTree() = default;

BookmarkTree::BulkChange::BulkChange(BookmarkTree& tree) : tree_(tree) {
    if (tree_.bulkDepth_++ == 0) {
        Q_EMIT tree_.aboutToReset();
        tree_.notifying_ = false;
    }
}

BookmarkTree::BulkChange::~BulkChange() {
    if (--tree_.bulkDepth_ == 0) {
        tree_.notifying_ = true;
        Q_EMIT tree_.resetDone();
    }
}

std::uint32_t BookmarkTree::nextHandle() {
    if (++lastHandle_ == 0) {
        ++lastHandle_;
    }
    return lastHandle_;
}

bool BookmarkTree::ownsItem(const BookmarkItem* item) const {
    while (item != nullptr && !item->isRoot()) {
        item = item->parent_;
    }
    return item == &root_;
}

void BookmarkTree::renumberFrom(BookmarkItem* parent, int row) {
    for (int n = row; n < parent->childCount(); ++n) {
        parent->children_[static_cast<std::size_t>(n)]->row_ = n;
    }
}

BookmarkItem* BookmarkTree::createItem(const NewItem& wanted, BookmarkItem* parent, int row) {
    if (!ownsItem(parent) || row < -1 || row > parent->childCount()) {
        return nullptr;
    }
    auto record = std::make_unique<BookmarkRecord>(blankRecord());
    const exchange::BrowserChoice browser = exchange::browserRegistry().browserFromPath(wanted.browserPath);
    record->browser = browser.id;
    record->browserVariant = browser.subId;
    int image = browser.icon;
    if (wanted.imageOverride >= 0) {
        image = wanted.imageOverride;
        record->browser = kDefaultBrowser;
        record->browserVariant = 0;
    }
    setSlotText(record->title, wanted.title);
    setSlotText(record->address, wanted.address);
    record->isLink = wanted.imageOverride == 0 ? 0 : 1;
    record->visitCount = 1;
    record->created = record->lastVisited = toSystemTime(now());
    record->fingerprint = wanted.fingerprint;
    return attach(std::move(record), image, parent, row < 0 ? parent->childCount() : row);
}

BookmarkItem* BookmarkTree::attach(std::unique_ptr<BookmarkRecord> record, int image, BookmarkItem* parent, int row) {
    const bool parentBecomesFolder = !parent->isRoot() && parent->childCount() == 0;
    if (notifying_) {
        Q_EMIT itemsAboutToBeInserted(parent, row, row);
    }
    auto item = std::make_unique<BookmarkItem>();
    BookmarkItem* added = item.get();
    added->parent_ = parent;
    added->image_ = image;
    added->handle_ = nextHandle();
    record->treeItem = added->handle_;
    recordList_.push_back(record.get());
    added->record_ = std::move(record);
    itemsByHandle_.emplace(added->handle_, added);
    parent->children_.insert(parent->children_.begin() + row, std::move(item));
    renumberFrom(parent, row);
    if (notifying_) {
        Q_EMIT itemsInserted();
    }
    if (parentBecomesFolder) {
        parent->record_->isLink = 0;
        parent->image_ = kFolderImage;
        if (notifying_) {
            Q_EMIT itemChanged(parent);
        }
    }
    return added;
}

void BookmarkTree::collectSubtree(BookmarkItem* item, std::vector<BookmarkItem*>& out) const {
    out.push_back(item);
    for (const auto& child : item->children_) {
        collectSubtree(child.get(), out);
    }
}

void BookmarkTree::forgetSubtree(const std::vector<BookmarkItem*>& items) {
    std::unordered_set<const BookmarkRecord*> gone;
    gone.reserve(items.size());
    for (BookmarkItem* item : items) {
        gone.insert(item->record_.get());
        itemsByHandle_.erase(item->handle_);
        if (item == current_) {
            current_ = nullptr;
        }
        if (item == anchor_) {
            anchor_ = nullptr;
        }
    }
    hotList_.removeIf([&gone](const BookmarkRecord* record) { return gone.count(record) != 0; });
    std::erase_if(recordList_, [&gone](const BookmarkRecord* record) { return gone.count(record) != 0; });
}

void BookmarkTree::deleteItem(BookmarkItem* item) {
    deleteItems({item});
}

void BookmarkTree::removeRows(BookmarkItem* parent, std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const bool parentBecomesLink = !parent->isRoot() && rows.size() == parent->children_.size();
    for (const int row : rows) {
        if (notifying_) {
            Q_EMIT itemsAboutToBeRemoved(parent, row, row);
            parent->children_.erase(parent->children_.begin() + row);
            Q_EMIT itemsRemoved();
        } else {
            parent->children_[static_cast<std::size_t>(row)].reset();
        }
    }
    // Unannounced removals leave holes that go in one pass, whatever their number.
    std::erase_if(parent->children_, [](const std::unique_ptr<BookmarkItem>& child) { return !child; });
    renumberFrom(parent, rows.empty() ? 0 : rows.back());
    if (parentBecomesLink) {
        parent->record_->isLink = 1;
        refreshImage(parent);
    }
}

void BookmarkTree::deleteItems(const std::vector<BookmarkItem*>& items) {
    const std::unordered_set<const BookmarkItem*> listed(items.begin(), items.end());
    const auto belowListed = [&listed](const BookmarkItem* item) {
        for (const BookmarkItem* up = item->parent_; up != nullptr; up = up->parent_) {
            if (listed.count(up) != 0) {
                return true;
            }
        }
        return false;
    };
    std::unordered_set<const BookmarkItem*> handled;
    std::vector<BookmarkItem*> subtrees;
    std::vector<std::pair<BookmarkItem*, std::vector<int>>> rowsByParent;
    std::unordered_map<BookmarkItem*, std::size_t> parentSlot;
    for (BookmarkItem* item : items) {
        if (item == nullptr || item->isRoot() || !handled.insert(item).second || !ownsItem(item) || belowListed(item)) {
            continue;
        }
        collectSubtree(item, subtrees);
        const auto [slot, inserted] = parentSlot.try_emplace(item->parent_, rowsByParent.size());
        if (inserted) {
            rowsByParent.push_back({item->parent_, {}});
        }
        rowsByParent[slot->second].second.push_back(item->row_);
    }
    if (subtrees.empty()) {
        return;
    }
    forgetSubtree(subtrees);
    for (auto& [parent, rows] : rowsByParent) {
        removeRows(parent, std::move(rows));
    }
}

void BookmarkTree::clearAll() {
    const BulkChange bulk(*this);
    hotList_.clear();
    recordList_.clear();
    itemsByHandle_.clear();
    current_ = nullptr;
    anchor_ = nullptr;
    root_.children_.clear();
}

BookmarkRecord* BookmarkTree::findByFingerprint(std::uint32_t fingerprint) const {
    const auto found = std::find_if(recordList_.begin(), recordList_.end(),
                                    [fingerprint](const BookmarkRecord* r) { return r->fingerprint == fingerprint; });
    return found == recordList_.end() ? nullptr : *found;
}

BookmarkItem* BookmarkTree::itemForRecord(const BookmarkRecord* record) const {
    if (record == nullptr) {
        return nullptr;
    }
    const auto found = itemsByHandle_.find(record->treeItem);
    return found != itemsByHandle_.end() && found->second->record() == record ? found->second : nullptr;
}

BookmarkItem* BookmarkTree::itemForHandle(std::uint32_t handle) const {
    const auto found = itemsByHandle_.find(handle);
    return found == itemsByHandle_.end() ? nullptr : found->second;
}

void BookmarkTree::visit(BookmarkRecord& record) {
    ++record.visitCount;
    record.lastVisited = toSystemTime(now());
    BookmarkItem* item = itemForRecord(&record);
    if (item != nullptr && notifying_) {
        Q_EMIT itemChanged(item);
    }
}

BookmarkItem* BookmarkTree::firstItem() const {
    return root_.children_.empty() ? nullptr : root_.children_.front().get();
}

BookmarkItem* BookmarkTree::nextInPreOrder(const BookmarkItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->children_.empty()) {
        return item->children_.front().get();
    }
    for (; item != nullptr && !item->isRoot(); item = item->parent_) {
        const BookmarkItem* parent = item->parent_;
        if (item->row_ + 1 < parent->childCount()) {
            return parent->child(item->row_ + 1);
        }
    }
    return nullptr;
}

void BookmarkTree::setExpanded(BookmarkItem* item, bool expanded) {
    if (item->expanded_ != expanded) {
        item->expanded_ = expanded;
        if (notifying_) {
            Q_EMIT itemChanged(item);
        }
    }
}

void BookmarkTree::setMarked(BookmarkItem* item, bool marked) {
    if (item->marked_ != marked) {
        item->marked_ = marked;
        if (notifying_) {
            Q_EMIT itemChanged(item);
        }
    }
}

void BookmarkTree::selectOnly(BookmarkItem* item) {
    forEachItem([this, item](BookmarkItem* other) { setMarked(other, other == item); });
    current_ = item;
    anchor_ = item;
}

void BookmarkTree::refreshImage(BookmarkItem* item) {
    item->image_ = recordImage(*item->record_);
    if (notifying_) {
        Q_EMIT itemChanged(item);
    }
}

} // namespace mv::store
