/*
 * Keeps the last-visited rows in a vector and wraps every change in a before/after signal pair, so
 * a view model can follow along. Each row enters through insert, which cuts its address with
 * bounded(). rowOf finds a link by fingerprint and cut address. addToTop reuses rowOf: a match is
 * moved to the top and refreshed; otherwise the bottom row is dropped when the list is at
 * capacity.
 */
#include "store/LastVisitList.h"

#include "store/HotList.h"

#include <algorithm>

namespace mv::store {
namespace {

// Settings rows are outside input: an address is held to what a record could carry.
LastVisitEntry bounded(LastVisitEntry entry) {
    // The cut matches the one rowOf applies to the address it looks for, so a stored row and a new
    // visit of the same link compare equal.
    entry.address.truncate(kMaxTextLength);
    return entry;
}

} // namespace

LastVisitEntry LastVisitEntry::of(const BookmarkRecord& record) {
    return {record.fingerprint, record.browser, record.browserVariant, slotText(record.address),
            HotList::rowText(record)};
}

int LastVisitList::rowOf(std::uint32_t fingerprint, const QString& address) const {
    // Rows hold their addresses cut to what a record carries.
    const QStringView held = QStringView(address).left(kMaxTextLength);
    const auto found = std::find_if(rows_.begin(), rows_.end(), [fingerprint, held](const LastVisitEntry& entry) {
        return entry.fingerprint == fingerprint && entry.address == held;
    });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void LastVisitList::addToTop(LastVisitEntry entry, int capacity) {
    const int present = rowOf(entry.fingerprint, entry.address);
    if (present >= 0) {
        // Moved rather than removed and inserted, so that a view keeps the row's selection.
        moveRow(present, 0);
        rows_.front() = bounded(std::move(entry));
        Q_EMIT rowChanged(0);
        return;
    }
    // Because of the count() > 0 test, a capacity below one still leaves one row: with capacity 0
    // and one row, that row is removed and the new one takes its place.
    if (count() > 0 && count() >= capacity) {
        removeRow(count() - 1);
    }
    insert(0, std::move(entry));
}

void LastVisitList::append(LastVisitEntry entry) {
    insert(count(), std::move(entry));
}

void LastVisitList::insert(int row, LastVisitEntry entry) {
    Q_EMIT rowsAboutToBeInserted(row, row);
    rows_.insert(rows_.begin() + row, bounded(std::move(entry)));
    Q_EMIT rowsInserted();
}

void LastVisitList::removeRow(int row) {
    if (row < 0 || row >= count()) {
        return;
    }
    Q_EMIT rowsAboutToBeRemoved(row, row);
    rows_.erase(rows_.begin() + row);
    Q_EMIT rowsRemoved();
}

bool LastVisitList::moveRow(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) {
        return false;
    }
    // With four rows, moving row 1 to row 3 signals destination 4, because the destination is
    // counted before row 1 leaves.
    Q_EMIT rowAboutToBeMoved(from, to > from ? to + 1 : to);
    const auto first = rows_.begin();
    if (from < to) {
        // From 1 to 3: the rotation over rows 1 to 3 puts old row 1 at 3 and shifts rows 2 and 3
        // up by one.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    Q_EMIT rowMoved();
    return true;
}

void LastVisitList::clear() {
    Q_EMIT aboutToReset();
    rows_.clear();
    Q_EMIT resetDone();
}

} // namespace mv::store
