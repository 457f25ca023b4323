/*
 * Tests the bookmark panel in three parts: the layout arithmetic for a client size, which commands
 * each tab enables, and a whole form view. The view is built over a test document with a search
 * box and a recorder for message boxes. The fixture owns the view through a unique pointer and
 * runs initialUpdate before each test. Tests then build a tree, drive the view through search,
 * execute and its lists, and check the document's current item, its modified flag, the shown lists
 * and the recorded messages. Several tests build a second view from the same context to check what
 * the first one stored.
 */
#include "exchange/PageIntake.h"
#include "foundation/LocalisedText.h"
#include "options/FontSetting.h"
#include "panel/CDragAndDropListBox.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/CMultiTree.h"
#include "panel/HotListModel.h"
#include "panel/PanelLayout.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeCommandIds.h"
#include "panel/TreeCommandState.h"
#include "store/LastVisitList.h"
#include "store/SampleLink.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using namespace mv;
using foundation::PanelTab;
using panel::CommandAvailability;
using panel::PanelState;
namespace command = panel::command;

namespace {

// Up to a width of 300 no caption is placed. From 301 its rectangle starts at x 300 and widens
// with the client, until at 401 it moves to x 290 with width 108. The lists always take the full
// width and the height minus 23, and the tabs keep a fixed 290-by-24 rectangle 21 pixels above the
// bottom.
TEST(PanelLayout, ControlsFollowTheClientSize) {
    struct Case {
        QSize client;
        QRect caption;
    };
    const std::vector<Case> cases{
        {{253, 400}, {}},
        {{300, 400}, {}},
        {{301, 400}, {300, 382, 48, 14}},
        {{400, 400}, {300, 382, 147, 14}},
        {{401, 400}, {290, 382, 108, 14}},
    };
    for (const Case& c : cases) {
        const panel::PanelLayout layout = panel::PanelLayout::forClientSize(c.client);
        EXPECT_EQ(layout.caption, c.caption) << c.client.width();
        EXPECT_EQ(layout.lists, QRect(0, 0, c.client.width(), c.client.height() - 23));
        EXPECT_EQ(layout.tabs, QRect(0, c.client.height() - 21, 290, 24));
    }
}

TEST(CommandEnabling, EachTabEnablesItsOwnCommands) {
    // The flags say the tree has focus and can move the item up and left, but not down or right.
    // That is why "tree up" and "tree left" are enabled and "tree down" and "tree right" are not.
    PanelState tree{
        PanelTab::AllItems, panel::kHasFocus | panel::kCanMoveUp | panel::kCanMoveLeft, 2, 0, 3, 1, 3, true};
    // The copies differ only in tab or in one row. The case names place the hot row at 0,
    // hotLastRow's at 2 (the end) and the last row at 1; lastNoRow has no last row, -1.
    PanelState hot = tree;
    hot.tab = PanelTab::HotItems;
    PanelState last = tree;
    last.tab = PanelTab::LastItems;
    PanelState lastNoRow = last;
    lastNoRow.lastRow = -1;
    PanelState hotLastRow = hot;
    hotLastRow.hotRow = 2;

    struct Case {
        const char* name;
        const PanelState& state;
        int command;
        bool enabled;
    };
    // Case holds a reference to a state declared above, which lives until the end of the test.
    const std::vector<Case> cases{
        {"tree new", tree, command::kNewItem, true},
        {"hot new", hot, command::kNewItem, false},
        {"last expand", last, command::kExpandAll, false},
        {"tree hot", tree, command::kHot, true},
        {"hot hot", hot, command::kHot, false},
        {"tree edit", tree, command::kEdit, true},
        {"hot edit", hot, command::kEdit, true},
        {"last edit", last, command::kEdit, false},
        {"last delete", last, command::kDelete, true},
        {"last delete none", lastNoRow, command::kDelete, false},
        {"tree up", tree, command::kMoveUp, true},
        {"tree down", tree, command::kMoveDown, false},
        {"hot up at 0", hot, command::kMoveUp, false},
        {"hot down at 0", hot, command::kMoveDown, true},
        {"hot down at end", hotLastRow, command::kMoveDown, false},
        {"hot up at end", hotLastRow, command::kMoveUp, true},
        {"last up at 1", last, command::kMoveUp, true},
        {"tree left", tree, command::kMoveLeft, true},
        {"tree right", tree, command::kMoveRight, false},
        {"hot left", hot, command::kMoveLeft, false},
        {"reload", last, command::kReload, true},
    };
    // The panel must handle every listed command, whether or not the command is enabled.
    for (const Case& c : cases) {
        const CommandAvailability state = panel::panelCommandAvailability(c.command, c.state);
        EXPECT_TRUE(state.handled) << c.name;
        EXPECT_EQ(state.enabled, c.enabled) << c.name;
    }
    // View commands report a checked state for the tab shown; kFileNew is not a panel command, so
    // handled is false.
    EXPECT_TRUE(panel::panelCommandAvailability(command::kHotItemsView, hot).checked);
    EXPECT_FALSE(panel::panelCommandAvailability(command::kAllItemsView, hot).checked);
    EXPECT_FALSE(panel::panelCommandAvailability(command::kFileNew, tree).handled);
}

class FormViewTest : public test::PanelTest {
protected:
    FormViewTest() {
        // The view refers to messages and searchBox, which are built before it, and is sized to
        // 253 pixels, a width at which the layout places no caption.
        view = std::make_unique<panel::CMarkvaultFormView>(document, *context, *icons, messages);
        view->setSearchBox(&searchBox);
        view->resize(253, 400);
        view->initialUpdate();
    }

    // Walks the whole tree and keeps the last item whose title matches, or null if none does; the
    // tests use distinct titles.
    store::BookmarkItem* item(const char* title) const {
        store::BookmarkItem* found = nullptr;
        document.tree().forEachItem([&](store::BookmarkItem* candidate) {
            if (candidate->title() == QString::fromUtf8(title)) {
                found = candidate;
            }
        });
        return found;
    }

    void searchFor(const char* text, bool moveFocus = false) {
        searchBox.setText(QString::fromUtf8(text));
        view->search(moveFocus);
    }

    // The tree's current item shows where a search or a selection moved; an empty string means
    // there is none.
    QString focused() const {
        const store::BookmarkItem* current = document.tree().currentItem();
        return current != nullptr ? current->title() : QString();
    }

    test::RecordingMessages messages;
    QLineEdit searchBox;
    std::unique_ptr<panel::CMarkvaultFormView> view;
};

TEST_F(FormViewTest, SearchFindsTitlesAndAddressesAndWraps) {
    // Two leading spaces make Beta a child of Alpha, so the search walks nested items too.
    test::buildTree(mv::test::mutableTree(document), {"Alpha", "  Beta", "Gamma", "Delta"});
    searchFor("example.test/Gamma"); // only in the address
    EXPECT_EQ(focused(), QStringLiteral("Gamma"));
    // From Gamma, the next title containing "a" is Delta; a second search finds nothing further
    // down and wraps to Alpha.
    searchFor("a");
    EXPECT_EQ(focused(), QStringLiteral("Delta"));
    searchFor("a"); // past the last match: from the top again
    EXPECT_EQ(focused(), QStringLiteral("Alpha"));
    // Matching ignores case, so "BET" finds the same Beta as "bet".
    searchFor("bet");
    searchFor("BET"); // one match keeps being found
    EXPECT_EQ(focused(), QStringLiteral("Beta"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view->currentTab(), PanelTab::AllItems);
}

TEST_F(FormViewTest, SearchWithoutMatchOrWithThePromptTextDoesNotMove) {
    test::buildTree(mv::test::mutableTree(document), {"Alpha", "Gamma"});
    searchFor("Gamma");
    // A failed search shows one message with the no-match text and leaves the current item on
    // Gamma.
    searchFor("nothing like it");
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, context->text(foundation::Text::MessageNoMatch));
    EXPECT_EQ(focused(), QStringLiteral("Gamma"));

    searchFor("search BOOKMARKS (f3 or click the button)");
    searchFor("");
    EXPECT_EQ(messages.shown.size(), 1U) << "the prompt text and an empty box are not searched";
    EXPECT_EQ(focused(), QStringLiteral("Gamma"));
}

TEST_F(FormViewTest, SearchFromF3FocusesTheTreeAndEnterKeepsTheBox) {
    // Focus checks need a real active window, so the view and the search box are put in one and
    // the test waits for it to become active.
    QWidget window;
    view->setParent(&window);
    searchBox.setParent(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::buildTree(mv::test::mutableTree(document), {"Alpha", "Gamma"});

    searchBox.setFocus();
    searchFor("gam", false);
    // With moveFocus false the search box keeps focus; with true the tree takes focus and the
    // match becomes current.
    EXPECT_TRUE(searchBox.hasFocus());
    searchFor("alp", true);
    EXPECT_TRUE(view->tree().hasFocus());
    EXPECT_EQ(focused(), QStringLiteral("Alpha"));
    // The window is a local and, as a Qt parent, deletes its children when destroyed. Detaching
    // them first leaves the view owned by its unique pointer and the box by the fixture.
    view->setParent(nullptr);
    searchBox.setParent(nullptr);
}

TEST_F(FormViewTest, HotTakesItemsOnlyUpToTheListsCapacity) {
    // With room for four hot rows and A and B already hot, only two of the five marked items fit,
    // so markHot returns 2.
    context->set().hotItemCount = 4;
    test::buildTree(mv::test::mutableTree(document), {"A", "B", "C", "D", "E", "F", "G"});
    view->hotModel().markHot({item("A"), item("B")});
    for (const char* title : {"C", "D", "E", "F", "G"}) {
        mv::test::mutableTree(document).setMarked(item(title), true);
    }
    EXPECT_EQ(view->markHot(), 2);
    EXPECT_EQ(view->hotModel().rowCount(), 4);
    // Every row goes to the top, so the last one taken comes first.
    EXPECT_EQ(view->hotModel().itemAt(0)->title(), QStringLiteral("D"));
    // Taking items marks the document modified.
    EXPECT_TRUE(document.isModified());
}

TEST_F(FormViewTest, CommandsGoToTheControlOfTheTab) {
    test::buildTree(mv::test::mutableTree(document), {"A", "B", "C"});
    view->hotModel().markHot({item("A"), item("B")});
    // Switching to the hot tab also moves the tab bar to index 1, and new-item is disabled there.
    view->execute(command::kHotItemsView);
    EXPECT_EQ(view->currentTab(), PanelTab::HotItems);
    EXPECT_EQ(view->tabBar().currentIndex(), 1);
    EXPECT_FALSE(view->availability(command::kNewItem).enabled);

    view->hotList().selectRow(0);
    EXPECT_TRUE(view->execute(command::kDelete));
    EXPECT_EQ(view->hotModel().rowCount(), 1);
    EXPECT_EQ(document.tree().itemCount(), 3) << "a hot row goes, its bookmark stays";

    view->addToLastVisited(*item("C")->record());
    // Setting the tab bar's index directly also switches the view's tab.
    view->tabBar().setCurrentIndex(2);
    EXPECT_EQ(view->currentTab(), PanelTab::LastItems);
    view->lastList().selectRow(0);
    // The flag is cleared first, so the check below sees only the change made by deleting the
    // last-visited entry.
    document.setModified(false);
    view->execute(command::kDelete);
    EXPECT_EQ(view->lastVisited().count(), 0);
    EXPECT_TRUE(document.isModified()) << "the last-visited list is saved with the database";

    EXPECT_FALSE(view->execute(command::kFileOpen)) << "not the panel's command";
}

// Lowering a list count in the options hides the rows past it; nothing the database holds goes.
TEST_F(FormViewTest, ListCountsHideRowsPastThemAndNeverDeleteThem) {
    test::buildTree(mv::test::mutableTree(document), {"A", "B", "C", "D"});
    // D, C, B and A are marked hot and visited in turn, each going to the top, which leaves both
    // lists in the order A, B, C, D with four rows.
    for (const char* title : {"D", "C", "B", "A"}) {
        view->hotModel().markHot({item(title)});
        view->addToLastVisited(*item(title)->record());
    }
    ASSERT_EQ(view->hotModel().rowCount(), 4);
    ASSERT_EQ(view->lastVisited().count(), 4);
    document.setModified(false);

    struct Case {
        std::uint32_t hotCount;
        std::uint32_t lastCount;
        int hotShown;
        int lastShown;
    };
    // The shown rows are the smaller of the count and the four stored rows: 20 shows all four, 2
    // and 3 show two and three, and 0 hides every hot row.
    const Case cases[] = {{20, 20, 4, 4}, {2, 3, 2, 3}, {0, 1, 0, 1}, {4, 4, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hotCount << "/" << c.lastCount);
        context->set().hotItemCount = c.hotCount;
        context->set().lastItemCount = c.lastCount;
        view->applyListCounts();
        EXPECT_EQ(view->hotList().shownRowCount(), c.hotShown);
        EXPECT_EQ(view->lastList().shownRowCount(), c.lastShown);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(view->hotList().isRowHidden(row), row >= c.hotShown) << "hot row " << row;
            EXPECT_EQ(view->lastList().isRowHidden(row), row >= c.lastShown) << "last row " << row;
        }
        EXPECT_EQ(view->hotModel().rowCount(), 4) << "hidden rows stay in the hot list";
        EXPECT_EQ(view->lastVisited().count(), 4);
        // Changing the counts never touches the stored lists, so the document stays unmodified.
        EXPECT_FALSE(document.isModified());
    }

    // The count still bounds what comes: a visit at a lowered count makes room at the bottom.
    context->set().lastItemCount = 2;
    view->applyListCounts();
    test::buildTree(mv::test::mutableTree(document), {"E"});
    view->addToLastVisited(*item("E")->record());
    // The lowered count of two does not shrink the stored list: E enters at the top and the list
    // still holds four entries.
    EXPECT_EQ(view->lastVisited().count(), 4);
    EXPECT_EQ(view->lastVisited().entry(0).text, QStringLiteral("   E"));
    EXPECT_EQ(view->hotModel().markHot({item("E")}), 0) << "a full hot list takes no more";

    // What a save writes and a load reads keeps every hot row, however many are shown.
    context->set().hotItemCount = 1;
    view->applyListCounts();
    ASSERT_TRUE(document.saveAs(home.path(QStringLiteral("counts.mvd"))));
    store::BookmarkDocument reopened;
    ASSERT_TRUE(reopened.open(home.path(QStringLiteral("counts.mvd")), {}).ok());
    // The reopened document holds all four hot rows, though only one was shown when it was saved.
    EXPECT_EQ(reopened.tree().hotList().count(), 4);
}

TEST_F(FormViewTest, APageTakenIsSelectedAndHeadsTheLastVisitedList) {
    test::buildTree(mv::test::mutableTree(document), {"A"});
    // The intake's callback clears the modified flag, so the check further down can tell whether
    // showing the page modifies the document again.
    exchange::PageIntake intake(document, context->set(), [this] { document.setModified(false); });
    const exchange::IntakeResult added =
        intake.take(exchange::IncomingPage{QStringLiteral("Debian"), QStringLiteral("https://www.debian.org/"), {}});
    ASSERT_EQ(added.outcome, exchange::IntakeOutcome::Added);

    QString shownStatus;
    QObject::connect(view.get(), &panel::CMarkvaultFormView::statusTextChanged,
                     [&shownStatus](const QString& text) { shownStatus = text; });
    // Showing the added page makes it the tree's current item and puts it at the head of the
    // last-visited list. It also emits a status text that counts A and the new page.
    view->showTakenPage(added);
    store::BookmarkItem* taken = document.tree().itemForHandle(added.item);
    EXPECT_EQ(document.tree().currentItem(), taken);
    ASSERT_EQ(view->lastVisited().count(), 1);
    EXPECT_EQ(shownStatus, QStringLiteral("2 items"));
    EXPECT_FALSE(document.isModified()) << "what was saved with the page stays saved";

    // The page again, or a failed grab, changes nothing on show.
    view->tree().focusItem(item("A"));
    view->showTakenPage(
        intake.take(exchange::IncomingPage{QStringLiteral("Debian"), QStringLiteral("https://www.debian.org/"), {}}));
    view->showTakenPage(intake.take(std::nullopt));
    EXPECT_EQ(document.tree().currentItem(), item("A"));
    EXPECT_EQ(view->lastVisited().count(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

// The interface language is the system's when the program starts; ctest runs this executable a
// second time with a Chinese locale for the first of these two.
TEST_F(FormViewTest, ANewDatabaseOnAChineseInterfaceHoldsOnlyTheHotSampleLink) {
    // chineseDefaults tells which language the interface started in; otherwise this test is
    // skipped.
    if (!foundation::chineseDefaults()) {
        GTEST_SKIP() << "runs under LC_ALL=zh_CN.UTF-8";
    }
    test::buildTree(mv::test::mutableTree(document), {"A"});
    // resetPanel replaces the tree with a new database, here holding only the sample link, which
    // is also hot.
    view->resetPanel();
    ASSERT_EQ(document.tree().itemCount(), 1);
    EXPECT_EQ(view->hotModel().rowCount(), 1);
    EXPECT_EQ(document.tree().firstItem()->title(), store::sampleLinkTitle());
    EXPECT_TRUE(view->isEmpty()) << "the sample link alone needs no saving";
    test::buildTree(mv::test::mutableTree(document), {"B"});
    EXPECT_FALSE(view->isEmpty());
}

TEST_F(FormViewTest, ANewDatabaseElsewhereIsEmpty) {
    if (foundation::chineseDefaults()) {
        GTEST_SKIP() << "the Chinese interface adds the sample link";
    }
    test::buildTree(mv::test::mutableTree(document), {"A"});
    view->hotModel().markHot({item("A")});
    // Reload is made possible before the reset, so the check below shows that the reset clears it.
    view->setReloadPossible(true);
    view->resetPanel();
    // The reset leaves no items and no hot rows.
    EXPECT_EQ(document.tree().itemCount(), 0);
    EXPECT_EQ(view->hotModel().rowCount(), 0);
    EXPECT_TRUE(view->isEmpty());
    EXPECT_FALSE(view->reloadPossible());
    store::addSampleLink(mv::test::mutableTree(document));
    EXPECT_FALSE(view->isEmpty()) << "here the sample link is a bookmark like any other";
}

TEST_F(FormViewTest, ABrowserGoesToTheMarkedItemsAndEverythingBelow) {
    test::buildTree(mv::test::mutableTree(document), {"Folder", "  Inner", "    Deep", "Other"});
    mv::test::mutableTree(document).setMarked(item("Folder"), true);
    // Finds the menu position of the first browser that is not the default one. The command id is
    // kDefaultBrowser plus that position plus one, and 0 means none was found.
    const int firefox = [this] {
        const auto entries = context->browsers().menuEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].browser.id != store::kDefaultBrowser) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }();
    ASSERT_GT(firefox, 0) << "the test context knows one browser";
    // Running that command on the marked folder sets the browser on the folder and on every item
    // below it, and changes the deepest item's icon; the unmarked sibling keeps the default.
    view->execute(command::kDefaultBrowser + firefox);
    for (const char* title : {"Folder", "Inner", "Deep"}) {
        EXPECT_NE(item(title)->record()->browser, store::kDefaultBrowser) << title;
    }
    EXPECT_EQ(item("Other")->record()->browser, store::kDefaultBrowser);
    EXPECT_NE(item("Deep")->image(), store::kDefaultBrowserImage);
}

TEST_F(FormViewTest, TheChosenFontIsShownAndStored) {
    QFont chosen(QStringLiteral("Serif"), 15);
    chosen.setBold(true);
    // The chooser is injected so no dialog opens; it returns the bold font chosen above.
    view->setFontChooser([&chosen](const QFont&, QWidget*) { return std::optional<QFont>(chosen); });
    view->execute(command::kHotItemsView);
    EXPECT_TRUE(view->chooseFont());
    EXPECT_TRUE(view->hotList().font().bold());
    // On the hot tab the font goes to the hot list and is stored under the "fonthot" key only, not
    // under the tree's key.
    EXPECT_TRUE(options::FontSetting(context->settings(), QStringLiteral("fonthot")).load().has_value());
    EXPECT_FALSE(options::FontSetting(context->settings(), QStringLiteral("fonttree")).load().has_value());

    // A chooser that returns nothing makes chooseFont fail and leaves the tree's font as it was.
    view->setFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(); });
    view->execute(command::kAllItemsView);
    const QFont before = view->tree().font();
    EXPECT_FALSE(view->chooseFont());
    EXPECT_EQ(view->tree().font(), before);

    // A new view of the same profile starts with the stored font.
    panel::CMarkvaultFormView next(document, *context, *icons, messages);
    next.initialUpdate();
    EXPECT_TRUE(next.hotList().font().bold());
}

TEST_F(FormViewTest, TheLastVisitedListSurvivesTheView) {
    test::buildTree(mv::test::mutableTree(document), {"A", "B"});
    view->addToLastVisited(*item("A")->record());
    view->addToLastVisited(*item("B")->record());
    // Visiting A again moves it to the top instead of adding a third entry, so the list holds A,
    // then B.
    view->addToLastVisited(*item("A")->record());
    ASSERT_EQ(view->lastVisited().count(), 2);
    // storeState writes the list out, so the next view's initialUpdate reads it back with equal
    // entries.
    view->storeState();
    panel::CMarkvaultFormView next(document, *context, *icons, messages);
    next.initialUpdate();
    ASSERT_EQ(next.lastVisited().count(), 2);
    EXPECT_EQ(next.lastVisited().entry(0), view->lastVisited().entry(0));
    EXPECT_EQ(next.lastVisited().entry(0).text, QStringLiteral("   A"));
}

TEST_F(FormViewTest, TheStatusTextCountsEveryItem) {
    QStringList texts;
    QObject::connect(view.get(), &panel::CMarkvaultFormView::statusTextChanged,
                     [&texts](const QString& text) { texts.append(text); });
    // Building the tree emits statusTextChanged. The count includes the folder, so one folder and
    // two children make 3 items.
    test::buildTree(mv::test::mutableTree(document), {"Folder", "  A", "  B"});
    EXPECT_EQ(view->statusText(), QStringLiteral("3 items"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("3 items"));
}

} // namespace
