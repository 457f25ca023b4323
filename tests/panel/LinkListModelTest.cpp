/*
 * Tests the two list models that feed the panel's link lists. HotListModel shows the bookmarks a
 * BookmarkDocument marks hot, and LastVisitModel shows the entries of a LastVisitList. Each
 * fixture declares a QAbstractItemModelTester after its model, in Fatal mode, so every row change
 * is checked against Qt's model rules while the test runs. The hot-list tests change the document
 * through setHot, moves, edits and deletions, then read the rows back as a string of titles. The
 * last-visit tests change the list directly and read images, texts and tooltips per row.
 */
#include "panel/HotListModel.h"
#include "panel/LastVisitModel.h"
#include "panel/PanelTestSupport.h"
#include "store/Fingerprint.h"
#include "store/LastVisitList.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <QAbstractItemModelTester>

#include <string>
#include <vector>

using namespace mv;
using mv::test::buildTree;

namespace {

// Builds the tree "A" to "F" plus "Folder" holding "G"; the tests treat G as Folder's only child,
// since deleting Folder drops G and Folder's tooltip counts one item.
class HotListModelTest : public test::PanelTest {
protected:
    HotListModelTest() {
        buildTree(mv::test::mutableTree(document), {"A", "B", "C", "D", "E", "F", "Folder", "  G"});
        // Cleared so each test starts from an unmodified document, whatever building the tree did
        // to the flag.
        document.setModified(false);
    }

    // Walks every item and keeps the last one whose title matches, so it returns nullptr when no
    // title matches.
    store::BookmarkItem* item(const std::string& title) {
        store::BookmarkItem* found = nullptr;
        document.tree().forEachItem([&](store::BookmarkItem* each) {
            if (each->title().toStdString() == title) {
                found = each;
            }
        });
        return found;
    }

    // Each character is taken as a one-letter title, so "CDE" gives the items C, D and E in that
    // order; longer titles cannot be named this way.
    std::vector<store::BookmarkItem*> items(const std::string& titles) {
        std::vector<store::BookmarkItem*> list;
        for (const char title : titles) {
            list.push_back(item(std::string(1, title)));
        }
        return list;
    }

    // The hot list's titles, top row first.
    std::string hotOrder() const {
        // Titles are joined with no separator, so a renamed "A2" shows as two characters, as in
        // "CA2".
        std::string titles;
        for (int row = 0; row < model.rowCount(); ++row) {
            titles += model.itemAt(row)->title().toStdString();
        }
        return titles;
    }

    // Declared after the base's members, so the document, context and icons it binds to already
    // exist when it is built.
    panel::HotListModel model{document, *context, *icons};
    // Must follow the model: members are built in declaration order and destroyed in reverse, so
    // the tester never outlives the model it watches.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Traces the first case: with "AB" hot and capacity 4 there is room for two, so C then D are added
// and D ends on top, giving "DCAB" and 2 added.
TEST_F(HotListModelTest, MarkingHotStopsAtTheCapacityAndSkipsRowsAlreadyThere) {
    struct MarkCase {
        std::string before; // already hot, top row first
        int capacity;
        std::string marked; // in display order
        int added;
        std::string after;
    };
    // In the second case A is already hot, so it is skipped without using room and C and D still
    // fit; "ABCD" at capacity 4 and capacity 0 both add nothing.
    const std::vector<MarkCase> cases{
        {"AB", 4, "CDEFG", 2, "DCAB"}, // room for two: the first two go, the later one on top
        {"AB", 4, "ACD", 2, "DCAB"},   // a row already there neither counts nor moves
        {"", 20, "ABC", 3, "CBA"},     {"ABCD", 4, "E", 0, "ABCD"}, {"", 0, "A", 0, ""},
    };
    for (const MarkCase& c : cases) {
        // Empties the list between cases by deleting rows, which also clears each hot mark (see
        // the next test), so "before" starts from nothing hot.
        while (model.rowCount() > 0) {
            model.deleteRow(0);
        }
        for (char title : c.before) {
            document.setHot(item(std::string(1, title)), true);
        }
        // The capacity is read from the settings when markHot runs, so changing it per case takes
        // effect at once.
        context->set().hotItemCount = static_cast<std::uint32_t>(c.capacity);
        EXPECT_EQ(model.markHot(items(c.marked)), c.added) << c.before << " + " << c.marked;
        EXPECT_EQ(hotOrder(), c.after) << c.before << " + " << c.marked;
        // Every row left in the list must still carry the hot mark on its record.
        for (const char title : c.after) {
            EXPECT_EQ(item(std::string(1, title))->record()->hot, 1) << title;
        }
    }
}

TEST_F(HotListModelTest, DeletingARowClearsTheHotMarkAndKeepsTheBookmark) {
    document.setHot(item("A"), true);
    document.setHot(item("B"), true);
    // Deleting row 0 drops A from the list but keeps A in the tree with its mark cleared; an
    // out-of-range row returns false.
    ASSERT_TRUE(model.deleteRow(0));
    EXPECT_EQ(hotOrder(), "B");
    ASSERT_NE(item("A"), nullptr);
    EXPECT_EQ(item("A")->record()->hot, 0);
    EXPECT_FALSE(model.deleteRow(5));
}

TEST_F(HotListModelTest, AMoveIsOneCommandThatRevertsAndKeepsTheHotMarks) {
    for (const char title : std::string("ABC")) {
        document.setHot(item(std::string(1, title)), true);
    }
    std::vector<std::shared_ptr<store::DocumentCommand>> done;
    // Collects each command the document performs, to check that a move is recorded as exactly
    // one.
    QObject::connect(&document, &store::BookmarkDocument::performed,
                     [&done](const std::shared_ptr<store::DocumentCommand>& command) { done.push_back(command); });
    // Moving row 0 to row 2 takes A from the top to the bottom: "ABC" becomes "BCA".
    ASSERT_TRUE(model.moveRowTo(0, 2));
    EXPECT_EQ(hotOrder(), "BCA");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(item("A")->record()->hot, 1);
    document.revert(*done.front());
    EXPECT_EQ(hotOrder(), "ABC");
    // Moving a row onto itself, or to row 3 when only rows 0 to 2 exist, is refused.
    EXPECT_FALSE(model.moveRowTo(1, 1));
    EXPECT_FALSE(model.moveRowTo(1, 3));
}

TEST_F(HotListModelTest, ARowEditedFromTheListShowsItsAddressUntilRefreshed) {
    document.setHot(item("A"), true);
    document.setHot(item("Folder"), true);
    // Rows show the title after three spaces; a row edited from the list also shows "   <address>"
    // after it.
    const QString plain = QStringLiteral("   A");
    const QString withAddress = plain + QStringLiteral("   <") + test::addressFor("A") + QLatin1Char('>');
    EXPECT_EQ(model.data(model.index(0)).toString(), plain);
    EXPECT_FALSE(model.editRow(0)) << "without the view's sheet nothing is edited";

    bool confirm = false;
    // The hooks are a visit hook and an edit hook; here only the edit hook is set, and its result
    // says whether the edit was confirmed.
    model.setHooks({{}, [&confirm](store::BookmarkItem*) { return confirm; }});
    EXPECT_FALSE(model.editRow(0));
    EXPECT_EQ(model.data(model.index(0)).toString(), plain) << "Cancel";
    confirm = true;
    EXPECT_TRUE(model.editRow(0));
    EXPECT_EQ(model.data(model.index(0)).toString(), withAddress);
    // Moves A below Folder, so row 0 is Folder and row 1 is A for the checks that follow.
    ASSERT_TRUE(model.moveRowTo(0, 1));
    EXPECT_EQ(model.data(model.index(1)).toString(), withAddress) << "a moved row keeps its look";
    // Refreshing A's row drops the address suffix again.
    model.refreshRow(item("A"));
    EXPECT_EQ(model.data(model.index(1)).toString(), plain);

    // A folder row gets the folder image, and a link with no browser image gets the default
    // browser's.
    EXPECT_EQ(model.data(model.index(0), panel::LinkListModel::ImageRole).toInt(), store::kFolderImage);
    EXPECT_EQ(model.data(model.index(1), panel::LinkListModel::ImageRole).toInt(), store::kDefaultBrowserImage);
}

TEST_F(HotListModelTest, RowsFollowTheTreeAndItsCommands) {
    document.setHot(item("A"), true);
    document.setHot(item("G"), true);
    // The third argument puts C at row 0, ahead of rows already there, giving "CAG".
    document.setHot(item("C"), true, 0);
    EXPECT_EQ(hotOrder(), "CAG");
    document.renameItem(item("A"), QStringLiteral("A2"));
    EXPECT_EQ(model.data(model.index(1)).toString(), QStringLiteral("   A2"));
    // Deleting Folder also removes its child G from the list, so only C and the renamed A remain.
    document.deleteItems({item("Folder")});
    EXPECT_EQ(hotOrder(), "CA2");
    mv::test::mutableTree(document).clearAll();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(HotListModelTest, VisitsGoToTheViewsHook) {
    document.setHot(item("B"), true);
    std::vector<store::BookmarkItem*> visited;
    // With no visit hook set, visiting does nothing. Row 1 does not exist, so the later visit of
    // it reaches no hook either.
    model.visitRow(0); // no hook: nothing
    model.setHooks({[&visited](store::BookmarkItem* visitedItem) { visited.push_back(visitedItem); }, {}});
    model.visitRow(0);
    model.visitRow(1);
    EXPECT_EQ(visited, std::vector<store::BookmarkItem*>{item("B")});
}

class LastVisitModelTest : public test::PanelTest {
protected:
    // Builds an entry whose address is derived from the title and whose fingerprint is computed
    // from that address; its display text is the title after three spaces.
    static store::LastVisitEntry entry(const QString& title, std::uint16_t browser, std::uint16_t variant = 0) {
        const QString address = QStringLiteral("https://example.test/") + title;
        return {store::computeFingerprint(address), browser, variant, address, QStringLiteral("   ") + title};
    }

    store::LastVisitList list;
    // Takes the context's browsers, so an entry's image follows which browsers this fixture sees
    // installed.
    panel::LastVisitModel model{list, context->browsers(), *icons};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(LastVisitModelTest, FollowsTheListAndShowsEachEntrysBrowser) {
    list.append(entry(QStringLiteral("Firefox"), 12));
    list.append(entry(QStringLiteral("Default"), store::kDefaultBrowser));
    list.append(entry(QStringLiteral("Chrome"), 14)); // not installed here
    list.append(entry(QStringLiteral("Gone"), 100, 3));
    list.append(entry(QStringLiteral("Hostile"), 0x10C));
    // Only the entry with browser 12 gets image 3. The default browser, a browser not installed,
    // an unknown id with a variant, and an id out of every known range all fall back to the
    // default browser image.
    const std::vector<int> images{3, store::kDefaultBrowserImage, store::kDefaultBrowserImage,
                                  store::kDefaultBrowserImage, store::kDefaultBrowserImage};
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.data(model.index(row), panel::LinkListModel::ImageRole).toInt(), images[row]) << row;
    }
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("   Firefox"));
    // The tooltip is the title without its leading spaces, a newline, then the address.
    EXPECT_EQ(model.data(model.index(0), Qt::ToolTipRole).toString(),
              QStringLiteral("Firefox\nhttps://example.test/Firefox"));

    // The rest of this test assumes that re-adding the Chrome address moves it to the top rather
    // than duplicating it. The list is then Chrome, Firefox, Default, Gone, Hostile; adding New
    // with a limit of 5 drops Hostile, so row 4 is Gone.
    list.addToTop(entry(QStringLiteral("Chrome"), 14), 10);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("   Chrome"));
    list.addToTop(entry(QStringLiteral("New"), 10), 5);
    EXPECT_EQ(model.rowCount(), 5);
    ASSERT_TRUE(model.moveRowTo(4, 1));
    EXPECT_EQ(model.data(model.index(1)).toString(), QStringLiteral("   Gone"));
    EXPECT_TRUE(model.deleteRow(1));
    EXPECT_FALSE(model.deleteRow(9));
    // Rows of this model are not bookmarks, so there is no sheet to open and editRow returns
    // false.
    EXPECT_FALSE(model.editRow(0)) << "last-visited rows are not bookmarks";
    list.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(LastVisitModelTest, AVisitOpensTheEntryAndChangesNothing) {
    list.append(entry(QStringLiteral("A"), 12));
    list.append(entry(QStringLiteral("B"), 10));
    std::vector<QString> opened;
    // The opener gets the whole entry; the test records its address.
    model.setOpener([&opened](const store::LastVisitEntry& visited) { opened.push_back(visited.address); });
    model.visitRow(1);
    // Row 2 does not exist, so only B is opened.
    model.visitRow(2);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.test/B")});
    // Visiting leaves the entry's display text as it was.
    EXPECT_EQ(list.entry(0).text, QStringLiteral("   A"));
}

// A hot row's tooltip is its bookmark's, as in the tree; the login name and password appear only
// while the option says so, and the option is read when the tooltip is asked for.
TEST_F(HotListModelTest, HotRowTooltipsShowTheSecretOnlyWhileTheOptionIsOn) {
    store::BookmarkItem* link = item("A");
    store::RecordEdit edit = store::RecordEdit::of(*link->record());
    edit.loginName = QStringLiteral("LLL");
    edit.password = QStringLiteral("PPP");
    // A 60-character title, long enough for the tooltip to cut it; the expected text keeps 27
    // characters followed by "...".
    edit.title = QString(60, QLatin1Char('T'));
    document.editRecord(link, edit);
    document.setHot(link, true);
    document.setHot(item("Folder"), true);

    // The option is read each time a tooltip is asked for, so switching it between two data calls
    // changes the result with no refresh.
    context->set().tooltipShowsLogin = 0;
    const QString hidden = model.data(model.index(0), Qt::ToolTipRole).toString();
    EXPECT_TRUE(hidden.startsWith(QString(27, QLatin1Char('T')) + QStringLiteral("...\n")));
    EXPECT_FALSE(hidden.contains(QStringLiteral("LLL")));
    EXPECT_FALSE(hidden.contains(QStringLiteral("PPP")));
    context->set().tooltipShowsLogin = 1;
    EXPECT_TRUE(model.data(model.index(0), Qt::ToolTipRole).toString().endsWith(QStringLiteral("\n\nLLL\nPPP")));
    // A folder's tooltip gives its name and the count of items it holds, here G alone.
    EXPECT_EQ(model.data(model.index(1), Qt::ToolTipRole).toString(),
              QStringLiteral("Folder\n\n") + context->text(foundation::Text::TreeTipItemsCount) + QStringLiteral(" 1"));
}

} // namespace
