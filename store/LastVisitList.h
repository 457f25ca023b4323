#pragma once

#include "store/BookmarkRecord.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace mv::store {

// What the last-visited list keeps of a link: enough to open it again after the bookmark is gone.
struct LastVisitEntry {
    std::uint32_t fingerprint = kNoFingerprint; // with the address, finds the row again on a new visit
    std::uint16_t browser = kDefaultBrowser;
    std::uint16_t browserVariant = 0;
    QString address; // at most kMaxTextLength characters
    QString text;    // the row text: three spaces, then the title

    static LastVisitEntry of(const BookmarkRecord& record);
    bool operator==(const LastVisitEntry&) const = default;
};

// The rows of the last-visited list, top row first. Each row owns its entry. The view fills it
// from its settings rows with append() and writes them back from entry(); visits and captures go
// through addToTop().
class LastVisitList : public QObject {
    Q_OBJECT
public:
    int count() const { return static_cast<int>(rows_.size()); }
    const LastVisitEntry& entry(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // The row of the same link: the same fingerprint and the same address (different addresses can
    // share a fingerprint); -1 when there is none.
    int rowOf(std::uint32_t fingerprint, const QString& address) const;

    // A visit or a capture: the row of the same link moves to the top and takes the new entry; otherwise the entry goes
    // on top, and when the list already holds `capacity` rows the bottom one makes room first, so visits never grow the
    // list beyond it.
    void addToTop(LastVisitEntry entry, int capacity);
    // Loading from the settings: the stored order, and no capacity.
    void append(LastVisitEntry entry);
    void removeRow(int row);
    // Moves a row so that it ends at `to`; false when nothing moves.
    bool moveRow(int from, int to);
    void clear();

Q_SIGNALS:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    // `destinationRow` counts the rows before the move, as item views expect.
    void rowAboutToBeMoved(int from, int destinationRow);
    void rowMoved();
    void rowChanged(int row);
    void aboutToReset();
    void resetDone();

private:
    void insert(int row, LastVisitEntry entry);

    std::vector<LastVisitEntry> rows_;
};

} // namespace mv::store
