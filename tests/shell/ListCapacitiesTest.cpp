/*
 * Tests shell::applyListCapacities, which trims a document's hot list and a separate last-visited
 * list to given capacities. The fixture builds four links that are each hot and each in the
 * last-visited list in the same order, then clears the modified flag. Each table row then checks
 * how many rows survive in each list, that the survivors are the top rows, that the bookmarks
 * themselves remain, and whether the document counts as changed.
 */
#include "shell/ListCapacities.h"

#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"
#include "store/LastVisitList.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

// `hotRowsLeft` and `lastRowsLeft` are the expected row counts after trimming; `modified` is
// whether the document must report a change.
struct CapacityCase {
    int hotCapacity;
    int lastCapacity;
    int hotRowsLeft;
    int lastRowsLeft;
    bool modified;
    const char* why;
};

void PrintTo(const CapacityCase& value, std::ostream* out) {
    *out << value.why;
}

class ListCapacities : public testing::TestWithParam<CapacityCase> {
protected:
    // Row i of both lists is link i, so "the top n rows stay" can be checked by index.
    ListCapacities() {
        for (int i = 0; i < 4; ++i) {
            const QString address = QStringLiteral("https://example.test/%1").arg(i);
            store::BookmarkItem* item =
                document.createItem({QStringLiteral("Link %1").arg(i), store::computeFingerprint(address), address},
                                    document.tree().root());
            links.push_back(item);
            document.setHot(item, true);
            last.append({store::computeFingerprint(address), store::kDefaultBrowser, 0, address, address});
        }
        // Cleared so that only a change made by applyListCapacities can set the flag again.
        document.setModified(false);
    }

    store::BookmarkDocument document;
    store::LastVisitList last;
    std::vector<store::BookmarkItem*> links;
};

TEST_P(ListCapacities, RowsBeyondTheCapacityGoFromTheBottom) {
    const CapacityCase& c = GetParam();
    shell::applyListCapacities(document, last, c.hotCapacity, c.lastCapacity);

    const store::HotList& hot = document.tree().hotList();
    ASSERT_EQ(hot.count(), c.hotRowsLeft);
    ASSERT_EQ(last.count(), c.lastRowsLeft);
    for (int row = 0; row < 4; ++row) {
        // Rows below the count are kept and the rest dropped from the bottom. With hotCapacity 2,
        // links 0 and 1 stay hot and links 2 and 3 lose their mark.
        const bool kept = row < c.hotRowsLeft;
        EXPECT_EQ(hot.contains(links[static_cast<std::size_t>(row)]->handle()), kept) << "hot row " << row;
        // Trimming clears the hot mark in the item's record as well as removing it from the hot
        // list.
        EXPECT_EQ(links[static_cast<std::size_t>(row)]->record()->hot != 0, kept) << "its record's mark";
        if (row < c.lastRowsLeft) {
            EXPECT_EQ(last.entry(row).address, QStringLiteral("https://example.test/%1").arg(row));
        }
    }
    EXPECT_EQ(document.tree().root()->childCount(), 4) << "the bookmarks themselves stay";
    // The document counts as changed only when some row was dropped. Capacities of 4 or more leave
    // it unchanged.
    EXPECT_EQ(document.isModified(), c.modified);
}

// A capacity equal to the row count drops nothing. A negative capacity empties the list just as 0
// does.
INSTANTIATE_TEST_SUITE_P(Table, ListCapacities,
                         testing::Values(CapacityCase{20, 20, 4, 4, false, "larger capacities change nothing"},
                                         CapacityCase{4, 4, 4, 4, false, "equal capacities change nothing"},
                                         CapacityCase{2, 20, 2, 4, true, "a smaller hot list"},
                                         CapacityCase{20, 1, 4, 1, true, "a smaller last-visited list"},
                                         CapacityCase{0, 0, 0, 0, true, "both emptied"},
                                         CapacityCase{-5, -5, 0, 0, true, "a negative capacity counts as none"}));

} // namespace
