#pragma once

#include "store/BookmarkRecord.h"
#include "store/BrowserImages.h"
#include "store/HotList.h"
#include "store/RecordBlock.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace mv::store {

class BookmarkTree;

// The deepest nesting the program builds: an item sits at most this many levels below the top
// (depth() below kMaxNestingDepth). Every way of making or moving items keeps to it; files deeper
// than this but within kMaxLoadDepth still load.
inline constexpr int kMaxNestingDepth = 1000;
// The loader refuses deeper trees as damaged; saving refuses them too.
inline constexpr int kMaxLoadDepth = 10000;

// One node of the tree. The invisible root has no record; every other item owns exactly one.
// Records are read through the item; they change only through the tree, which announces it.
class BookmarkItem {
public:
    BookmarkItem() = default;
    // Frees the subtree without one nested destructor call per level.
    ~BookmarkItem();
    BookmarkItem(const BookmarkItem&) = delete;
    BookmarkItem& operator=(const BookmarkItem&) = delete;

    BookmarkItem* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    BookmarkItem* child(int row) const { return children_.at(static_cast<std::size_t>(row)).get(); }
    // Position among the parent's children.
    int row() const { return row_; }
    bool isRoot() const { return parent_ == nullptr; }

    const BookmarkRecord* record() const { return record_.get(); }
    QString title() const { return record_ ? slotText(record_->title) : QString(); }
    int image() const { return image_; }
    bool isExpanded() const { return expanded_; }
    bool isMarked() const { return marked_; }
    // The run-time handle kept in the record's treeItem field; 0 for the root.
    std::uint32_t handle() const { return handle_; }
    // Ancestors excluding the root: 0 for a top-level item. Kept on the item, so asking is free.
    int depth() const { return depth_ < 0 ? 0 : depth_; }
    // True when `other` is this item or lies below it.
    bool contains(const BookmarkItem* other) const;

private:
    friend class BookmarkTree;
    BookmarkItem* parent_ = nullptr;
    std::vector<std::unique_ptr<BookmarkItem>> children_;
    OwnedRecord record_;
    int row_ = 0;
    int image_ = 0;
    bool expanded_ = false;
    bool marked_ = false;
    std::uint32_t handle_ = 0;
    int depth_ = -1; // -1 for the root
};

struct NewItem {
    QString title{};
    std::uint32_t fingerprint = kNoFingerprint;
    QString address{};
    // 0 or more replaces the image and resets the browser to the default; exactly 0 makes a folder.
    int imageOverride = -1;
    // The executable that opens the link; the browser registry turns it into the browser and image.
    QString browserPath{};
};

// The fields of a record that a person edits in the property sheet.
struct RecordEdit {
    QString title;
    QString address;
    QString comments;
    QString loginName;
    QString password;
    std::uint8_t browser = kDefaultBrowser;
    std::uint8_t browserVariant = 0;
    std::uint8_t rate = 0;
    std::uint8_t status = 0;
    std::int32_t visitCount = 1;
    SystemTime created{};
    SystemTime lastVisited{};

    static RecordEdit of(const BookmarkRecord& record);
};

struct FlatTree {
    std::vector<BookmarkRecord> records; // pre-order
    std::uint32_t hotCount = 0;
};

// Items taken out of the tree whole (records, handles, subtrees), so that they can be put back
// exactly where they were. Dropping it frees them.
class DetachedItems {
public:
    DetachedItems() = default;
    ~DetachedItems();
    DetachedItems(DetachedItems&&) noexcept = default;
    DetachedItems& operator=(DetachedItems&&) noexcept;
    DetachedItems(const DetachedItems&) = delete;
    DetachedItems& operator=(const DetachedItems&) = delete;

    bool empty() const { return entries_.empty(); }

private:
    friend class BookmarkTree;
    struct Entry {
        std::uint32_t parentHandle; // 0: the root
        int row;
        std::unique_ptr<BookmarkItem> item;
    };
    std::vector<Entry> entries_;                                          // in the order they left
    std::vector<std::pair<std::size_t, BookmarkRecord*>> recordSlots_;    // RecordList positions
    std::vector<std::pair<int, std::uint32_t>> hotRows_;                  // hot-list rows, ascending
    std::vector<std::pair<std::uint32_t, BookmarkRecord>> parentsBefore_; // parents' records before
};

inline constexpr int kDefaultHotCapacity = 20;

// The headless bookmark tree: it owns every record and the RecordList, keeps per-item expanded and
// marked state, the current item and the hot list, and announces every structural change as an
// about-to/done pair of signals with row numbers so that an item model can follow it.
class BookmarkTree : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // `images` may be none (every link shows the default browser); it must outlive the tree.
    explicit BookmarkTree(BrowserImages* images = nullptr);
    ~BookmarkTree() override;

    // Items name places in the tree, as child() does: a const tree still hands out its root as a
    // parent or position to pass on, and its data still changes only through the tree.
    BookmarkItem* root() const { return const_cast<BookmarkItem*>(&root_); }
    int itemCount() const { return static_cast<int>(recordList_.size()); }
    // Every record the tree owns, in the order the records were attached.
    std::span<const BookmarkRecord* const> recordList() const { return {recordList_.data(), recordList_.size()}; }
    HotList& hotList() { return hotList_; }
    const HotList& hotList() const { return hotList_; }
    // The record a hot-list row shows.
    const BookmarkRecord* hotRecord(int row) const;
    // Puts the item into the hot list at `row` (-1 = last) and sets its record's hot mark; false
    // when it is there already or is not an item of this tree.
    bool addToHotList(BookmarkItem* item, int row = -1);
    // Takes a row out of the hot list and clears its record's hot mark.
    void removeFromHotList(int row);

    // Inserts at `row` of `parent` (-1 = after the last child). Returns none, and makes no record,
    // when the parent is not an item of this tree, the row is out of range or the item would sit
    // kMaxNestingDepth levels deep.
    BookmarkItem* createItem(const NewItem& item, BookmarkItem* parent, int row = -1);
    // Frees the item's record and those of all its descendants.
    void deleteItem(BookmarkItem* item);
    // Deletes many items at once (and their descendants) in time linear in the tree's size; an item
    // below another listed one goes with it.
    void deleteItems(const std::vector<BookmarkItem*>& items);
    // As deleteItems, but keeps what it takes out so that reattach() can put it back.
    DetachedItems detachItems(const std::vector<BookmarkItem*>& items);
    // Puts detached items back at their rows with their handles, records and hot-list rows.
    void reattach(DetachedItems&& detached);
    void clearAll();
    // Frees items with their subtrees without recursion.
    static void freeItems(std::vector<std::unique_ptr<BookmarkItem>> items);

    // Moves an item with its subtree below `parent` so that it ends at `row` there (-1 = last).
    // The records stay the same objects with the same handles. False, and nothing moves, when the
    // item is the root or not in the tree, the parent is the item itself or below it, the row is
    // out of range, or the subtree would reach deeper than kMaxNestingDepth (and deeper than it is).
    // `tooDeep`, when given, tells the last reason from the others.
    bool moveItem(BookmarkItem* item, BookmarkItem* parent, int row, bool* tooDeep = nullptr);
    // True when an item below `parent` would be too deep to be made.
    static bool isAtNestingLimit(const BookmarkItem* parent) { return parent->depth_ + 1 >= kMaxNestingDepth; }
    // True when a folder made below `parent` could hold items of its own: imports make a folder
    // only there, and put what it would have held into the deepest folder that can.
    static bool roomForFolderWithItems(const BookmarkItem* parent) { return parent->depth_ + 2 < kMaxNestingDepth; }
    // Undo: puts an item back where it was, even below the nesting limit (a file loaded that deep
    // has such places; the move away from there must be undoable).
    bool moveItemBack(BookmarkItem* item, BookmarkItem* parent, int row);
    // True when moveItem() would refuse to take `item` below `parent` for the nesting limit alone.
    static bool movesTooDeep(const BookmarkItem* item, const BookmarkItem* parent);
    // Levels below `item` down to its deepest descendant (0 for an item without children).
    static int subtreeHeight(const BookmarkItem* item);

    // Writes the edited fields (cut to their slots), recomputes the fingerprint, the folder-or-link
    // state and the image, and announces the change.
    void editRecord(BookmarkItem* item, const RecordEdit& edit);
    // Puts back a record's bytes as they were (undo); the run-time handle stays.
    void restoreRecord(BookmarkItem* item, const BookmarkRecord& bytes);

    const BookmarkRecord* findByFingerprint(std::uint32_t fingerprint) const;
    // The first record that holds exactly this address (the fingerprint only narrows the search:
    // different addresses can share one).
    const BookmarkRecord* findByAddress(const QString& address) const;
    BookmarkItem* itemForRecord(const BookmarkRecord* record) const;
    // None once the item is gone; the root for handle 0.
    BookmarkItem* itemForHandle(std::uint32_t handle) const;
    bool ownsItem(const BookmarkItem* item) const;
    // One more visit, now.
    void visit(BookmarkItem* item);

    // Pre-order: first child, else next sibling, else the next sibling of the nearest ancestor.
    BookmarkItem* nextInPreOrder(const BookmarkItem* item) const;
    BookmarkItem* firstItem() const;
    template <typename Visitor> void forEachItem(Visitor visitor) const;

    void setExpanded(BookmarkItem* item, bool expanded);
    void setMarked(BookmarkItem* item, bool marked);
    BookmarkItem* currentItem() const { return current_; }
    void setCurrentItem(BookmarkItem* item) { current_ = item; }
    BookmarkItem* anchorItem() const { return anchor_; }
    void setAnchorItem(BookmarkItem* item) { anchor_ = item; }
    // Makes `item` the only marked item and the current one.
    void selectOnly(BookmarkItem* item);

    // Recomputes the image of an item after its record's browser or state changed.
    void refreshImage(BookmarkItem* item);
    // The picture a record shows: the folder for a folder, else its browser's.
    int recordImage(const BookmarkRecord& record) const;

    // Capacity of the hot list, a setting; only the rebuild reads it here.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }

    // While one lives, the items made get the time read from the clock when it was made, instead
    // of a reading each: an import stamps all its links alike, and every reading of the local
    // time is a time-zone lookup. Nested ones keep the outermost reading.
    class OneClockReading {
    public:
        explicit OneClockReading(BookmarkTree& tree);
        ~OneClockReading();
        OneClockReading(const OneClockReading&) = delete;
        OneClockReading& operator=(const OneClockReading&) = delete;

    private:
        BookmarkTree& tree_;
        bool outermost_;
    };

    // Bulk work (load, import) announces one reset instead of every item: while a BulkChange
    // lives, per-item signals are held back; nested ones reset once.
    class BulkChange {
    public:
        explicit BulkChange(BookmarkTree& tree);
        ~BulkChange();
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        BookmarkTree& tree_;
    };

    // Saving: sets the hot marks from the hot list and copies every record in pre-order with its
    // level, expanded and selected state.
    FlatTree flatten();
    // The same walk without the copy: every record, its level, expanded and selected state written
    // first, handed to `take` in pre-order. Saving streams them into the file this way.
    void forEachRecordToSave(const std::function<void(const BookmarkRecord&)>& take);
    // Loading: attaches the records in array order below what the tree already holds, restores
    // expansion, selection and the hot list. False when a record climbs more than 10000 levels;
    // the records attached so far stay.
    bool rebuild(std::span<const BookmarkRecord> records, std::uint32_t storedHotCount);
    // The same for records read into a block: the tree keeps them where they lie, the block
    // staying alive while any of them is in use.
    bool rebuild(RecordBlockRef block, std::uint32_t storedHotCount);

Q_SIGNALS:
    void itemsAboutToBeInserted(mv::store::BookmarkItem* parent, int first, int last);
    void itemsInserted();
    void itemsAboutToBeRemoved(mv::store::BookmarkItem* parent, int first, int last);
    void itemsRemoved();
    // `destinationRow` counts the destination's children before the move, as item views expect.
    void itemAboutToBeMoved(mv::store::BookmarkItem* from, int row, mv::store::BookmarkItem* to, int destinationRow);
    void itemMoved();
    void itemChanged(mv::store::BookmarkItem* item);
    void aboutToReset();
    void resetDone();

private:
    BookmarkItem* attach(OwnedRecord record, int image, BookmarkItem* parent, int row);
    void insertChild(BookmarkItem* parent, int row, std::unique_ptr<BookmarkItem> item);
    // A move whose checks have passed.
    bool relocate(BookmarkItem* item, BookmarkItem* parent, int row);
    void becomeFolder(BookmarkItem* item);
    void becomeLink(BookmarkItem* item);
    void collectSubtree(BookmarkItem* item, std::vector<BookmarkItem*>& out) const;
    void forgetSubtree(const std::vector<BookmarkItem*>& items, DetachedItems& detached);
    void learnSubtree(BookmarkItem* item);
    // Removes rows of one parent, highest first so that every announced row is still right.
    void removeRows(BookmarkItem* parent, std::vector<int> rows, DetachedItems& detached);
    void renumberFrom(BookmarkItem* parent, int row);
    // Sets the depth of `item` below its parent, and of its whole subtree when it has one.
    static void updateDepths(BookmarkItem* item);
    void announceChange(BookmarkItem* item);
    std::uint32_t nextHandle();

    BookmarkItem root_;
    std::vector<BookmarkRecord*> recordList_;
    std::unordered_map<std::uint32_t, BookmarkItem*> itemsByHandle_;
    HotList hotList_;
    BrowserImages* images_;
    BookmarkItem* current_ = nullptr;
    BookmarkItem* anchor_ = nullptr;
    std::uint32_t lastHandle_ = 0;
    bool notifying_ = true;
    int bulkDepth_ = 0;
    Clock clock_;
    std::optional<SystemTime> oneReading_;
};

template <typename Visitor> void BookmarkTree::forEachItem(Visitor visitor) const {
    for (BookmarkItem* item = firstItem(); item != nullptr; item = nextInPreOrder(item)) {
        visitor(item);
    }
}

} // namespace mv::store
