/*
 * Keeps the hot list as an ordered vector of item handles and brackets every change with about-to
 * and done signals, so attached views stay in step. Lookup by handle is a linear search that
 * returns -1 when the handle is absent.
 */
#include "store/HotList.h"

#include <algorithm>

namespace mv::store {

int HotList::rowOf(std::uint32_t handle) const {
    const auto found = std::find(rows_.begin(), rows_.end(), handle);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QString HotList::rowText(const BookmarkRecord& record) {
    return QStringLiteral("   ") + slotText(record.title);
}

void HotList::insert(int row, std::uint32_t handle) {
    Q_EMIT rowsAboutToBeInserted(row, row);
    // No bounds check is made; row must lie between 0 and count(), as append's use of count()
    // does.
    rows_.insert(rows_.begin() + row, handle);
    Q_EMIT rowsInserted();
}

void HotList::removeRow(int row) {
    Q_EMIT rowsAboutToBeRemoved(row, row);
    rows_.erase(rows_.begin() + row);
    Q_EMIT rowsRemoved();
}

void HotList::clear() {
    Q_EMIT aboutToReset();
    rows_.clear();
    Q_EMIT resetDone();
}

} // namespace mv::store
