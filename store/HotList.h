#pragma once

#include "store/BookmarkRecord.h"

#include <QObject>
#include <QString>

#include <vector>

namespace mv::store {

// The rows of the hot list. Each row points at a record the tree owns; the list owns nothing.
class HotList : public QObject {
    Q_OBJECT
public:
    int count() const { return static_cast<int>(rows_.size()); }
    BookmarkRecord* record(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowOf(const BookmarkRecord* record) const;
    // The row text: three spaces, then the title.
    static QString rowText(const BookmarkRecord& record);

    void append(BookmarkRecord* record) { insert(count(), record); }
    void insert(int row, BookmarkRecord* record);
    void removeRow(int row);
    // Drops every row that shows one of these records (they are about to be freed).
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
    std::vector<BookmarkRecord*> rows_;
};

template <typename Predicate> void HotList::removeIf(Predicate isGone) {
    for (int row = count() - 1; row >= 0; --row) {
        if (isGone(rows_[static_cast<std::size_t>(row)])) {
            removeRow(row);
        }
    }
}

} // namespace mv::store
