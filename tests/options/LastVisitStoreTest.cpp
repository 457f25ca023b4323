/*
 * Tests saveLastVisitList and loadLastVisitList, which write a LastVisitList as rows keyed 1, 2,
 * ... in the Settings\LastUrl section of an AppSettings profile and read them back. Saving hands
 * back the number of rows written. Loading takes that count, but it also stops at the first
 * missing key, skips rows that fail to parse and reads at most kMaxStoredLastVisitRows. Entries
 * carry their number in the address, so a loaded list can be compared as a list of numbers.
 */
#include "options/LastVisitStore.h"
#include "foundation/AppSettings.h"
#include "store/Fingerprint.h"
#include "store/LastVisitList.h"
#include "store/LastVisitRows.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace mv;
using foundation::AppSettings;
using store::LastVisitEntry;
using store::LastVisitList;

namespace {

const QString kSection = QStringLiteral("Settings\\LastUrl");

// The title adds leading spaces, non-ASCII letters, commas, semicolons and quotes, so the row
// format must carry them through a save and load unchanged.
LastVisitEntry entry(int n) {
    const QString address = QStringLiteral("https://site%1.test/page").arg(n);
    return {store::computeFingerprint(address), static_cast<std::uint16_t>(n % 7), static_cast<std::uint16_t>(n % 3),
            address, QStringLiteral(u"   Page %1 — ünïcode, commas; and \"quotes\"").arg(n)};
}

std::vector<LastVisitEntry> entriesOf(const LastVisitList& list) {
    std::vector<LastVisitEntry> entries;
    entries.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        entries.push_back(list.entry(row));
    }
    return entries;
}

class LastVisitStoreTest : public testing::Test {
protected:
    QString profilePath() const { return home.path(QStringLiteral("profile.conf")); }
    void writeRow(std::uint32_t key, const QString& row) { settings.writeString(kSection, QString::number(key), row); }
    void writeRows(std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t key = first; key <= last; ++key) {
            writeRow(key, store::formatLastVisitRow(entry(static_cast<int>(key))));
        }
    }
    // The numbers of the entries the list holds, top row first.
    std::vector<int> loaded(std::uint32_t storedRows) {
        // Loading replaces the list's contents, so calling this more than once in a test needs no
        // reset.
        options::loadLastVisitList(settings, storedRows, list);
        std::vector<int> numbers;
        for (const LastVisitEntry& e : entriesOf(list)) {
            numbers.push_back(e.address.mid(12, e.address.indexOf(QLatin1Char('.')) - 12).toInt());
        }
        return numbers;
    }

    test::TestHome home;
    AppSettings settings{profilePath()};
    LastVisitList list;
};

TEST_F(LastVisitStoreTest, SavedListComesBackFromTheProfileFileInOrder) {
    for (int n = 1; n <= 4; ++n) {
        list.append(entry(n));
    }
    const std::vector<LastVisitEntry> saved = entriesOf(list);
    std::uint32_t storedRows = 0;
    options::saveLastVisitList(settings, list, storedRows);
    ASSERT_TRUE(settings.sync());
    EXPECT_EQ(storedRows, 4u);

    const AppSettings reopened(profilePath());
    EXPECT_EQ(reopened.readString(kSection, QStringLiteral("1")), store::formatLastVisitRow(saved.front()));
    LastVisitList restored;
    restored.append(entry(99)); // loading replaces what was there
    options::loadLastVisitList(reopened, storedRows, restored);
    EXPECT_EQ(entriesOf(restored), saved);
}

// Keys 3 to 5 outlive a two-row save, but the count of 2 keeps the load from reaching them.
TEST_F(LastVisitStoreTest, SavingFewerRowsLeavesOlderKeysButLoadsOnlyTheCount) {
    writeRows(1, 5);
    list.append(entry(8));
    list.append(entry(9));
    std::uint32_t storedRows = 5;
    options::saveLastVisitList(settings, list, storedRows);
    EXPECT_EQ(storedRows, 2u);
    EXPECT_EQ(settings.readString(kSection, QStringLiteral("3")), store::formatLastVisitRow(entry(3)));
    EXPECT_EQ(loaded(storedRows), (std::vector<int>{8, 9}));
}

TEST_F(LastVisitStoreTest, SavingAnEmptyListStoresNoRows) {
    writeRows(1, 2);
    std::uint32_t storedRows = 2;
    options::saveLastVisitList(settings, list, storedRows);
    EXPECT_EQ(storedRows, 0u);
    EXPECT_TRUE(loaded(storedRows).empty());
}

struct LoadCase {
    const char* name;
    std::uint32_t storedRows;
    std::vector<int> expected;
};

// Trace for count 8: keys 1 to 3 load, 4 fails to parse and is skipped, 5 and 6 load, and 7 is
// absent, so reading stops and 8 is never read. The maximum uint32 count stops at key 7 the same
// way.
TEST_F(LastVisitStoreTest, LoadingTrustsTheCountOnlyAsFarAsTheProfileGoes) {
    writeRows(1, 3);
    writeRow(4, QStringLiteral("not a row"));
    writeRows(5, 6);
    // Key 7 is missing; key 8 is stranded behind it.
    writeRows(8, 8);
    const std::vector<LoadCase> cases{
        {"none", 0, {}},
        {"fewer than stored", 2, {1, 2}},
        {"unreadable row skipped", 5, {1, 2, 3, 5}},
        {"stops at the first missing key", 8, {1, 2, 3, 5, 6}},
        {"absurd count", std::numeric_limits<std::uint32_t>::max(), {1, 2, 3, 5, 6}},
    };
    for (const LoadCase& c : cases) {
        EXPECT_EQ(loaded(c.storedRows), c.expected) << c.name;
    }
}

// With no key missing only the bound can end the loop; the last number equalling the bound shows
// that rows 1 to kMaxStoredLastVisitRows were read in order.
TEST_F(LastVisitStoreTest, LoadingReadsNoMoreThanTheBoundEvenWhenEveryKeyIsThere) {
    writeRows(1, options::kMaxStoredLastVisitRows + 5);
    const std::vector<int> numbers = loaded(std::numeric_limits<std::uint32_t>::max());
    ASSERT_EQ(numbers.size(), options::kMaxStoredLastVisitRows);
    EXPECT_EQ(numbers.back(), static_cast<int>(options::kMaxStoredLastVisitRows));
}

} // namespace
