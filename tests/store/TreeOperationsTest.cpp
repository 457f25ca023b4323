/*
 * Tests the tree searches and clean-up in store/TreeOperations against small hand-built trees. It
 * covers duplicate detection by address, removal of empty bookmarks together with the folders they
 * leave empty, a stepwise search that wraps to the top, and a full search checked against Qt's own
 * case-insensitive matching. Each test adds items with add in the order given, then compares
 * titles, item pointers or the shape string of the resulting tree.
 */
#include "store/TreeOperations.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::store;
using mv::test::shape;

namespace {

// Adds one item under parent, or under the root when parent is null, with the fingerprint computed
// from the address. The record's fourth field is 0 for an empty address and -1 otherwise.
BookmarkItem* add(BookmarkTree& tree, const QString& title, const QString& address, BookmarkItem* parent = nullptr) {
    return tree.createItem({title, computeFingerprint(address), address, address.isEmpty() ? 0 : -1},
                           parent ? parent : tree.root());
}

// Keeps the records' order, so a result compares as a plain list of titles.
std::vector<QString> titles(const std::vector<const BookmarkRecord*>& records) {
    std::vector<QString> out;
    out.reserve(records.size());
    for (const BookmarkRecord* record : records) {
        out.push_back(slotText(record->title));
    }
    return out;
}

// Tree order is A1, B1, B2, A2, A3, a-case, E1, E2. The a.test group is listed first because A1
// appears before B1, so the result is A2, A3, then B2. The upper-case host is not counted with
// a.test, and the two empty addresses are never reported.
TEST(FindDuplicates, LaterRecordsOfAnAddressInFirstAppearanceOrder) {
    BookmarkTree tree;
    add(tree, QStringLiteral("A1"), QStringLiteral("https://a.test/"));
    add(tree, QStringLiteral("B1"), QStringLiteral("https://b.test/"));
    add(tree, QStringLiteral("B2"), QStringLiteral("https://b.test/"));
    add(tree, QStringLiteral("A2"), QStringLiteral("https://a.test/"));
    add(tree, QStringLiteral("A3"), QStringLiteral("https://a.test/"));
    add(tree, QStringLiteral("a-case"), QStringLiteral("https://A.test/"));
    add(tree, QStringLiteral("E1"), QString());
    add(tree, QStringLiteral("E2"), QString());
    EXPECT_EQ(titles(findDuplicates(tree)),
              (std::vector<QString>{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B2")}));
}

// Found by a search over "https://example.test/N": two addresses whose 32-bit fingerprints collide.
TEST(FindDuplicates, AddressesThatOnlyShareAFingerprintAreNotDuplicates) {
    const QString first = QStringLiteral("https://example.test/57076");
    const QString second = QStringLiteral("https://example.test/117638");
    // Guards the premise: without the collision the test would check nothing.
    ASSERT_EQ(computeFingerprint(first), computeFingerprint(second));
    BookmarkTree tree;
    add(tree, QStringLiteral("first"), first);
    add(tree, QStringLiteral("second"), second);
    add(tree, QStringLiteral("first again"), first);
    add(tree, QStringLiteral("second again"), second);
    // Each later copy is reported once, against its own address, even though all four records
    // share one fingerprint.
    EXPECT_EQ(titles(findDuplicates(tree)),
              (std::vector<QString>{QStringLiteral("first again"), QStringLiteral("second again")}));
}

TEST(ClearEmptyBookmarks, RemovesEmptyItemsAndTheFoldersTheyEmpty) {
    BookmarkDocument document;
    BookmarkTree& tree = mv::test::mutableTree(document);
    BookmarkItem* onlyEmpty = add(tree, QStringLiteral("OnlyEmpty"), QString());
    add(tree, QStringLiteral("e1"), QString(), onlyEmpty);
    BookmarkItem* mixed = add(tree, QStringLiteral("Mixed"), QString());
    add(tree, QStringLiteral("e2"), QString(), mixed);
    add(tree, QStringLiteral("real"), QStringLiteral("https://r.test/"), mixed);
    BookmarkItem* outer = add(tree, QStringLiteral("Outer"), QString());
    BookmarkItem* inner = add(tree, QStringLiteral("Inner"), QString(), outer);
    add(tree, QStringLiteral("e3"), QString(), inner);
    BookmarkItem* site = add(tree, QStringLiteral("Site with address"), QStringLiteral("https://s.test/"));
    add(tree, QStringLiteral("e4"), QString(), site);
    add(tree, QStringLiteral("Keep"), QStringLiteral("https://k.test/"));

    // Seven items go: OnlyEmpty with e1, then e2, then Outer with Inner and e3, then e4. Mixed
    // survives despite its empty address because it still holds real.
    EXPECT_EQ(clearEmptyBookmarks(document), 7);
    // Site with address stays because it has an address, but it loses its only child and so prints
    // without parentheses.
    EXPECT_EQ(shape(tree), "Mixed(real),Site with address,Keep");
    EXPECT_EQ(tree.itemCount(), 4);
    EXPECT_TRUE(document.isModified());
}

TEST(FindNext, PreOrderFromTheFocusedItemWrappingToTheTop) {
    BookmarkTree tree;
    BookmarkItem* news = add(tree, QStringLiteral("News"), QString());
    BookmarkItem* daily = add(tree, QStringLiteral("Daily NEWS"), QStringLiteral("https://daily.test/"), news);
    BookmarkItem* other = add(tree, QStringLiteral("Other"), QStringLiteral("https://news.test/"));
    add(tree, QStringLiteral("Unrelated"), QStringLiteral("https://x.test/"));

    // Pre-order is News, Daily NEWS, Other, Unrelated. With no focus the search starts at the top,
    // and the match ignores case.
    EXPECT_EQ(findNext(tree, QStringLiteral("news"), nullptr), news);
    EXPECT_EQ(findNext(tree, QStringLiteral("news"), news), daily);
    EXPECT_EQ(findNext(tree, QStringLiteral("news"), daily), other) << "the address matches too";
    // Unrelated does not match, so the search passes the end and starts again at News.
    EXPECT_EQ(findNext(tree, QStringLiteral("news"), other), news) << "wraps to the top";
    EXPECT_EQ(findNext(tree, QStringLiteral("nothing"), nullptr), nullptr);
    // An empty search text finds nothing; it does not match every item.
    EXPECT_EQ(findNext(tree, QString(), nullptr), nullptr);
}

// findAll answers exactly what Qt's case-insensitive contains answers, on ASCII and other texts:
// some letters outside ASCII fold to ASCII ones (the Kelvin sign, the long s).
TEST(FindAll, MatchesQtCaseFoldingOnEveryText) {
    BookmarkTree tree;
    const QString titles[] = {QStringLiteral("Plain NEWS page"),
                              QStringLiteral(u"\u212Aelvin scale"),
                              QStringLiteral(u"Ma\u017Fs and more"),
                              QStringLiteral(u"Stra\u00DFe und Weg"),
                              QStringLiteral(u"\u4E66\u7B7E News"),
                              QStringLiteral("no match at all"),
                              QStringLiteral(u"\u00C9T\u00C9 \u00E9t\u00E9"),
                              QString(255, QLatin1Char('k'))};
    for (const QString& title : titles) {
        // Each address takes the first eight characters of its title, so letters outside ASCII
        // appear in addresses as well.
        add(tree, title, QStringLiteral("https://site.test/") + title.left(8));
    }
    add(tree, QStringLiteral("folder without address"), QString());
    const QString searches[] = {QStringLiteral("news"),      QStringLiteral("KELVIN"), QStringLiteral("kelvin"),
                                QStringLiteral("ss"),        QStringLiteral("MASS"),   QStringLiteral(u"\u00E9t\u00E9"),
                                QStringLiteral("SITE.TEST"), QStringLiteral("kkk"),    QStringLiteral("address")};
    for (const QString& text : searches) {
        SCOPED_TRACE(text.toStdString());
        std::vector<BookmarkItem*> expected;
        // The expected list walks the tree in pre-order and tests the title. It tests the address
        // only when the fingerprint is not kNoFingerprint.
        for (BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
            const BookmarkRecord& record = *item->record();
            if (slotText(record.title).contains(text, Qt::CaseInsensitive) ||
                (record.fingerprint != kNoFingerprint &&
                 slotText(record.address).contains(text, Qt::CaseInsensitive))) {
                expected.push_back(item);
            }
        }
        EXPECT_EQ(findAll(tree, text), expected);
    }
    // These pin the counts at one, so findAll and the loop above cannot agree merely by both
    // finding nothing.
    EXPECT_EQ(findAll(tree, QStringLiteral("kelvin")).size(), 1u);
    EXPECT_EQ(findAll(tree, QStringLiteral("MASS")).size(), 1u);
}

} // namespace
