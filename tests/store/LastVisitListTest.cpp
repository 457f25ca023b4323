/*
 * Checks the list of most recent visits. Adding a visit puts it on row 0. A row already holding
 * the same fingerprint and address is moved up rather than duplicated, and the bottom row is
 * dropped once the list has reached its capacity. Rows are built from one-letter names, so a whole
 * list can be compared as a string such as "CAB". Other tests cover the signals a move emits,
 * moveRow's bounds and announced destination, building an entry from a bookmark record, address
 * clipping, and addresses whose fingerprints collide.
 */
#include "store/LastVisitList.h"
#include "store/Fingerprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mv;
using store::LastVisitEntry;
using store::LastVisitList;

namespace {

// An entry named by one letter: its fingerprint, address and row text all come from the name.
LastVisitEntry entry(char name, const QString& title = {}) {
    // The address ends in the letter itself, which order() reads back.
    const QString address = QStringLiteral("https://example.test/") + QLatin1Char(name);
    // Row text is three blanks followed by the title, or by the letter when no title is given, the
    // same prefix LastVisitEntry::of puts before a record's title.
    return {store::computeFingerprint(address), store::kDefaultBrowser, 0, address,
            QStringLiteral("   ") + (title.isEmpty() ? QString(QLatin1Char(name)) : title)};
}

void fill(LastVisitList& list, const std::string& names) {
    for (const char name : names) {
        list.append(entry(name));
    }
}

std::string order(const LastVisitList& list) {
    std::string names;
    for (int row = 0; row < list.count(); ++row) {
        // The last character of each address is the letter entry() appended, so "CAB" means C sits
        // on row 0.
        names += list.entry(row).address.back().toLatin1();
    }
    return names;
}

struct AddCase {
    std::string before;
    int capacity;
    char added;
    std::string after;
};

TEST(LastVisitList, AddGoesOnTopMovesARowAlreadyThereAndMakesRoomAtTheBottom) {
    // A visit drops one bottom row when the count is at or above the capacity, but only one. Four
    // rows with capacity 2 therefore stay at four, and capacity 0 still leaves two rows: "AB"
    // loses B, then C goes on top, giving "CA".
    const std::vector<AddCase> cases{
        {"", 3, 'A', "A"},        {"AB", 3, 'C', "CAB"}, {"ABC", 3, 'D', "DAB"}, // full: the bottom row makes room
        {"ABC", 3, 'C', "CAB"},   // already there: moved, nothing dropped
        {"ABC", 3, 'A', "ABC"},   // already on top
        {"ABCD", 2, 'E', "EABC"}, // loaded beyond the capacity: a visit does not grow it
        {"AB", 0, 'C', "CA"},
    };
    for (const AddCase& c : cases) {
        LastVisitList list;
        fill(list, c.before);
        list.addToTop(entry(c.added), c.capacity);
        EXPECT_EQ(order(list), c.after) << c.before << " + " << c.added << " with capacity " << c.capacity;
    }
}

TEST(LastVisitList, VisitsNeverGrowTheListBeyondItsCapacity) {
    LastVisitList list;
    // Trace: after H the list is HGFE. C is gone by then, so it comes back as new and E drops
    // (CHGF). A then pushes out F (ACHG), and J pushes out G (JACH).
    for (const char name : std::string("ABCDEFGHCAJ")) {
        list.addToTop(entry(name), 4);
        ASSERT_LE(list.count(), 4);
    }
    EXPECT_EQ(order(list), "JACH");
}

TEST(LastVisitList, AMovedRowTakesTheNewEntryAndIsAnnouncedAsAMove) {
    LastVisitList list;
    fill(list, "ABC");
    std::vector<std::pair<int, int>> moves;
    std::vector<int> changed;
    int inserted = 0;
    int removed = 0;
    // Records every signal, so the test can prove that a move to the top is reported only as a
    // move.
    QObject::connect(&list, &LastVisitList::rowAboutToBeMoved, [&](int from, int to) { moves.emplace_back(from, to); });
    QObject::connect(&list, &LastVisitList::rowChanged, [&](int row) { changed.push_back(row); });
    QObject::connect(&list, &LastVisitList::rowsInserted, [&] { ++inserted; });
    QObject::connect(&list, &LastVisitList::rowsRemoved, [&] { ++removed; });

    LastVisitEntry renamed = entry('C', QStringLiteral("C renamed"));
    // A different browser makes the equality check below show that the stored row was replaced by
    // the new entry, not just moved.
    renamed.browser = 12;
    list.addToTop(renamed, 3);
    EXPECT_EQ(list.entry(0), renamed);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(changed, std::vector<int>{0});
    // Moving C from row 2 to row 0 gives one move, then a change of row 0, with no insert or
    // remove.
    EXPECT_EQ(inserted + removed, 0);
}

TEST(LastVisitList, MoveRowEndsAtTheRowAsked) {
    struct MoveCase {
        int from;
        int to;
        bool moved;
        std::string after;
        int destination; // as announced: counted before the move
    };
    const std::vector<MoveCase> cases{
        {0, 2, true, "BCAD", 3},   {3, 0, true, "DABC", 0},   {1, 2, true, "ACBD", 3},
        {2, 2, false, "ABCD", -1}, {0, 4, false, "ABCD", -1}, {-1, 0, false, "ABCD", -1},
    };
    for (const MoveCase& c : cases) {
        LastVisitList list;
        fill(list, "ABCD");
        int destination = -1;
        QObject::connect(&list, &LastVisitList::rowAboutToBeMoved, [&](int, int to) { destination = to; });
        EXPECT_EQ(list.moveRow(c.from, c.to), c.moved) << c.from << " to " << c.to;
        EXPECT_EQ(order(list), c.after) << c.from << " to " << c.to;
        EXPECT_EQ(destination, c.destination) << c.from << " to " << c.to;
    }
}

TEST(LastVisitList, EntriesCarryTheLinkAndHoldTheAddressToWhatARecordCan) {
    store::BookmarkRecord record = store::blankRecord();
    store::setSlotText(record.title, u"Qt");
    store::setSlotText(record.address, u"https://qt.io/");
    record.fingerprint = store::computeFingerprint(u"https://qt.io/");
    record.browser = 100;
    record.browserVariant = 2;
    const LastVisitEntry fromRecord = LastVisitEntry::of(record);
    EXPECT_EQ(fromRecord,
              (LastVisitEntry{record.fingerprint, 100, 2, QStringLiteral("https://qt.io/"), QStringLiteral("   Qt")}));

    LastVisitList list;
    LastVisitEntry stored = entry('A');
    stored.address = QString(300, QLatin1Char('a'));
    list.append(stored);
    // The row is found by fingerprint and address. Afterwards the 300-character address has been
    // cut to kMaxTextLength.
    list.addToTop(stored, 5); // the same fingerprint: moved and replaced
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.entry(0).address.size(), store::kMaxTextLength);

    list.removeRow(0);
    // A second removal on the empty list leaves it unchanged.
    list.removeRow(0); // no row: nothing
    EXPECT_EQ(list.count(), 0);
}

// Addresses sharing a fingerprint are different links: each keeps a row of its own.
TEST(LastVisitList, AddressesSharingAFingerprintKeepRowsOfTheirOwn) {
    const QString first = QStringLiteral("https://example.test/57076");
    const QString second = QStringLiteral("https://example.test/117638");
    const std::uint32_t fingerprint = store::computeFingerprint(first);
    // The assert guards the premise that these two addresses share a fingerprint. Without it, the
    // rows below could be separate for a plain reason.
    ASSERT_EQ(fingerprint, store::computeFingerprint(second));
    LastVisitList list;
    list.addToTop({fingerprint, store::kDefaultBrowser, 0, first, QStringLiteral("   first")}, 5);
    list.addToTop({fingerprint, store::kDefaultBrowser, 0, second, QStringLiteral("   second")}, 5);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.rowOf(fingerprint, second), 0);
    EXPECT_EQ(list.rowOf(fingerprint, first), 1);
    // Matching needs the address as well, so "first" is found at row 1, moved to the top and given
    // its new text, while "second" keeps its own row.
    list.addToTop({fingerprint, store::kDefaultBrowser, 0, first, QStringLiteral("   first again")}, 5);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.entry(0).text, QStringLiteral("   first again"));
    EXPECT_EQ(list.entry(1).address, second);
}

} // namespace
