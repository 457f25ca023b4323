/*
 * Checks the in-memory bookmark tree: how addresses become fingerprints, how fixed-size text slots
 * in each record cut long text, and how items are created, deleted and turned between folder and
 * link. It also checks that deletion clears the record list, hot list and current item, which
 * signals structural and bulk changes send, and how flatten and rebuild turn the tree into
 * level-numbered records and back. Each test builds its own BookmarkTree, mostly with buildTree,
 * where each two leading spaces in an outline line nest one level deeper. Results are read back
 * through shape's string form, where "A(B,C),D" means B and C are children of A.
 */
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"
#include "store/SampleLink.h"
#include "store/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace mv;
using namespace mv::store;
using mv::test::buildTree;
using mv::test::recordsWithLevels;
using mv::test::shape;

namespace {

// A fixed clock value for setClock, so that the created and last-visited stamps can be compared
// exactly; it carries milliseconds, so the round trip through the record's time fields must keep
// them too.
const QDateTime kFixedTime(QDate(2026, 3, 14), QTime(15, 9, 26, 535));

// Returns the first item in the pre-order walk whose title matches, or nullptr. The null check
// keeps the first match even though the callback goes on running for later items.
BookmarkItem* findByTitle(BookmarkTree& tree, const QString& title) {
    BookmarkItem* found = nullptr;
    tree.forEachItem([&](BookmarkItem* item) {
        if (found == nullptr && item->title() == title) {
            found = item;
        }
    });
    return found;
}

// Each pair is a half-open byte range into the raw record, so {4, 12} checks offsets 4 through 11
// and {15, 16} only offset 15; the result is true only when every byte in every range is zero.
bool reservedBytesAreZero(const BookmarkRecord& record) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    const std::pair<std::size_t, std::size_t> ranges[] = {{4, 12},  {15, 16},   {20, 24},  {33, 40},
                                                          {72, 96}, {104, 136}, {140, 152}};
    return std::all_of(std::begin(ranges), std::end(ranges), [bytes](const auto& range) {
        return std::all_of(bytes + range.first, bytes + range.second, [](std::uint8_t b) { return b == 0; });
    });
}

// The empty address maps to kNoFingerprint. The same text gives the same value whether it comes
// from a UTF-16 literal or is decoded from UTF-8, and a change of letter case or a trailing slash
// changes the value.
TEST(Fingerprint, EmptyAddressHasNoFingerprintAndCaseMatters) {
    EXPECT_EQ(computeFingerprint(u""), kNoFingerprint);
    const std::uint32_t lower = computeFingerprint(u"https://example.test/page");
    EXPECT_EQ(lower, computeFingerprint(QString::fromUtf8("https://example.test/page")));
    EXPECT_NE(lower, kNoFingerprint);
    EXPECT_NE(lower, computeFingerprint(u"https://example.test/Page"));
    EXPECT_NE(lower, computeFingerprint(u"https://example.test/page/"));
}

// Slots keep capacity minus one characters, so a terminating NUL always fits: the title keeps 255
// of 300 characters and ends with NUL at index 255, and the login name keeps 63 of 100.
TEST(BookmarkRecord, SlotsCutAtCapacityMinusOne) {
    BookmarkRecord record = blankRecord();
    setSlotText(record.title, QString(300, QLatin1Char('t')));
    setSlotText(record.loginName, QString(100, QLatin1Char('n')));
    EXPECT_EQ(slotText(record.title), QString(255, QLatin1Char('t')));
    EXPECT_EQ(slotText(record.loginName), QString(63, QLatin1Char('n')));
    EXPECT_EQ(record.title[255], u'\0');
    // A slot a damaged file left without its NUL is read to its end, never beyond.
    std::fill(std::begin(record.password), std::end(record.password), u'x');
    EXPECT_EQ(slotText(record.password).size(), 64);
}

TEST(BookmarkTree, CreateItemFillsTheRecord) {
    BookmarkTree tree;
    tree.setClock([] { return kFixedTime; });
    const QString address = QStringLiteral("https://example.test/a");
    // The initializer gives title, fingerprint and address but no image value, which yields a link
    // showing the default browser image; the next test passes a fourth value to change that.
    BookmarkItem* item =
        tree.createItem({QString(300, QLatin1Char('x')), computeFingerprint(address), address}, tree.root());
    ASSERT_NE(item, nullptr);
    const BookmarkRecord& record = *item->record();
    EXPECT_EQ(record.size, kRecordSize);
    EXPECT_EQ(record.isLink, 1);
    EXPECT_EQ(record.visitCount, 1);
    EXPECT_EQ(record.browser, kDefaultBrowser);
    EXPECT_EQ(record.browserVariant, 0);
    EXPECT_EQ(record.rate, 0);
    EXPECT_EQ(record.fingerprint, computeFingerprint(address));
    EXPECT_EQ(slotText(record.title).size(), 255);
    EXPECT_EQ(slotText(record.address), address);
    EXPECT_EQ(fromSystemTime(record.created), kFixedTime);
    EXPECT_EQ(fromSystemTime(record.lastVisited), kFixedTime);
    EXPECT_EQ(record.created.dayOfWeek, 6); // 14 March 2026 is a Saturday
    // The record stores its tree item's handle, so a flat record can be tied back to its node.
    EXPECT_EQ(record.treeItem, item->handle());
    EXPECT_TRUE(reservedBytesAreZero(record));
    EXPECT_EQ(item->image(), kDefaultBrowserImage);
    ASSERT_EQ(tree.recordList().size(), 1u);
    EXPECT_EQ(tree.recordList().front(), item->record());
}

// A fourth initializer value picks the image. 0 makes a folder, with isLink 0 and the folder
// image, while 5 keeps a link that shows image 5 and still names the default browser.
TEST(BookmarkTree, ImageOverrideMakesFoldersAndOtherImages) {
    BookmarkTree tree;
    BookmarkItem* folder = tree.createItem({QStringLiteral("F"), kNoFingerprint, {}, 0}, tree.root());
    BookmarkItem* pictured = tree.createItem({QStringLiteral("P"), kNoFingerprint, {}, 5}, tree.root());
    EXPECT_EQ(folder->record()->isLink, 0);
    EXPECT_EQ(folder->image(), kFolderImage);
    EXPECT_EQ(pictured->record()->isLink, 1);
    EXPECT_EQ(pictured->image(), 5);
    EXPECT_EQ(pictured->record()->browser, kDefaultBrowser);
}

// createItem returns nullptr and adds nothing when the parent belongs to another tree or is null,
// or when the row is past the parent's child count (row 1 under an empty root). Row 0 inserts in
// front of existing children, so B followed by A at row 0 gives "A,B".
TEST(BookmarkTree, CreateRefusesForeignParentsAndBadRows) {
    BookmarkTree tree;
    BookmarkTree other;
    buildTree(other, {"X"});
    EXPECT_EQ(tree.createItem({QStringLiteral("A")}, other.firstItem()), nullptr);
    EXPECT_EQ(tree.createItem({QStringLiteral("A")}, tree.root(), 1), nullptr);
    EXPECT_EQ(tree.createItem({QStringLiteral("A")}, nullptr), nullptr);
    EXPECT_EQ(tree.itemCount(), 0);
    ASSERT_NE(tree.createItem({QStringLiteral("B")}, tree.root(), 0), nullptr);
    ASSERT_NE(tree.createItem({QStringLiteral("A")}, tree.root(), 0), nullptr);
    EXPECT_EQ(shape(tree), "A,B");
}

// isLink follows the child count. The first child turns A into a folder, and only when its last
// child goes does A become a link again, with the image recordImage computes for its record.
TEST(BookmarkTree, FirstChildMakesAFolderAndLosingTheOnlyChildMakesALink) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "  C", "D"});
    BookmarkItem* a = findByTitle(tree, QStringLiteral("A"));
    EXPECT_EQ(a->record()->isLink, 0);
    EXPECT_EQ(a->image(), kFolderImage);

    tree.deleteItem(findByTitle(tree, QStringLiteral("B")));
    EXPECT_EQ(a->record()->isLink, 0) << "still has C";
    tree.deleteItem(findByTitle(tree, QStringLiteral("C")));
    EXPECT_EQ(a->record()->isLink, 1);
    EXPECT_EQ(a->image(), tree.recordImage(*a->record()));
    EXPECT_EQ(a->image(), kDefaultBrowserImage);
    EXPECT_EQ(shape(tree), "A,D");
}

// Deleting A also takes B and C, and every reference to them goes too: the record list keeps only
// D's record, C's fingerprint no longer resolves, the hot list keeps D alone in slot 0, and the
// current item, which was C, becomes null.
TEST(BookmarkTree, DeleteFreesDescendantsAndEveryReferenceToThem) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "    C", "D"});
    BookmarkItem* c = findByTitle(tree, QStringLiteral("C"));
    BookmarkItem* d = findByTitle(tree, QStringLiteral("D"));
    tree.addToHotList(c);
    tree.addToHotList(d);
    tree.setCurrentItem(c);
    // Read before the delete, because afterwards c's record is freed.
    const std::uint32_t cFingerprint = c->record()->fingerprint;

    tree.deleteItem(findByTitle(tree, QStringLiteral("A")));

    EXPECT_EQ(shape(tree), "D");
    EXPECT_EQ(tree.itemCount(), 1);
    ASSERT_EQ(tree.recordList().size(), 1u);
    EXPECT_EQ(tree.recordList().front(), d->record());
    EXPECT_EQ(tree.findByFingerprint(cFingerprint), nullptr);
    ASSERT_EQ(tree.hotList().count(), 1);
    EXPECT_EQ(tree.hotRecord(0), d->record());
    EXPECT_EQ(tree.currentItem(), nullptr);
}

TEST(BookmarkTree, DeleteManyAtOnce) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "  C", "D", "  E", "F", "G"});
    BookmarkItem* a = findByTitle(tree, QStringLiteral("A"));
    BookmarkItem* d = findByTitle(tree, QStringLiteral("D"));
    BookmarkItem* e = findByTitle(tree, QStringLiteral("E"));
    // Each entry pairs 1 when the announced parent is the root (0 otherwise) with the first row
    // removed.
    std::vector<std::pair<int, int>> removedRows; // (parent is root, row)
    QObject::connect(&tree, &BookmarkTree::itemsAboutToBeRemoved, [&](BookmarkItem* parent, int first, int) {
        removedRows.emplace_back(parent->isRoot() ? 1 : 0, first);
    });
    // B and C empty A; E goes with D; G twice; a null is ignored.
    tree.deleteItems({findByTitle(tree, QStringLiteral("B")), e, findByTitle(tree, QStringLiteral("G")), d,
                      findByTitle(tree, QStringLiteral("C")), findByTitle(tree, QStringLiteral("G")), nullptr});
    // Trace: B and C leave A with no children, so A becomes a link. E goes along with its parent
    // D, G is removed once, and the null is skipped. That leaves the root holding A at row 0 and F
    // at row 1.
    EXPECT_EQ(shape(tree), "A,F");
    EXPECT_EQ(tree.itemCount(), 2);
    EXPECT_EQ(a->record()->isLink, 1) << "a folder that lost every child is a link again";
    EXPECT_EQ(a->image(), kDefaultBrowserImage);
    // F was at row 2 before D went; its stored row is renumbered to 1.
    EXPECT_EQ(tree.root()->child(1)->row(), 1);
    // Rows are announced highest first within a parent, so each stays right when it is removed.
    EXPECT_EQ(removedRows, (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {1, 3}, {1, 1}}));
}

// clearAll drops every item and every hot entry, and the tree then takes new items as before.
TEST(BookmarkTree, ClearAllEmptiesTreeListAndHotList) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "C"});
    tree.addToHotList(tree.firstItem());
    tree.clearAll();
    EXPECT_EQ(tree.itemCount(), 0);
    EXPECT_EQ(tree.firstItem(), nullptr);
    EXPECT_EQ(tree.hotList().count(), 0);
    buildTree(tree, {"E"});
    EXPECT_EQ(shape(tree), "E");
}

// A copy with A's address is inserted at row 0, ahead of A in the tree. findByFingerprint still
// returns A's record, the front of the record list, which keeps creation order rather than tree
// order.
TEST(BookmarkTree, FindByFingerprintReturnsTheFirstAttachedRecord) {
    BookmarkTree tree;
    buildTree(tree, {"A", "B"});
    // The address buildTree gave the item titled A, so the copy shares A's fingerprint.
    const QString address = mv::test::addressFor("A");
    BookmarkItem* copy =
        tree.createItem({QStringLiteral("copy"), computeFingerprint(address), address}, tree.root(), 0);
    EXPECT_EQ(tree.findByFingerprint(computeFingerprint(address)), tree.recordList().front());
    EXPECT_NE(tree.findByFingerprint(computeFingerprint(address)), copy->record());
    EXPECT_EQ(tree.findByFingerprint(computeFingerprint(u"https://elsewhere.test/")), nullptr);
    EXPECT_EQ(tree.itemForRecord(copy->record()), copy);
}

// Two addresses found by search to share a 32-bit fingerprint: "is this page already here?" (the
// grab, the last-visited import) must not take one for the other.
TEST(BookmarkTree, FindByAddressTellsApartAddressesSharingAFingerprint) {
    const QString first = QStringLiteral("https://example.test/57076");
    const QString second = QStringLiteral("https://example.test/117638");
    // The assertion guards the premise: unless these two addresses collide, the test shows
    // nothing.
    ASSERT_EQ(computeFingerprint(first), computeFingerprint(second));
    BookmarkTree tree;
    tree.createItem({QStringLiteral("first"), computeFingerprint(first), first}, tree.root());
    // This returns null although the record for first has the same fingerprint, so a match needs
    // the address itself.
    EXPECT_EQ(tree.findByAddress(second), nullptr);
    BookmarkItem* added = tree.createItem({QStringLiteral("second"), computeFingerprint(second), second}, tree.root());
    EXPECT_EQ(tree.findByAddress(second), added->record());
    EXPECT_EQ(slotText(tree.findByAddress(first)->title), QStringLiteral("first"));
}

// buildTree's item starts at one visit, so two visits give 3. The clock is set only after
// buildTree, so only lastVisited is compared with the fixed time.
TEST(BookmarkTree, VisitCountsAndStampsTheTime) {
    BookmarkTree tree;
    buildTree(tree, {"A"});
    tree.setClock([] { return kFixedTime; });
    const BookmarkRecord& record = *tree.firstItem()->record();
    tree.visit(tree.firstItem());
    tree.visit(tree.firstItem());
    EXPECT_EQ(record.visitCount, 3);
    EXPECT_EQ(fromSystemTime(record.lastVisited), kFixedTime);
}

// Pre-order: each parent comes before its children, and a whole subtree comes before the next
// sibling.
TEST(BookmarkTree, PreOrderWalk) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "    C", "  D", "E", "  F"});
    std::string order;
    tree.forEachItem([&order](BookmarkItem* item) { order += item->title().toStdString(); });
    EXPECT_EQ(order, "ABCDEF");
}

// Adding C under B announces parent B, rows 0-0, then itemsInserted, then itemChanged for B, which
// has just become a folder. Removing A announces the root, whose empty title gives the double
// space, then itemsRemoved, after which B sits at row 0.
TEST(BookmarkTree, StructuralChangesArriveAsPairsWithRows) {
    BookmarkTree tree;
    buildTree(tree, {"A", "B"});
    std::vector<std::string> events;
    QObject::connect(&tree, &BookmarkTree::itemsAboutToBeInserted, [&](BookmarkItem* parent, int first, int last) {
        events.push_back("insert " + parent->title().toStdString() + " " + std::to_string(first) + "-" +
                         std::to_string(last));
    });
    QObject::connect(&tree, &BookmarkTree::itemsInserted, [&] { events.push_back("inserted"); });
    QObject::connect(&tree, &BookmarkTree::itemsAboutToBeRemoved, [&](BookmarkItem* parent, int first, int last) {
        events.push_back("remove " + parent->title().toStdString() + " " + std::to_string(first) + "-" +
                         std::to_string(last));
    });
    QObject::connect(&tree, &BookmarkTree::itemsRemoved, [&] { events.push_back("removed"); });
    QObject::connect(&tree, &BookmarkTree::itemChanged,
                     [&](BookmarkItem* item) { events.push_back("changed " + item->title().toStdString()); });

    BookmarkItem* b = tree.root()->child(1);
    tree.createItem({QStringLiteral("C")}, b);
    tree.deleteItem(tree.root()->child(0));
    EXPECT_EQ(events, (std::vector<std::string>{"insert B 0-0", "inserted", "changed B", "remove  0-0", "removed"}));
    EXPECT_EQ(b->row(), 0);
}

// While a BulkChange exists, per-item signals stay silent and a single aboutToReset/resetDone pair
// goes out, even with a nested BulkChange, a clearAll and a setExpanded inside. Once the guards
// are gone, an insertion announces itself again.
TEST(BookmarkTree, BulkChangesAnnounceOneResetInsteadOfEveryItem) {
    BookmarkTree tree;
    std::vector<std::string> events;
    QObject::connect(&tree, &BookmarkTree::aboutToReset, [&] { events.push_back("reset"); });
    QObject::connect(&tree, &BookmarkTree::resetDone, [&] { events.push_back("done"); });
    QObject::connect(&tree, &BookmarkTree::itemsAboutToBeInserted, [&] { events.push_back("insert"); });
    QObject::connect(&tree, &BookmarkTree::itemChanged, [&] { events.push_back("changed"); });
    {
        // Both guards end at the closing brace, which is where "done" is sent.
        const BookmarkTree::BulkChange outer(tree);
        buildTree(tree, {"A", "  B"});
        tree.clearAll();
        const BookmarkTree::BulkChange inner(tree);
        buildTree(tree, {"C"});
        tree.setExpanded(tree.firstItem(), true);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"reset", "done"}));
    EXPECT_EQ(shape(tree), "C");
    buildTree(tree, {"D"});
    EXPECT_EQ(events.back(), "insert") << "per-item signals again afterwards";
}

// flatten writes records in pre-order with level as depth from 0, and copies expansion into
// expanded and marking into selected. Hot items get hot 1 and their hot-list position as hotIndex:
// D, added first, gets 0 and B gets 1, with hotCount 2.
TEST(Flatten, WritesLevelsStateAndHotMarksInPreOrder) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "    C", "D"});
    BookmarkItem* a = findByTitle(tree, QStringLiteral("A"));
    tree.setExpanded(a, true);
    tree.setMarked(findByTitle(tree, QStringLiteral("C")), true);
    tree.addToHotList(findByTitle(tree, QStringLiteral("D")));
    tree.addToHotList(findByTitle(tree, QStringLiteral("B")));

    const FlatTree flat = tree.flatten();
    ASSERT_EQ(flat.records.size(), 4u);
    EXPECT_EQ(flat.hotCount, 2u);
    struct Expected {
        const char* title;
        int level;
        int expanded;
        int selected;
        int hot;
        int hotIndex;
    };
    const Expected expected[] = {
        {"A", 0, 1, 0, 0, 0}, {"B", 1, 0, 0, 1, 1}, {"C", 2, 0, 1, 0, 0}, {"D", 0, 0, 0, 1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const BookmarkRecord& r = flat.records[i];
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(slotText(r.title), QString::fromLatin1(expected[i].title));
        EXPECT_EQ(r.level, expected[i].level);
        EXPECT_EQ(r.expanded, expected[i].expanded);
        EXPECT_EQ(r.selected, expected[i].selected);
        EXPECT_EQ(r.hot, expected[i].hot);
        // hotIndex is compared only for records in the hot list; for the rest its value is left
        // unchecked.
        if (r.hot) {
            EXPECT_EQ(r.hotIndex, expected[i].hotIndex);
        }
    }
}

// Each record's level is compared with the one before it. Any rise nests one level under the
// previous record, an equal level makes a sibling, and a fall climbs that many levels but stops at
// the top. A record more than 10000 levels below the one before fails the rebuild, and records
// placed before it stay: with 0, 10001, 0, A and B remain, but C fails.
TEST(Rebuild, ShapesFromLevels) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> levels;
        std::string shape;
        bool succeeds;
    };
    const Case cases[] = {
        {"siblings and children", {{0, "A"}, {1, "B"}, {1, "C"}, {0, "D"}}, "A(B,C),D", true},
        {"a jump of two levels goes one level deeper", {{0, "A"}, {2, "B"}, {2, "C"}, {0, "D"}}, "A(B,C),D", true},
        {"climbing past the top stays at the top", {{0, "A"}, {1, "B"}, {-3, "C"}}, "A(B),C", true},
        {"first record deeper than the top", {{3, "A"}, {3, "B"}}, "A,B", true},
        {"a climb of exactly 10000 levels", {{0, "A"}, {10000, "B"}, {0, "C"}}, "A(B),C", true},
        {"a climb of more than 10000 levels fails", {{0, "A"}, {10001, "B"}, {0, "C"}}, "A(B)", false},
        {"a hugely negative level fails", {{0, "A"}, {-2000000000, "B"}}, "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookmarkTree tree;
        EXPECT_EQ(tree.rebuild(recordsWithLevels(c.levels), 0), c.succeeds);
        EXPECT_EQ(shape(tree), c.shape);
    }
}

// Levels 0 to 10049 each go one deeper than the last. Items down to depth 9999 are placed, 10000
// in all, and the next one fails the rebuild instead of nesting further.
TEST(Rebuild, NestingDeeperThanTenThousandFailsInsteadOfExhaustingTheStack) {
    std::vector<std::pair<int, std::string>> levels;
    levels.reserve(10050);
    for (int level = 0; level < 10050; ++level) {
        levels.emplace_back(level, "x");
    }
    BookmarkTree tree;
    EXPECT_FALSE(tree.rebuild(recordsWithLevels(levels), 0));
    EXPECT_EQ(tree.itemCount(), 10000);
}

// rebuild maps expanded to expansion and selected to marking, and the last selected record in
// pre-order, C, becomes current. Hot slots come from hotIndex values below the stored count of 2,
// giving D at 0 and B at 1. Reserved bytes pass through unchanged to the next flatten.
TEST(Rebuild, RestoresExpansionSelectionHotListAndKeepsReservedBytes) {
    auto records = recordsWithLevels({{0, "A"}, {1, "B"}, {1, "C"}, {0, "D"}});
    records[0].expanded = 1;
    records[1].selected = 1;
    records[2].selected = 1;
    records[3].reserved104[5] = 0x77;
    records[3].reserved4[0] = 0x11;
    records[1].hot = 1;
    records[1].hotIndex = 1;
    records[3].hot = 1;
    records[3].hotIndex = 0;
    records[2].hot = 1;
    records[2].hotIndex = 2; // not below the stored hot count of 2: ignored

    BookmarkTree tree;
    ASSERT_TRUE(tree.rebuild(records, 2));
    BookmarkItem* a = findByTitle(tree, QStringLiteral("A"));
    BookmarkItem* c = findByTitle(tree, QStringLiteral("C"));
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(findByTitle(tree, QStringLiteral("D"))->isExpanded());
    EXPECT_TRUE(findByTitle(tree, QStringLiteral("B"))->isMarked());
    EXPECT_TRUE(c->isMarked());
    EXPECT_EQ(tree.currentItem(), c) << "the last selected record becomes the caret";
    ASSERT_EQ(tree.hotList().count(), 2);
    EXPECT_EQ(slotText(tree.hotRecord(0)->title), QStringLiteral("D"));
    // rowText puts three spaces before B's title; B is at level 1.
    EXPECT_EQ(HotList::rowText(*tree.hotRecord(1)), QStringLiteral("   B"));

    const FlatTree again = tree.flatten();
    EXPECT_EQ(again.records[3].reserved104[5], 0x77);
    EXPECT_EQ(again.records[3].reserved4[0], 0x11);
    // Rebuild placed children under A, so A shows the folder image.
    EXPECT_EQ(a->image(), kFolderImage);
}

// A file claiming billions of hot rows gets a table no larger than its records.
TEST(Rebuild, HotSlotsAreBoundedByTheRecords) {
    auto records = recordsWithLevels({{0, "A"}, {0, "B"}, {0, "C"}});
    for (int i = 0; i < 3; ++i) {
        records[static_cast<std::size_t>(i)].hot = 1;
        records[static_cast<std::size_t>(i)].hotIndex = 2 - i;
    }
    records[0].hotIndex = -1;
    BookmarkTree tree;
    // The stored count claims four billion slots, but there are only three records. A's index of
    // -1 is skipped, so the list holds two entries: C at 0 and B at 1.
    ASSERT_TRUE(tree.rebuild(records, 4000000000u));
    ASSERT_EQ(tree.hotList().count(), 2);
    EXPECT_EQ(slotText(tree.hotRecord(0)->title), QStringLiteral("C"));
    EXPECT_EQ(slotText(tree.hotRecord(1)->title), QStringLiteral("B"));
}

// rebuild adds the new records after what the tree already holds: New becomes a top-level sibling
// after Old, giving four items.
TEST(Rebuild, KeepsWhatTheTreeAlreadyHolds) {
    BookmarkTree tree;
    buildTree(tree, {"Old", "  Child"});
    ASSERT_TRUE(tree.rebuild(recordsWithLevels({{0, "New"}, {1, "Inner"}}), 0));
    EXPECT_EQ(shape(tree), "Old(Child),New(Inner)");
    EXPECT_EQ(tree.itemCount(), 4);
}

// An empty tree counts as empty either way. addSampleLink adds one hot item carrying the sample
// address's fingerprint. With true as the second argument, a tree holding only the sample still
// counts as empty; with false it does not, and any further item makes it non-empty either way.
TEST(SampleLink, ChineseInterfaceCountsTheSampleAloneAsEmpty) {
    BookmarkTree tree;
    EXPECT_TRUE(countsAsEmpty(tree, false));
    addSampleLink(tree);
    ASSERT_EQ(tree.itemCount(), 1);
    const BookmarkRecord& sample = *tree.firstItem()->record();
    EXPECT_EQ(slotText(sample.title), QStringLiteral(u"精品网站导航及点评"));
    EXPECT_EQ(sample.hot, 1);
    EXPECT_EQ(sample.fingerprint, computeFingerprint(sampleLinkAddress()));
    ASSERT_EQ(tree.hotList().count(), 1);
    EXPECT_EQ(tree.hotRecord(0), &sample);

    EXPECT_TRUE(countsAsEmpty(tree, true));
    EXPECT_FALSE(countsAsEmpty(tree, false));
    buildTree(tree, {"More"});
    EXPECT_FALSE(countsAsEmpty(tree, true));
}

} // namespace
