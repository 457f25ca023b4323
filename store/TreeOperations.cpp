/*
 * Searches and tidies a bookmark tree. findDuplicates groups records by fingerprint and then by
 * address, and lists every repeat after the first. markEmpty recurses over the items to find those
 * without an address whose subtrees hold none either. The text search runs a RecordTextMatch over
 * items in pre-order. countEmptyBookmarks and clearEmptyBookmarks share one marking pass, so the
 * count a clear reports matches what the clear removes. Only the clear changes the document,
 * through a single deleteItems call.
 */
#include "store/TreeOperations.h"

#include "store/BookmarkDocument.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mv::store {

std::vector<const BookmarkRecord*> findDuplicates(const BookmarkTree& tree) {
    // One group per address in order of first appearance; hashing the fingerprint keeps it linear.
    // Different addresses can share a fingerprint, so within a fingerprint the addresses themselves
    // decide: listing such a record would offer a real bookmark for deletion.
    struct Group {
        const BookmarkRecord* first;
        std::vector<const BookmarkRecord*> repeats;
    };
    // Maps a fingerprint to the indexes in groups of every distinct address seen with it; indexes
    // rather than pointers, since groups grows and may move its elements.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> groupsOf;
    std::vector<Group> groups;
    for (const BookmarkRecord* record : tree.recordList()) {
        // Records without an address are never grouped, so they are never listed.
        if (record->fingerprint == kNoFingerprint) {
            continue;
        }
        std::vector<std::size_t>& candidates = groupsOf[record->fingerprint];
        const auto same = std::find_if(candidates.begin(), candidates.end(), [&](std::size_t index) {
            return slotView(groups[index].first->address) == slotView(record->address);
        });
        // A first sight of an address opens a group whose first record is never returned. Example:
        // records A, B, A2 with A2 sharing A's address give groups {A: [A2]} and {B: []}, and the
        // result [A2].
        if (same == candidates.end()) {
            candidates.push_back(groups.size());
            groups.push_back({record, {}});
        } else {
            groups[*same].repeats.push_back(record);
        }
    }
    std::vector<const BookmarkRecord*> duplicates;
    // Repeats come out grouped by address, groups in the order of their first record, so all
    // repeats of one address sit together.
    for (const Group& group : groups) {
        duplicates.insert(duplicates.end(), group.repeats.begin(), group.repeats.end());
    }
    return duplicates;
}

namespace {

// Marks, bottom-up, every item that goes: an item without an address whose children (if any) all
// go. A folder that keeps an address of its own is a bookmark and stays.
bool markEmpty(BookmarkItem* item, std::vector<BookmarkItem*>& topmost, int& count) {
    std::vector<BookmarkItem*> goingChildren;
    // Children are marked first, so a folder knows whether every child goes before it decides
    // about itself.
    for (int row = 0; row < item->childCount(); ++row) {
        BookmarkItem* child = item->child(row);
        if (markEmpty(child, topmost, count)) {
            goingChildren.push_back(child);
        }
    }
    // The root never goes; a leaf without an address goes, since zero of its zero children remain.
    const bool goes = !item->isRoot() && item->record()->fingerprint == kNoFingerprint &&
                      static_cast<int>(goingChildren.size()) == item->childCount();
    if (goes) {
        // Every going item is counted, nested ones included, so the total is the number of items
        // removed rather than the number handed to deleteItems.
        ++count;
    } else {
        // A kept item passes its going children on as topmost deletions; items below a going item
        // are left out, since deleting their ancestor takes them too. Example: a folder with an
        // address and one empty child adds just that child.
        topmost.insert(topmost.end(), goingChildren.begin(), goingChildren.end());
    }
    return goes;
}

} // namespace

int countEmptyBookmarks(const BookmarkDocument& document) {
    std::vector<BookmarkItem*> topmost;
    int count = 0;
    markEmpty(document.tree().root(), topmost, count);
    return count;
}

int clearEmptyBookmarks(BookmarkDocument& document) {
    std::vector<BookmarkItem*> topmost;
    int count = 0;
    markEmpty(document.tree().root(), topmost, count);
    // With nothing marked, no deletion is issued and the document stays as it was.
    if (topmost.empty()) {
        return 0;
    }
    document.deleteItems(topmost, StepKind::ClearEmpty);
    return count;
}

// The text is cut to kMaxTextLength; folded_ stays empty when any unit is non-ASCII, which sends
// every comparison to Qt's case-insensitive search.
RecordTextMatch::RecordTextMatch(const QString& text) : wanted_(text.left(kMaxTextLength)) {
    for (const QChar c : wanted_) {
        if (c.unicode() >= 0x80) {
            folded_.clear();
            return;
        }
        folded_.push_back(foldAscii(c.unicode()));
    }
}

bool RecordTextMatch::operator()(const BookmarkRecord& record) const {
    // The address slot is searched only for records that have an address.
    return contains(slotView(record.title)) ||
           (record.fingerprint != kNoFingerprint && contains(slotView(record.address)));
}

char RecordTextMatch::foldAscii(char16_t c) {
    // Folds A-Z to a-z; any other unit passes through truncated to char, so a result counts only
    // for units below 0x80.
    return static_cast<char>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

bool RecordTextMatch::contains(std::u16string_view slot) const {
    // A title or address slot, NUL included: a damaged file's slot may lack the NUL.
    constexpr std::size_t kSlotUnits = sizeof(BookmarkRecord::title) / sizeof(char16_t);
    std::array<char, kSlotUnits> buffer;
    // The fast path needs an all-ASCII search text and a slot that fits the buffer; a longer slot
    // goes to Qt.
    if (!folded_.empty() && slot.size() <= buffer.size()) {
        bool ascii = true;
        // Stops at the first non-ASCII unit; Qt then decides for the whole slot.
        for (std::size_t i = 0; i < slot.size() && ascii; ++i) {
            ascii = slot[i] < 0x80;
            buffer[i] = foldAscii(slot[i]);
        }
        if (ascii) {
            return std::string_view(buffer.data(), slot.size()).find(folded_) != std::string_view::npos;
        }
    }
    // Qt's case folding answers whenever the bytewise path cannot.
    return QStringView(slot).contains(wanted_, Qt::CaseInsensitive);
}

BookmarkItem* findNext(const BookmarkTree& tree, const QString& text, const BookmarkItem* after) {
    // An empty text matches nothing rather than everything.
    if (text.isEmpty()) {
        return nullptr;
    }
    const RecordTextMatch matches(text);
    // First pass, from the item after `after` to the end of the pre-order; skipped when there is
    // no `after`.
    for (BookmarkItem* item = tree.nextInPreOrder(after); after != nullptr && item != nullptr;
         item = tree.nextInPreOrder(item)) {
        if (matches(*item->record())) {
            return item;
        }
    }
    // The wrap-around pass scans from the top and reaches `after` itself, so an item that is the
    // only match is found again.
    for (BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
        if (matches(*item->record())) {
            return item;
        }
    }
    return nullptr;
}

std::vector<BookmarkItem*> findAll(const BookmarkTree& tree, const QString& text) {
    std::vector<BookmarkItem*> found;
    if (text.isEmpty()) {
        return found;
    }
    const RecordTextMatch matches(text);
    // One pass over the whole tree, in the same pre-order findNext uses.
    for (BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
        if (matches(*item->record())) {
            found.push_back(item);
        }
    }
    return found;
}

} // namespace mv::store
