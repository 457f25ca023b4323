/*
 * Keeps a tree of bookmark items, each owning one record, plus a handle-to-item map, a flat list
 * of record pointers in attach order, and a hot list of handles. All structural changes run
 * through insertChild, removeRows and relocate. These emit about-to/done signal pairs while
 * notifying_ is set, renumber rows, and switch a parent between folder and link as it gains its
 * first child or loses its last. Deletion detaches whole subtrees into a DetachedItems that
 * remembers handles, record-list positions, hot rows and parents' records, so reattach can restore
 * them; dropping it frees them. Deep subtrees are walked and freed with explicit stacks rather
 * than recursion.
 */
#include "store/BookmarkTree.h"

#include "store/Fingerprint.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace mv::store {

// Hands the children to freeItems, so a long chain below this item is freed in a loop rather than
// by nested destructor calls.
BookmarkItem::~BookmarkItem() {
    if (!children_.empty()) {
        BookmarkTree::freeItems(std::move(children_));
    }
}

bool BookmarkItem::contains(const BookmarkItem* other) const {
    // Only the levels between the two are climbed, not every ancestor of `other`.
    const BookmarkItem* up = other;
    // steps is the depth difference; for example, this at depth 2 and other at depth 5 climbs
    // three parents. At equal depth nothing is climbed, so only other == this matches. A null
    // other gives -1 steps and then fails on up being null.
    for (int steps = other != nullptr ? other->depth_ - depth_ : -1; steps > 0 && up != nullptr; --steps) {
        up = up->parent_;
    }
    return up != nullptr && up == this;
}

// Copies the editable fields, turning each fixed text slot into a QString through slotText.
RecordEdit RecordEdit::of(const BookmarkRecord& record) {
    RecordEdit edit;
    edit.title = slotText(record.title);
    edit.address = slotText(record.address);
    edit.comments = slotText(record.comments);
    edit.loginName = slotText(record.loginName);
    edit.password = slotText(record.password);
    edit.browser = record.browser;
    edit.browserVariant = record.browserVariant;
    edit.rate = record.rate;
    edit.status = record.status;
    edit.visitCount = record.visitCount;
    edit.created = record.created;
    edit.lastVisited = record.lastVisited;
    return edit;
}

// The default clock reads the current local time; setClock replaces it.
BookmarkTree::BookmarkTree(BrowserImages* images)
    : images_(images), clock_([] { return QDateTime::currentDateTime(); }) {}

// Frees all items iteratively; root_ itself is then destroyed with no children left.
BookmarkTree::~BookmarkTree() {
    freeItems(std::move(root_.children_));
}

// Only the outermost instance takes the reading and clears it, so nested instances share the same
// timestamp.
BookmarkTree::OneClockReading::OneClockReading(BookmarkTree& tree)
    : tree_(tree), outermost_(!tree.oneReading_.has_value()) {
    if (outermost_) {
        tree_.oneReading_ = toSystemTime(tree_.now());
    }
}

BookmarkTree::OneClockReading::~OneClockReading() {
    if (outermost_) {
        tree_.oneReading_.reset();
    }
}

BookmarkTree::BulkChange::BulkChange(BookmarkTree& tree) : tree_(tree) {
    // bulkDepth_ counts nesting: only the first emits aboutToReset and silences every signal
    // guarded by notifying_, including the structural ones.
    if (tree_.bulkDepth_++ == 0) {
        Q_EMIT tree_.aboutToReset();
        tree_.notifying_ = false;
    }
}

BookmarkTree::BulkChange::~BulkChange() {
    // Only the last one to end turns signals back on and announces the reset as done.
    if (--tree_.bulkDepth_ == 0) {
        tree_.notifying_ = true;
        Q_EMIT tree_.resetDone();
    }
}

// Skips 0, which itemForHandle reserves for the root, and any handle still in use, so handles stay
// unique even after the 32-bit counter wraps.
std::uint32_t BookmarkTree::nextHandle() {
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || itemsByHandle_.count(lastHandle_) != 0);
    return lastHandle_;
}

// A non-root item counts only if the map holds this very pointer under its handle, so items of
// another tree and detached items, which are no longer in the map, are refused.
bool BookmarkTree::ownsItem(const BookmarkItem* item) const {
    if (item == &root_) {
        return true;
    }
    if (item == nullptr) {
        return false;
    }
    const auto found = itemsByHandle_.find(item->handle_);
    return found != itemsByHandle_.end() && found->second == item;
}

// Callers pass the lowest row that shifted; every later child gets its index rewritten.
void BookmarkTree::renumberFrom(BookmarkItem* parent, int row) {
    for (int n = row; n < parent->childCount(); ++n) {
        parent->children_[static_cast<std::size_t>(n)]->row_ = n;
    }
}

void BookmarkTree::announceChange(BookmarkItem* item) {
    if (notifying_) {
        Q_EMIT itemChanged(item);
    }
}

// A record with isLink 0 always shows the folder image; links ask the browser registry when there
// is one.
int BookmarkTree::recordImage(const BookmarkRecord& record) const {
    if (record.isLink == 0) {
        return kFolderImage;
    }
    return images_ != nullptr ? images_->linkImage(record) : kDefaultBrowserImage;
}

const BookmarkRecord* BookmarkTree::hotRecord(int row) const {
    // A handle of 0 resolves to the root, which has no record, so the result is null.
    const BookmarkItem* item = itemForHandle(hotList_.handle(row));
    return item != nullptr ? item->record() : nullptr;
}

bool BookmarkTree::addToHotList(BookmarkItem* item, int row) {
    // Refuses foreign items, the root, duplicates and a row past the current end; row -1 appends.
    if (!ownsItem(item) || item->isRoot() || hotList_.contains(item->handle_) || row > hotList_.count()) {
        return false;
    }
    item->record_->hot = 1;
    hotList_.insert(row < 0 ? hotList_.count() : row, item->handle_);
    announceChange(item);
    return true;
}

void BookmarkTree::removeFromHotList(int row) {
    if (row < 0 || row >= hotList_.count()) {
        return;
    }
    // The item is looked up before the row goes; if the handle no longer resolves, only the row is
    // removed.
    BookmarkItem* item = itemForHandle(hotList_.handle(row));
    hotList_.removeRow(row);
    if (item != nullptr && !item->isRoot()) {
        item->record_->hot = 0;
        announceChange(item);
    }
}

BookmarkItem* BookmarkTree::createItem(const NewItem& wanted, BookmarkItem* parent, int row) {
    // All checks come before the record is built, so a refusal allocates nothing.
    if (!ownsItem(parent) || row < -1 || row > parent->childCount() || isAtNestingLimit(parent)) {
        return nullptr;
    }
    OwnedRecord record(std::make_unique<BookmarkRecord>(blankRecord()));
    BrowserChoice browser;
    // Without a registry or a path, the browser choice stays default-constructed.
    if (images_ != nullptr && !wanted.browserPath.isEmpty()) {
        browser = images_->browserFromPath(wanted.browserPath);
    }
    record->browser = browser.id;
    record->browserVariant = browser.subId;
    int image = browser.icon;
    // Any override of 0 or more wins over the browser's icon and resets the browser to the
    // default.
    if (wanted.imageOverride >= 0) {
        image = wanted.imageOverride;
        record->browser = kDefaultBrowser;
        record->browserVariant = 0;
    }
    setSlotText(record->title, wanted.title);
    setSlotText(record->address, wanted.address);
    // Only an override of exactly 0 makes a folder; every other value, including the -1 default,
    // makes a link.
    record->isLink = wanted.imageOverride == 0 ? 0 : 1;
    record->visitCount = 1;
    // Uses the pinned OneClockReading when one is alive, otherwise a fresh clock reading; created
    // and lastVisited are always equal here.
    record->created = record->lastVisited = oneReading_ ? *oneReading_ : toSystemTime(now());
    record->fingerprint = wanted.fingerprint;
    return attach(std::move(record), image, parent, row < 0 ? parent->childCount() : row);
}

void BookmarkTree::becomeFolder(BookmarkItem* item) {
    // Announces only when the flag or the image actually changes, so repeated calls stay silent.
    if (!item->isRoot() && (item->record_->isLink != 0 || item->image_ != kFolderImage)) {
        item->record_->isLink = 0;
        item->image_ = kFolderImage;
        announceChange(item);
    }
}

void BookmarkTree::becomeLink(BookmarkItem* item) {
    // refreshImage recomputes the image from the registry and announces the change.
    if (!item->isRoot()) {
        item->record_->isLink = 1;
        refreshImage(item);
    }
}

void BookmarkTree::insertChild(BookmarkItem* parent, int row, std::unique_ptr<BookmarkItem> item) {
    // Computed before the insert, because afterwards the parent always has at least one child.
    const bool parentBecomesFolder = !parent->isRoot() && parent->childCount() == 0;
    if (notifying_) {
        Q_EMIT itemsAboutToBeInserted(parent, row, row);
    }
    // The parent link must be set before updateDepths, which derives the depth from it.
    item->parent_ = parent;
    updateDepths(item.get());
    parent->children_.insert(parent->children_.begin() + row, std::move(item));
    renumberFrom(parent, row);
    if (notifying_) {
        Q_EMIT itemsInserted();
    }
    // The folder switch is announced only after itemsInserted, so a view already has the new row.
    if (parentBecomesFolder) {
        becomeFolder(parent);
    }
}

BookmarkItem* BookmarkTree::attach(OwnedRecord record, int image, BookmarkItem* parent, int row) {
    auto item = std::make_unique<BookmarkItem>();
    BookmarkItem* added = item.get();
    added->image_ = image;
    // The handle is written into the record so that itemForRecord and detachment can find the item
    // from the record.
    added->handle_ = nextHandle();
    record->treeItem = added->handle_;
    // The raw pointer is taken before ownership moves into the item; recordList_ keeps attach
    // order.
    recordList_.push_back(record.get());
    added->record_ = std::move(record);
    itemsByHandle_.emplace(added->handle_, added);
    insertChild(parent, row, std::move(item));
    return added;
}

void BookmarkTree::updateDepths(BookmarkItem* top) {
    // A detached top with no parent gets -1, like the root.
    top->depth_ = top->parent_ != nullptr ? top->parent_->depth_ + 1 : -1;
    if (top->children_.empty()) {
        return;
    }
    // Depth-first with an explicit stack; leaves are never pushed because they have nothing below
    // them to update.
    std::vector<BookmarkItem*> pending{top};
    while (!pending.empty()) {
        BookmarkItem* item = pending.back();
        pending.pop_back();
        for (const auto& child : item->children_) {
            child->depth_ = item->depth_ + 1;
            if (!child->children_.empty()) {
                pending.push_back(child.get());
            }
        }
    }
}

// Relies on stored depths being current. For example, top at depth 3 with its deepest descendant
// at depth 7 gives 4.
int BookmarkTree::subtreeHeight(const BookmarkItem* top) {
    int deepest = top->depth_;
    std::vector<const BookmarkItem*> pending{top};
    while (!pending.empty()) {
        const BookmarkItem* item = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, item->depth_);
        for (const auto& child : item->children_) {
            pending.push_back(child.get());
        }
    }
    return deepest - top->depth_;
}

void BookmarkTree::collectSubtree(BookmarkItem* item, std::vector<BookmarkItem*>& out) const {
    // Iterative, so that no nesting depth can exhaust the stack.
    const std::size_t first = out.size();
    // Appends breadth-first after whatever out already holds, so detachItems can gather several
    // subtrees into one vector, each parent ahead of its descendants.
    out.push_back(item);
    for (std::size_t next = first; next < out.size(); ++next) {
        for (const auto& child : out[next]->children_) {
            out.push_back(child.get());
        }
    }
}

void BookmarkTree::forgetSubtree(const std::vector<BookmarkItem*>& items, DetachedItems& detached) {
    // The gone set lets the hot list and the record list be filtered in one pass each, instead of
    // one search per item.
    std::unordered_set<std::uint32_t> gone;
    gone.reserve(items.size());
    for (BookmarkItem* item : items) {
        gone.insert(item->handle_);
        itemsByHandle_.erase(item->handle_);
        // current_ and anchor_ would otherwise point at items that are no longer reachable.
        if (item == current_) {
            current_ = nullptr;
        }
        if (item == anchor_) {
            anchor_ = nullptr;
        }
    }
    // Rows are saved before removeIf, so they are positions in the full list and come out
    // ascending.
    for (int row = 0; row < hotList_.count(); ++row) {
        if (gone.count(hotList_.handle(row)) != 0) {
            detached.hotRows_.emplace_back(row, hotList_.handle(row));
        }
    }
    hotList_.removeIf([&gone](std::uint32_t handle) { return gone.count(handle) != 0; });
    std::vector<BookmarkRecord*> kept;
    kept.reserve(recordList_.size());
    // Rebuilds the list in one pass, keeping the order of survivors and saving each removed record
    // with its old index in ascending order.
    for (std::size_t index = 0; index < recordList_.size(); ++index) {
        BookmarkRecord* record = recordList_[index];
        if (gone.count(record->treeItem) != 0) {
            detached.recordSlots_.emplace_back(index, record);
        } else {
            kept.push_back(record);
        }
    }
    recordList_ = std::move(kept);
}

void BookmarkTree::learnSubtree(BookmarkItem* item) {
    std::vector<BookmarkItem*> items;
    collectSubtree(item, items);
    for (BookmarkItem* each : items) {
        // emplace leaves an existing entry in place, so an item already registered keeps its
        // mapping.
        itemsByHandle_.emplace(each->handle_, each);
    }
}

void BookmarkTree::deleteItem(BookmarkItem* item) {
    deleteItems({item});
}

void BookmarkTree::deleteItems(const std::vector<BookmarkItem*>& items) {
    // The returned DetachedItems is a temporary; its destructor frees the subtrees at the end of
    // this statement.
    detachItems(items); // freed as the detached items go
}

void BookmarkTree::freeItems(std::vector<std::unique_ptr<BookmarkItem>> pending) {
    // Children are moved out level by level instead of freed through one nested destructor per
    // level, so that no nesting depth can exhaust the stack.
    while (!pending.empty()) {
        std::unique_ptr<BookmarkItem> item = std::move(pending.back());
        pending.pop_back();
        // Slots left empty after a move, for example by reattach, are skipped.
        if (!item) {
            continue;
        }
        for (auto& child : item->children_) {
            pending.push_back(std::move(child));
        }
        item->children_.clear(); // so that its own destructor finds nothing left to free
    }
}

DetachedItems::~DetachedItems() {
    std::vector<std::unique_ptr<BookmarkItem>> items;
    for (auto& entry : entries_) {
        // Entries whose item went back through reattach are empty.
        if (entry.item) { // those put back belong to the tree again
            items.push_back(std::move(entry.item));
        }
    }
    BookmarkTree::freeItems(std::move(items));
}

DetachedItems& DetachedItems::operator=(DetachedItems&& other) noexcept {
    if (this != &other) {
        // The current contents move into a local that is destroyed on return, so the old items are
        // freed after the new ones have been taken over.
        DetachedItems old(std::move(*this));
        entries_ = std::move(other.entries_);
        recordSlots_ = std::move(other.recordSlots_);
        hotRows_ = std::move(other.hotRows_);
        parentsBefore_ = std::move(other.parentsBefore_);
    }
    return *this;
}

void BookmarkTree::removeRows(BookmarkItem* parent, std::vector<int> rows, DetachedItems& detached) {
    // Highest first, so each announced row still names the same child. Rows {1,4,2} go as 4, 2, 1.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // True only when every child goes; the parent's record is copied first so reattach can undo
    // the switch to a link.
    const bool parentBecomesLink = !parent->isRoot() && rows.size() == parent->children_.size();
    if (parentBecomesLink) {
        detached.parentsBefore_.emplace_back(parent->handle_, *parent->record_);
    }
    for (const int row : rows) {
        if (notifying_) {
            Q_EMIT itemsAboutToBeRemoved(parent, row, row);
        }
        auto& slot = parent->children_[static_cast<std::size_t>(row)];
        // The child's unique_ptr moves into the entry, leaving an empty slot; entries end up
        // ordered highest row first per parent.
        detached.entries_.push_back({parent->handle_, row, std::move(slot)});
        // With signals on, each row must really be gone before itemsRemoved; otherwise the empty
        // slots wait for the single sweep below.
        if (notifying_) {
            parent->children_.erase(parent->children_.begin() + row);
            Q_EMIT itemsRemoved();
        }
    }
    // Unannounced removals leave holes that go in one pass, whatever their number.
    std::erase_if(parent->children_, [](const std::unique_ptr<BookmarkItem>& child) { return !child; });
    // After the descending sort, back() is the lowest removed row; no rows renumbers from 0.
    renumberFrom(parent, rows.empty() ? 0 : rows.back());
    if (parentBecomesLink) {
        becomeLink(parent);
    }
}

DetachedItems BookmarkTree::detachItems(const std::vector<BookmarkItem*>& items) {
    DetachedItems detached;
    // The set of listed items lets belowListed drop an item whose ancestor is also listed, since
    // it leaves with that ancestor.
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
        // Skips null, the root, duplicates, foreign items and items nested under another listed
        // item.
        if (item == nullptr || item->isRoot() || !handled.insert(item).second || !ownsItem(item) || belowListed(item)) {
            continue;
        }
        collectSubtree(item, subtrees);
        // Groups rows by parent in the order the parents are first met, so removeRows runs once
        // per parent.
        const auto [slot, inserted] = parentSlot.try_emplace(item->parent_, rowsByParent.size());
        if (inserted) {
            rowsByParent.push_back({item->parent_, {}});
        }
        rowsByParent[slot->second].second.push_back(item->row_);
    }
    if (subtrees.empty()) {
        return detached;
    }
    // The subtrees leave the handle map and the lists before any row is removed.
    forgetSubtree(subtrees, detached);
    for (auto& [parent, rows] : rowsByParent) {
        removeRows(parent, std::move(rows), detached);
    }
    for (auto& entry : detached.entries_) {
        // Detached tops no longer point into the tree; insertChild sets the link again on
        // reattach.
        entry.item->parent_ = nullptr;
    }
    return detached;
}

void BookmarkTree::reattach(DetachedItems&& detached) {
    // Reverse order puts rows back lowest first, undoing the highest-first removal. For example,
    // rows left as 4, 2, 1 return as 1, 2, 4, so every row index is valid when used.
    for (auto entry = detached.entries_.rbegin(); entry != detached.entries_.rend(); ++entry) {
        BookmarkItem* parent = itemForHandle(entry->parentHandle);
        if (parent == nullptr || entry->row > parent->childCount()) {
            // Skipped entries keep their item, and the reset of detached at the end frees it.
            continue; // the tree changed underneath; what cannot go back is freed with `detached`
        }
        // Handles are registered again before the insert, so the subtree resolves as soon as it is
        // announced.
        learnSubtree(entry->item.get());
        insertChild(parent, entry->row, std::move(entry->item));
    }
    // The RecordList and the hot list get their old positions back, lowest first.
    std::vector<BookmarkRecord*> merged;
    merged.reserve(recordList_.size() + detached.recordSlots_.size());
    std::size_t kept = 0;
    // recordSlots_ is ascending by old index. Records whose item did not come back are dropped.
    // Survivors are filled in from the current list until each slot's index is reached; for
    // example, [A,C] with slot (1,B) gives [A,B,C].
    for (const auto& [index, record] : detached.recordSlots_) {
        if (itemsByHandle_.count(record->treeItem) == 0) {
            continue;
        }
        while (merged.size() < index && kept < recordList_.size()) {
            merged.push_back(recordList_[kept++]);
        }
        merged.push_back(record);
    }
    merged.insert(merged.end(), recordList_.begin() + static_cast<std::ptrdiff_t>(kept), recordList_.end());
    recordList_ = std::move(merged);
    for (const auto& [row, handle] : detached.hotRows_) {
        if (itemsByHandle_.count(handle) != 0) {
            // Ascending rows are each clamped to the current length, so a shorter list appends
            // instead of failing.
            hotList_.insert(std::min(row, hotList_.count()), handle);
        }
    }
    // Runs after the children are back, so it overrides the folder switch that insertChild made on
    // a parent that had been left empty.
    for (const auto& [handle, bytes] : detached.parentsBefore_) {
        if (BookmarkItem* parent = itemForHandle(handle)) {
            restoreRecord(parent, bytes);
        }
    }
    // The move assignment frees whatever could not be put back.
    detached = DetachedItems();
}

bool BookmarkTree::movesTooDeep(const BookmarkItem* item, const BookmarkItem* parent) {
    // A move may keep a subtree as deep as it already is (a file deeper than the limit loads), never
    // take it deeper past the limit.
    const int newDepth = parent->depth_ + 1;
    // For example, a parent at depth 998 gives newDepth 999; a leaf is allowed there (999 < 1000),
    // but a subtree of height 1 is refused (1000).
    return newDepth > item->depth_ && newDepth + subtreeHeight(item) >= kMaxNestingDepth;
}

bool BookmarkTree::moveItem(BookmarkItem* item, BookmarkItem* parent, int row, bool* tooDeep) {
    // Cleared first, so a caller sees false unless the depth check alone refuses the move.
    if (tooDeep != nullptr) {
        *tooDeep = false;
    }
    // contains(parent) also refuses the item itself as its own parent.
    if (!ownsItem(item) || item->isRoot() || !ownsItem(parent) || item->contains(parent)) {
        return false;
    }
    if (movesTooDeep(item, parent)) {
        if (tooDeep != nullptr) {
            *tooDeep = true;
        }
        return false;
    }
    return relocate(item, parent, row);
}

bool BookmarkTree::moveItemBack(BookmarkItem* item, BookmarkItem* parent, int row) {
    // The same checks as moveItem but without movesTooDeep, so undo can return an item to a place
    // deeper than the limit.
    if (!ownsItem(item) || item->isRoot() || !ownsItem(parent) || item->contains(parent)) {
        return false;
    }
    return relocate(item, parent, row);
}

bool BookmarkTree::relocate(BookmarkItem* item, BookmarkItem* parent, int row) {
    BookmarkItem* from = item->parent_;
    const int fromRow = item->row_;
    // Within one parent the item leaves first, so the last valid row is count - 1; into another
    // parent it may go after the last child.
    const int lastRow = from == parent ? parent->childCount() - 1 : parent->childCount();
    const int toRow = row < 0 ? lastRow : row;
    if (toRow > lastRow) {
        return false;
    }
    // A move to the same place succeeds without any signal.
    if (from == parent && toRow == fromRow) {
        return true;
    }
    // Both checks use the counts before the move: from loses its only child, and the new parent
    // gains its first.
    const bool fromBecomesLink = !from->isRoot() && from != parent && from->childCount() == 1;
    const bool parentBecomesFolder = !parent->isRoot() && from != parent && parent->childCount() == 0;
    // Views count the destination's rows before the item leaves.
    const int destinationRow = from == parent && toRow > fromRow ? toRow + 1 : toRow;
    if (notifying_) {
        Q_EMIT itemAboutToBeMoved(from, fromRow, parent, destinationRow);
    }
    std::unique_ptr<BookmarkItem> moving = std::move(from->children_[static_cast<std::size_t>(fromRow)]);
    from->children_.erase(from->children_.begin() + fromRow);
    parent->children_.insert(parent->children_.begin() + toRow, std::move(moving));
    item->parent_ = parent;
    // Depths change only when the parent changes.
    if (from != parent) {
        updateDepths(item);
    }
    // Renumbers from the lowest row that shifted; in one parent that is the smaller of fromRow and
    // toRow.
    renumberFrom(from, std::min(fromRow, from == parent ? toRow : fromRow));
    if (from != parent) {
        renumberFrom(parent, toRow);
    }
    if (notifying_) {
        Q_EMIT itemMoved();
    }
    if (fromBecomesLink) {
        becomeLink(from);
    }
    if (parentBecomesFolder) {
        becomeFolder(parent);
    }
    return true;
}

void BookmarkTree::editRecord(BookmarkItem* item, const RecordEdit& edit) {
    if (!ownsItem(item) || item->isRoot()) {
        return;
    }
    BookmarkRecord& record = *item->record_;
    setSlotText(record.title, edit.title);
    setSlotText(record.address, edit.address);
    setSlotText(record.comments, edit.comments);
    setSlotText(record.loginName, edit.loginName);
    setSlotText(record.password, edit.password);
    record.browser = edit.browser;
    record.browserVariant = edit.browserVariant;
    record.rate = edit.rate;
    record.status = edit.status;
    record.visitCount = edit.visitCount;
    record.created = edit.created;
    record.lastVisited = edit.lastVisited;
    // The fingerprint is computed from the stored, possibly cut, address, not from edit.address.
    record.fingerprint = computeFingerprint(slotText(record.address));
    // Folder or link follows the item's children, not anything in the edit.
    record.isLink = item->childCount() == 0 ? 1 : 0;
    refreshImage(item);
}

void BookmarkTree::restoreRecord(BookmarkItem* item, const BookmarkRecord& bytes) {
    if (!ownsItem(item) || item->isRoot()) {
        return;
    }
    *item->record_ = bytes;
    // The copied bytes may hold another treeItem; rewriting it keeps the record tied to this item.
    item->record_->treeItem = item->handle_;
    refreshImage(item);
}

const BookmarkRecord* BookmarkTree::findByFingerprint(std::uint32_t fingerprint) const {
    // Linear scan in attach order; the first record with a matching fingerprint wins.
    const auto found = std::find_if(recordList_.begin(), recordList_.end(),
                                    [fingerprint](const BookmarkRecord* r) { return r->fingerprint == fingerprint; });
    return found == recordList_.end() ? nullptr : *found;
}

const BookmarkRecord* BookmarkTree::findByAddress(const QString& address) const {
    const std::uint32_t fingerprint = computeFingerprint(address);
    const auto found = std::find_if(recordList_.begin(), recordList_.end(), [&](const BookmarkRecord* record) {
        // The address is cut to kMaxTextLength before comparing, to match stored text cut to its
        // slot.
        return record->fingerprint == fingerprint && slotText(record->address) == address.left(kMaxTextLength);
    });
    return found == recordList_.end() ? nullptr : *found;
}

BookmarkItem* BookmarkTree::itemForRecord(const BookmarkRecord* record) const {
    if (record == nullptr) {
        return nullptr;
    }
    BookmarkItem* item = itemForHandle(record->treeItem);
    // Requires the item to hold this very record, so a stale or foreign record gives null.
    return item != nullptr && item->record() == record ? item : nullptr;
}

BookmarkItem* BookmarkTree::itemForHandle(std::uint32_t handle) const {
    if (handle == 0) {
        return root();
    }
    const auto found = itemsByHandle_.find(handle);
    return found == itemsByHandle_.end() ? nullptr : found->second;
}

void BookmarkTree::visit(BookmarkItem* item) {
    if (!ownsItem(item) || item->isRoot()) {
        return;
    }
    ++item->record_->visitCount;
    // Always takes a fresh clock reading, even while a OneClockReading is alive.
    item->record_->lastVisited = toSystemTime(now());
    announceChange(item);
}

void BookmarkTree::clearAll() {
    // One reset pair is emitted instead of a removal per item.
    const BulkChange bulk(*this);
    hotList_.clear();
    recordList_.clear();
    itemsByHandle_.clear();
    current_ = nullptr;
    anchor_ = nullptr;
    // Lookup tables and pointers are cleared first, so nothing refers to the items being freed.
    freeItems(std::move(root_.children_));
    // A moved-from vector is valid but unspecified, so it is cleared explicitly.
    root_.children_.clear();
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
    // Climbs until an ancestor has a next sibling; past the last item it reaches the root and
    // returns null.
    for (; item != nullptr && !item->isRoot(); item = item->parent_) {
        const BookmarkItem* parent = item->parent_;
        if (item->row_ + 1 < parent->childCount()) {
            return parent->child(item->row_ + 1);
        }
    }
    return nullptr;
}

void BookmarkTree::setExpanded(BookmarkItem* item, bool expanded) {
    // Announces only a real change; the same holds for setMarked.
    if (item->expanded_ != expanded) {
        item->expanded_ = expanded;
        announceChange(item);
    }
}

void BookmarkTree::setMarked(BookmarkItem* item, bool marked) {
    if (item->marked_ != marked) {
        item->marked_ = marked;
        announceChange(item);
    }
}

void BookmarkTree::selectOnly(BookmarkItem* item) {
    // Visits every item in pre-order, but only those whose mark flips are announced.
    forEachItem([this, item](BookmarkItem* other) { setMarked(other, other == item); });
    current_ = item;
    anchor_ = item;
}

void BookmarkTree::refreshImage(BookmarkItem* item) {
    // Always announces, even when the image is unchanged.
    item->image_ = recordImage(*item->record_);
    announceChange(item);
}

} // namespace mv::store
