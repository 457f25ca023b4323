#pragma once

#include "store/BookmarkRecord.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace mv::store {

// The rows of the hot list. Each row names a tree item by its handle; the tree drops the rows of
// items it deletes, so a row never outlives its record.
class HotList : public QObject {
    Q_OBJECT
public:
    int count() const { return static_cast<int>(rows_.size()); }
    std::uint32_t handle(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowOf(std::uint32_t handle) const;
    bool contains(std::uint32_t handle) const { return rowOf(handle) >= 0; }
    // The row text: three spaces, then the title.
    static QString rowText(const BookmarkRecord& record);

    void append(std::uint32_t handle) { insert(count(), handle); }
    void insert(int row, std::uint32_t handle);
    void removeRow(int row);
    // Drops every row whose handle matches (their items are about to go).
    template <typename Predicate> void removeIf(Predicate isGone);
    void clear();

Q_SIGNALS:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    void aboutToReset();
    void resetDone();

private:
    std::vector<std::uint32_t> rows_;
};

template <typename Predicate> void HotList::removeIf(Predicate isGone) {
    for (int row = count() - 1; row >= 0; --row) {
        if (isGone(rows_[static_cast<std::size_t>(row)])) {
            removeRow(row);
        }
    }
}

} // namespace mv::store
