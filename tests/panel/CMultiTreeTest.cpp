/*
 * Drives the CMultiTree view with synthetic keys, clicks, drags and commands and checks the
 * resulting TreeState: the marked items, the item with the caret and the anchor of a Shift range.
 * Table-driven tests run each key or mouse row from its own start state and compare the end state
 * and any command posted through commandRequested. Further tests cover the context menus,
 * rubber-band marking, drag and drop through TreeDragController, in-place title editing, cut, copy
 * and paste, hot emblems and tooltips. The base fixture supplies the view, the document, the
 * pointer, the text context and the point of a named item's region.
 */
#include "panel/CMultiTree.h"
#include "panel/BookmarkTreeModel.h"
#include "panel/TreeCommandIds.h"
#include "panel/TreeCommandState.h"
#include "panel/TreeContextMenu.h"
#include "panel/TreeDragController.h"
#include "panel/TreeItemDelegate.h"
#include "panel/TreeRubberBand.h"
#include "panel/TreeWidgetSupport.h"
#include "store/TreeTestSupport.h"

#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::TreeState;
using panel::TreeHitRegion;
namespace command = panel::command;

namespace {

using Region = TreeHitRegion;
// Named modifier sets keep the key and mouse tables short; kNone is the empty set.
const Qt::KeyboardModifiers kNone{};
const Qt::KeyboardModifiers kCtrl{Qt::ControlModifier};
const Qt::KeyboardModifiers kShift{Qt::ShiftModifier};

class CMultiTreeTest : public test::TreeWidgetTest {
protected:
    // Each field is a comma-separated list of titles, for example marks "A1,A2,B", with an empty
    // string for none.
    TreeState state() { return test::stateOf(tree()); }
    void setState(const TreeState& wanted) { test::setState(tree(), wanted); }
    // Each lookup finds the one helper object of that type under the view and dereferences it
    // without a null check.
    panel::TreeDragController& drag() { return *view->findChild<panel::TreeDragController*>(); }
    panel::TreeRubberBand& band() { return *view->findChild<panel::TreeRubberBand*>(); }
    // The in-place editor that is open now; closed ones linger until they are deleted.
    QLineEdit* openEditor() {
        for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }
    // Puts the view into `frame`, whose `save` action takes Ctrl+S, and activates the frame.
    void showInFrame(QWidget& frame, QAction& save) {
        // The view must sit inside the frame for the frame's action shortcut to reach it; each
        // caller resets the parent before the frame is destroyed, so the frame does not delete a
        // view the fixture still holds.
        view->setParent(&frame);
        view->show();
        save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        frame.addAction(&save);
        frame.show();
        frame.activateWindow();
    }
    // Many rows in a short view, laid out, so that it can scroll.
    void makeScrollable() {
        // Sixty extra root rows in a view 120 pixels high leave far more rows than fit, so the
        // vertical scroll bar gets a range.
        for (int n = 0; n < 60; ++n) {
            document.createItem({QStringLiteral("More %1").arg(n)}, tree().root());
        }
        view->resize(320, 120);
        // Lays out the items now, so scroll values and row positions are valid without waiting for
        // the event loop.
        view->doItemsLayout();
    }
    // A left press on a label, held for `delay` on the events' clock, then moved by `nudge`: a drag
    // starts unless the press was too short.
    void startDrag(const std::string& from, qint64 delay = 100, const QPoint& nudge = QPoint(0, 12)) {
        const QPoint start = at(from, Region::Label);
        pointer.press(start);
        // The wait advances the pointer's event clock; the default 100 counts as a long enough
        // press, while the 40 used in the 80 ms test does not.
        pointer.wait(delay);
        pointer.move(start + nudge);
    }
    // A drag from a label, moved to `to` and released there.
    void dragLabel(const std::string& from, const QPoint& to, qint64 delay = 200) {
        startDrag(from, delay);
        pointer.move(to);
        pointer.release(to);
    }
};

// One row of the keyboard table: a start state, a key with modifiers, the expected end state and
// the id expected on commandRequested.
struct KeyRow {
    const char* what;
    TreeState start;
    int key;
    Qt::KeyboardModifiers modifiers;
    TreeState end;
    int posted; // the command the key posts to the view, 0 for none
};

// Rows run in order on one view, each from its own start state. With caret B and anchor D,
// Shift+Up puts the caret on A2 and marks every row from A2 down to D; Ctrl with an arrow posts a
// move command instead of moving the caret; the last row checks that Ctrl+S posts nothing.
const KeyRow kKeyRows[] = {
    {"Down", {"A,B", "A1", ""}, Qt::Key_Down, kNone, {"A2", "A2", ""}, 0},
    {"Up", {"D", "D", ""}, Qt::Key_Up, kNone, {"C", "C", ""}, 0},
    {"Shift+Down", {"A1", "A1", ""}, Qt::Key_Down, kShift, {"A1,A2", "A2", "A1"}, 0},
    {"Shift+Up", {"", "B", "D"}, Qt::Key_Up, kShift, {"A2,B,C,D", "A2", "D"}, 0},
    {"Ctrl+A", {"B", "B", ""}, Qt::Key_A, kCtrl, {"A,A1,A2,B,C,D", "B", ""}, 0},
    {"Esc", {"A,B", "B", ""}, Qt::Key_Escape, kNone, {"", "B", ""}, 0},
    {"End moves the caret", {"A1,B", "B", ""}, Qt::Key_End, kNone, {"A1,D", "D", ""}, 0},
    {"Ctrl+Enter", {"B", "B", ""}, Qt::Key_Return, kCtrl, {"B", "B", ""}, command::kEdit},
    {"Ctrl+Left", {"A1", "A1", ""}, Qt::Key_Left, kCtrl, {"A1", "A1", ""}, command::kMoveLeft},
    {"Ctrl+Up", {"A2", "A2", ""}, Qt::Key_Up, kCtrl, {"A2", "A2", ""}, command::kMoveUp},
    {"Ctrl+Right", {"A2", "A2", ""}, Qt::Key_Right, kCtrl, {"A2", "A2", ""}, command::kMoveRight},
    {"Ctrl+Down", {"A1", "A1", ""}, Qt::Key_Down, kCtrl, {"A1", "A1", ""}, command::kMoveDown},
    {"Insert", {"B", "B", ""}, Qt::Key_Insert, kNone, {"B", "B", ""}, command::kNewItem},
    {"Ctrl+Insert", {"B", "B", ""}, Qt::Key_Insert, kCtrl, {"B", "B", ""}, command::kNewChildItem},
    {"Delete", {"B", "B", ""}, Qt::Key_Delete, kNone, {"B", "B", ""}, command::kDelete},
    {"Ctrl+H", {"B", "B", ""}, Qt::Key_H, kCtrl, {"B", "B", ""}, command::kHot},
    {"F3", {"B", "B", ""}, Qt::Key_F3, kNone, {"B", "B", ""}, command::kSearch},
    {"Ctrl+S is the frame's", {"B", "B", ""}, Qt::Key_S, kCtrl, {"B", "B", ""}, 0},
};

TEST_F(CMultiTreeTest, KeyboardMap) {
    for (const KeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.what);
        // Each row sets its own start state, so no row depends on what the one before left.
        setState(row.start);
        // A fresh spy per row keeps the count to the emissions caused by this key.
        QSignalSpy posted(view.get(), &panel::CMultiTree::commandRequested);
        QTest::keyClick(view.get(), static_cast<Qt::Key>(row.key), row.modifiers);
        EXPECT_EQ(state(), row.end);
        ASSERT_EQ(posted.size(), row.posted != 0 ? 1 : 0);
        if (row.posted != 0) {
            // The first argument of the single emission is the command id.
            EXPECT_EQ(posted.front().front().toInt(), row.posted);
        }
    }
}

TEST_F(CMultiTreeTest, EnterAndSpaceOpenFoldersAndVisitLinks) {
    std::vector<std::string> visits;
    // The hook records visited titles so the test can tell which items were visited and in what
    // order.
    view->setVisitHook([&visits](store::BookmarkItem* visited) { visits.push_back(visited->title().toStdString()); });
    setState({"C", "C", ""});
    // On folder C, Return opens it both in the tree item and in the view; Space then closes it; on
    // link D, Space visits instead.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(item("C")->isExpanded());
    EXPECT_TRUE(view->isExpanded(view->indexOf(item("C"))));
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_FALSE(view->isExpanded(view->indexOf(item("C"))));
    setState({"D", "D", ""});
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_EQ(visits, std::vector<std::string>{"D"});
}

// A window that counts the S keys its children leave to it.
class KeyCatcher : public QWidget {
public:
    // Counts S presses that reach the frame's own keyPressEvent, which happens only when no child
    // and no shortcut took them.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys += event->key() == Qt::Key_S ? 1 : 0; }
};

TEST_F(CMultiTreeTest, CtrlSReachesTheFramesSave) {
    KeyCatcher frame;
    QAction save;
    showInFrame(frame, save);
    QSignalSpy saved(&save, &QAction::triggered);
    // A shortcut fires only in the active window, so the test waits for activation before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_S, kCtrl);
    EXPECT_EQ(saved.size(), 1);
    // Without a shortcut the key still goes up to the frame.
    frame.removeAction(&save);
    QTest::keyClick(view.get(), Qt::Key_S, kCtrl);
    // Only the second Ctrl+S reaches keyPressEvent; the first was consumed by the action's
    // shortcut.
    EXPECT_EQ(frame.keys, 1);
    // Detaches the view so the frame, destroyed at the end of the test, does not delete the view
    // the fixture holds.
    view->setParent(nullptr);
}

TEST_F(CMultiTreeTest, ThePlatformsLeftKeyCollapsesAndTakesTheMarksBelow) {
    // With A1 and A marked and the caret on A, Left collapses A; A1 is then hidden, so its mark
    // goes to A, which already had one, leaving A alone.
    setState({"A1,A", "A", ""});
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_FALSE(item("A")->isExpanded());
    EXPECT_EQ(state(), (TreeState{"A", "A", ""}));
}

// One row of the mouse table: start state, target title and the region in its row, button,
// modifiers and expected end state; an empty target means the space below the rows.
struct MouseRow {
    const char* what;
    TreeState start;
    std::string target;
    Region region;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    TreeState end;
};

// A plain click on a label keeps other marks while one on an icon marks only the item; a click
// right of a label or below the rows clears the marks but leaves the caret.
const MouseRow kMouseRows[] = {
    {"a click on a label moves the caret and leaves other marks",
     {"A1,B", "B", "A1"},
     "D",
     Region::Label,
     Qt::LeftButton,
     kNone,
     {"A1,D", "D", "A1"}},
    {"a click on an icon marks only the item",
     {"A1,B", "B", "A1"},
     "D",
     Region::Icon,
     Qt::LeftButton,
     kNone,
     {"D", "D", ""}},
    {"a Ctrl click on a label toggles",
     {"A1,B", "B", ""},
     "D",
     Region::Label,
     Qt::LeftButton,
     kCtrl,
     {"A1,B,D", "D", ""}},
    {"a Shift click on an icon ranges",
     {"A1", "A1", "A1"},
     "B",
     Region::Icon,
     Qt::LeftButton,
     kShift,
     {"A1,A2,B", "B", "A1"}},
    {"a right click on a label", {"A1,B", "B", ""}, "D", Region::Label, Qt::RightButton, kNone, {"D", "D", ""}},
    {"a click on an expand button leaves the marks",
     {"A1,B", "B", ""},
     "C",
     Region::Button,
     Qt::LeftButton,
     kNone,
     {"A1,B", "B", ""}},
    {"a click right of a label clears them",
     {"A1,B", "B", ""},
     "A1",
     Region::Right,
     Qt::LeftButton,
     kNone,
     {"", "B", ""}},
    {"a Ctrl click right of a label keeps them",
     {"A1,B", "B", ""},
     "A1",
     Region::Right,
     Qt::LeftButton,
     kCtrl,
     {"A1,B", "B", ""}},
    {"a click below the rows clears them",
     {"A1,B", "B", ""},
     "",
     Region::Nowhere,
     Qt::LeftButton,
     kNone,
     {"", "B", ""}},
};

TEST_F(CMultiTreeTest, MouseMap) {
    for (const MouseRow& row : kMouseRows) {
        SCOPED_TRACE(row.what);
        // C is closed before each row so rows sit at the same positions, since the expand-button
        // row opens it.
        tree().setExpanded(item("C"), false);
        setState(row.start);
        pointer.click(row.target.empty() ? emptySpace() : at(row.target, row.region), row.button, row.modifiers);
        EXPECT_EQ(state(), row.end);
    }
    // The view's own selection never takes part.
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
}

// A click on C's button opens the tree item, and closing the tree item closes the view row again.
TEST_F(CMultiTreeTest, ExpandButtonsFollowTheTreeBothWays) {
    pointer.click(at("C", Region::Button));
    EXPECT_TRUE(item("C")->isExpanded());
    EXPECT_TRUE(view->isExpanded(view->indexOf(item("C"))));
    tree().setExpanded(item("C"), false);
    EXPECT_FALSE(view->isExpanded(view->indexOf(item("C"))));

    // Collapsing from the button takes the marks and the focus below.
    setState({"A1,A2", "A2", ""});
    pointer.click(at("A", Region::Button));
    EXPECT_EQ(state(), (TreeState{"", "", ""}));
    // With nothing focused, the command state carries no bits at all.
    EXPECT_EQ(view->commandState(), 0);
}

TEST_F(CMultiTreeTest, DoubleClicks) {
    std::vector<std::string> visits;
    std::vector<std::string> edits;
    view->setVisitHook([&visits](store::BookmarkItem* visited) { visits.push_back(visited->title().toStdString()); });
    view->setEditHook([&edits](store::BookmarkItem* edited) {
        edits.push_back(edited->title().toStdString());
        return true;
    });
    // Label and icon double clicks visit; one right of the label does not, and on folder C the
    // visit is followed by opening it.
    pointer.doubleClick(at("D", Region::Label));
    pointer.doubleClick(at("B", Region::Icon));
    pointer.doubleClick(at("B", Region::Right)); // not on the item itself
    pointer.doubleClick(at("C", Region::Label)); // a folder is visited, then opens
    EXPECT_EQ(visits, (std::vector<std::string>{"D", "B", "C"}));
    EXPECT_TRUE(item("C")->isExpanded());
    // Ctrl with the left button, or the right button, turns a double click into an edit rather
    // than a visit, so visits stay at three.
    pointer.doubleClick(at("A1", Region::Label), Qt::LeftButton, kCtrl);
    pointer.doubleClick(at("A2", Region::Right), Qt::RightButton);
    EXPECT_EQ(edits, (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(visits.size(), 3U);
}

TEST_F(CMultiTreeTest, ARightClickOpensTheContextMenuUnlessADoubleClickFollows) {
    pointer.click(at("B", Region::Label), Qt::RightButton);
    // A single right click only schedules the menu, so a double click that follows can cancel it.
    EXPECT_TRUE(view->contextMenuPending());
    pointer.doubleClick(at("B", Region::Label), Qt::RightButton);
    EXPECT_FALSE(view->contextMenuPending());

    QMenu& itemMenu = view->findChild<panel::TreeContextMenu*>()->itemMenu();
    QMenu& spaceMenu = view->findChild<panel::TreeContextMenu*>()->spaceMenu();
    QCursor::setPos(viewport()->mapToGlobal(at("B", Region::Label)));
    pointer.click(at("B", Region::Label), Qt::RightButton);
    // QTRY_VERIFY keeps running the event loop until the menu shows, since it opens only after the
    // pending delay.
    QTRY_VERIFY(itemMenu.isVisible());
    itemMenu.hide();
    QCursor::setPos(viewport()->mapToGlobal(at("B", Region::Icon))); // only a label is the item's
    pointer.click(at("B", Region::Right), Qt::RightButton);
    QTRY_VERIFY(spaceMenu.isVisible());
    spaceMenu.hide();
}

// Flattens a menu into ids, -1 for a submenu entry, 0 for a separator and otherwise the command id
// kept in the action's data, so whole menus compare as vectors.
std::vector<int> commandsOf(const QMenu& menu) {
    std::vector<int> ids;
    for (const QAction* action : menu.actions()) {
        ids.push_back(action->menu() != nullptr ? -1 : action->isSeparator() ? 0 : action->data().toInt());
    }
    return ids;
}

TEST_F(CMultiTreeTest, ContextMenusCarryTheirCommandsAndTexts) {
    auto& menus = *view->findChild<panel::TreeContextMenu*>();
    // The -1 at position 10 of the item menu is the browser submenu, read back further down.
    EXPECT_EQ(
        commandsOf(menus.itemMenu()),
        (std::vector<int>{command::kVisit, command::kEdit, command::kDelete, command::kRename, 0, command::kCut,
                          command::kCopy, command::kCopyAddress, 0, command::kHot, -1, command::kDesktopShortcut}));
    EXPECT_EQ(
        commandsOf(menus.spaceMenu()),
        (std::vector<int>{command::kUndo, command::kRedo, command::kPaste, 0, command::kNewItem, command::kNewChildItem,
                          command::kNewFolder, 0, command::kFontSettings, command::kExpandAll, command::kCollapseAll}));
    EXPECT_EQ(menus.itemMenu().defaultAction()->text(), context->text(foundation::Text::TreeMenuVisit));
    // Separators count as entries, so Expand All is at index 9 of the space menu.
    EXPECT_EQ(menus.spaceMenu().actions().at(9)->text(), context->text(foundation::Text::TreeMenuExpandAll));
    // Position 3 of the item menu is Rename, and its action shows F2 as its key.
    EXPECT_EQ(menus.itemMenu().actions().at(3)->shortcut(), QKeySequence(Qt::Key_F2)) << "menus name their keys";

    QMenu* browsers = menus.itemMenu().actions().at(10)->menu();
    ASSERT_GE(browsers->actions().size(), 2);
    EXPECT_EQ(browsers->title(), context->text(foundation::Text::TreeMenuChangeBrowser));
    EXPECT_EQ(browsers->actions().at(0)->data().toInt(), command::kDefaultBrowser);
    EXPECT_EQ(browsers->actions().at(0)->text(), context->text(foundation::Text::TreeMenuDefaultBrowser));
    EXPECT_EQ(browsers->actions().at(1)->data().toInt(), command::kFirstBrowser);
    // Entry 1 of the submenu is the first of the context's browser menu entries, after the
    // default-browser entry at 0.
    EXPECT_EQ(browsers->actions().at(1)->text(), context->browsers().menuEntries().front().label);

    // A chosen entry, the submenu's too, reaches the view once.
    QSignalSpy posted(view.get(), &panel::CMultiTree::commandRequested);
    menus.itemMenu().actions().at(1)->trigger();
    browsers->actions().at(1)->trigger();
    // Two triggers give exactly two emissions: the submenu's entry is not posted a second time
    // through the parent menu.
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.at(0).front().toInt(), command::kEdit);
    EXPECT_EQ(posted.at(1).front().toInt(), command::kFirstBrowser);

    // A new language file reaches the menus.
    const QString file = home.writeFile(QStringLiteral("Markvault/Language/de.ini"),
                                        "[PANEL]\ntree_menu_visit=Besuchen\ntree_menu_collapse_all=Alle zu\n");
    // Loading changes the texts at once; the file names Visit and Collapse All, which sits at
    // index 10 of the space menu.
    context->loadLanguageFile(file);
    EXPECT_EQ(menus.itemMenu().defaultAction()->text(), QStringLiteral("Besuchen"));
    EXPECT_EQ(menus.spaceMenu().actions().at(10)->text(), QStringLiteral("Alle zu"));
}

TEST_F(CMultiTreeTest, RubberBand) {
    QSignalSpy status(view.get(), &panel::CMultiTree::statusTextChanged);
    setState({"D", "D", ""});
    const QPoint start = at("B", Region::Right);
    // Pressing right of a label starts a band rather than a drag, and its timer runs at kTickMs
    // from the press.
    pointer.press(start);
    EXPECT_TRUE(band().isActive());
    EXPECT_EQ(band().timer().interval(), panel::TreeRubberBand::kTickMs);
    EXPECT_TRUE(band().timer().isActive());
    pointer.move(start + QPoint(-1, -1)); // within the drag distance nothing happens yet
    EXPECT_EQ(state().marks, "D");
    EXPECT_FALSE(band().isShowing());
    // Dragging up to A1 at x 20 marks every row the band spans, A1 down to B, and drops D's mark
    // because no Ctrl was held.
    pointer.move(QPoint(20, at("A1", Region::Label).y()));
    EXPECT_TRUE(band().isShowing());
    EXPECT_EQ(state().marks, "A1,A2,B");
    pointer.move(QPoint(20, at("A2", Region::Label).y()));
    // Moving back to A2 shrinks the band, so A1 loses its mark.
    EXPECT_EQ(state().marks, "A2,B");
    pointer.release(QPoint(20, at("A2", Region::Label).y()));
    EXPECT_FALSE(band().isActive());
    EXPECT_FALSE(band().timer().isActive());
    // The status text is sent once, on release, with the marked count appended after a space.
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.front().front().toString(),
              context->text(foundation::Text::PanelSelectedItems) + QStringLiteral(" 2"));

    // With Ctrl the marks the band crosses toggle; Esc ends the band and clears everything.
    pointer.press(start, Qt::LeftButton, kCtrl);
    pointer.move(QPoint(20, at("A2", Region::Label).y()), kCtrl);
    // Ctrl toggles the crossed A2 and B off; reaching A1 then toggles A1 on.
    EXPECT_EQ(state().marks, "");
    pointer.move(QPoint(20, at("A1", Region::Label).y()), kCtrl);
    EXPECT_EQ(state().marks, "A1");
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(band().isActive());
    EXPECT_EQ(state().marks, "");
    // This release comes after Esc has ended the band, so it must change nothing.
    pointer.release(QPoint(20, at("A1", Region::Label).y()), Qt::LeftButton, kCtrl);
}

TEST_F(CMultiTreeTest, RubberBandScrollsWhileThePointerIsOutside) {
    makeScrollable();
    view->verticalScrollBar()->setValue(20);
    const QPoint start = emptySpace() - QPoint(0, 2);
    // The press is off any label so that it starts a band rather than a drag.
    pointer.press(start + QPoint(200, 0));
    pointer.move(QPoint(20, -10)); // above the viewport: one line per move
    // Scroll value 20 becomes 19 on the move above the viewport and 18 on the tick.
    EXPECT_EQ(view->verticalScrollBar()->value(), 19);
    band().tick(); // and one per tick of the timer
    EXPECT_EQ(view->verticalScrollBar()->value(), 18);
    pointer.move(QPoint(20, 10));
    band().tick(); // not while the pointer is back inside
    EXPECT_EQ(view->verticalScrollBar()->value(), 18);
    pointer.release(QPoint(20, 10));
    // The band's start went down with the scrolling: every row between is marked.
    EXPECT_GE(view->selectedCount(), 3);
}

TEST_F(CMultiTreeTest, DraggingMovesTheMarkedItems) {
    QSignalSpy status(view.get(), &panel::CMultiTree::statusTextChanged);
    setState({"B", "B", ""});
    startDrag("B");
    // After the 100 ms hold and the nudge the drag is running, with an image window shown and an
    // override cursor set.
    ASSERT_TRUE(drag().isDragging());
    ASSERT_NE(drag().imageWindow(), nullptr);
    EXPECT_TRUE(drag().imageWindow()->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    pointer.move(at("D", Region::Icon));
    // The drop mode depends on the region: over an icon the items go before the row, over a label
    // into it.
    EXPECT_EQ(drag().mode(), panel::DropMode::InsertBefore);
    pointer.move(at("D", Region::Label));
    EXPECT_EQ(drag().mode(), panel::DropMode::InsertInto);
    pointer.move(at("A1", Region::Icon));
    // Dropping before A1's icon puts B first in A; B keeps its mark and caret, the status text is
    // sent once and the document is modified.
    pointer.release(at("A1", Region::Icon));
    EXPECT_FALSE(drag().isDragging());
    EXPECT_EQ(drag().imageWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(test::shape(tree()), "A(B,A1,A2),C(C1),D");
    EXPECT_EQ(state(), (TreeState{"B", "B", ""}));
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.front().front().toString(), view->selectedItemsStatus());
    EXPECT_TRUE(document.isModified());
}

TEST_F(CMultiTreeTest, ADragStartedWithin80MsMovesNothing) {
    setState({"B", "B", ""});
    // A 40 ms hold is under the threshold, so releasing over A1 changes nothing and the document
    // stays unmodified.
    dragLabel("B", at("A1", Region::Icon), 40);
    EXPECT_EQ(test::shape(tree()), "A(A1,A2),B,C(C1),D");
    EXPECT_FALSE(document.isModified());
}

TEST_F(CMultiTreeTest, SeveralItemsGoIntoAFolderInOrderAndAFolderNeverIntoItself) {
    setState({"A1,B", "B", ""});
    // A1 and B go into C in their tree order, after C1, and C opens to show them.
    dragLabel("B", at("C", Region::Label));
    EXPECT_EQ(test::shape(tree()), "A(A2),C(C1,A1,B),D");
    EXPECT_TRUE(item("C")->isExpanded());

    setState({"C", "C", ""});
    startDrag("C");
    // Over its own child C1 the mode is NoDrop, and the release leaves the shape as it was.
    pointer.move(at("C1", Region::Label));
    EXPECT_EQ(drag().mode(), panel::DropMode::NoDrop);
    pointer.release(at("C1", Region::Label));
    EXPECT_EQ(test::shape(tree()), "A(A2),C(C1,A1,B),D");
}

TEST_F(CMultiTreeTest, ReleasingOverEmptySpaceDropsWhereThePointerLastWas) {
    setState({"B", "B", ""});
    startDrag("B");
    pointer.move(at("D", Region::Label));
    // D's label was the last drop target, so B goes into D although the release is over empty
    // space.
    pointer.move(emptySpace());
    pointer.release(emptySpace());
    EXPECT_EQ(test::shape(tree()), "A(A1,A2),C(C1),D(B)");
}

TEST_F(CMultiTreeTest, HoveringOpensAFolderOnlyWithTheOption) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        // Writing expandWhileDragging on the context switches the behaviour within the running
        // test.
        context->set().expandWhileDragging = option ? 1 : 0;
        tree().setExpanded(item("C"), false);
        setState({"B", "B", ""});
        startDrag("B", 100, QPoint(0, -12));
        const QPoint over = at("C", Region::Label);
        // Moves wobbling by one pixel over C do not open it; the next move there opens it only
        // when the option is set.
        for (int move = 0; move < 5; ++move) {
            pointer.move(over + QPoint(move % 2, 0));
        }
        EXPECT_FALSE(item("C")->isExpanded());
        pointer.move(over);
        EXPECT_EQ(item("C")->isExpanded(), option);
        pointer.move(at("B", Region::Label));
        pointer.release(at("B", Region::Label)); // onto itself: nothing moves
        EXPECT_EQ(test::shape(tree()), "A(A1,A2),B,C(C1),D");
    }
}

TEST_F(CMultiTreeTest, DraggingPastAnEdgeScrolls) {
    makeScrollable();
    view->verticalScrollBar()->setValue(0);
    setState({"B", "B", ""});
    startDrag("B");
    // Ten pixels below the viewport starts scrolling downwards, direction 1; each scrollStep moves
    // one line, so two steps give value 2.
    pointer.move(QPoint(50, viewport()->height() + 10));
    EXPECT_TRUE(drag().isScrolling());
    EXPECT_EQ(drag().scrollDirection(), 1);
    drag().scrollStep();
    drag().scrollStep();
    EXPECT_EQ(view->verticalScrollBar()->value(), 2);
    // Back inside the viewport, the scrolling stops.
    pointer.move(QPoint(50, 20));
    EXPECT_FALSE(drag().isScrolling());
    pointer.release(QPoint(50, 20));
}

TEST_F(CMultiTreeTest, CommandsFromTheView) {
    QSignalSpy states(view.get(), &panel::CMultiTree::commandStateChanged);
    QSignalSpy counts(view.get(), &panel::CMultiTree::itemCountChanged);
    view->focusItem(item("A2"));
    // A2, the second of A's two children, may move up, left or right but not down, so kCanMoveDown
    // is absent.
    EXPECT_EQ(view->commandState(), panel::kHasFocus | panel::kCanMoveUp | panel::kCanMoveLeft | panel::kCanMoveRight);
    EXPECT_FALSE(states.isEmpty());

    EXPECT_TRUE(view->execute(command::kMoveUp));
    EXPECT_EQ(test::shape(tree()), "A(A2,A1),B,C(C1),D");
    // A2 is now first in A, so a second move up fails; kHot is refused because execute does not
    // handle it.
    EXPECT_FALSE(view->execute(command::kMoveUp));
    EXPECT_FALSE(view->execute(command::kHot)); // not a tree command

    // A new item opens its title for editing; Enter confirms it.
    EXPECT_TRUE(view->execute(command::kNewItem));
    // itemCountChanged fires once for the one new item.
    EXPECT_EQ(counts.size(), 1);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The in-place editor limits a title to 255 characters.
    EXPECT_EQ(editor->maxLength(), 255);
    editor->setText(QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on its next turn
    EXPECT_EQ(test::shape(tree()), "A(A2,Renamed,A1),B,C(C1),D");

    // Esc leaves the title alone.
    view->execute(command::kNewChildItem);
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Dropped"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(test::shape(tree()), "A(A2,Renamed(New Item),A1),B,C(C1),D");

    // execute returns false for Expand All and Collapse All, yet their effect shows on the view;
    // collapsing hides C1, which had the caret, so marks and caret are cleared.
    EXPECT_FALSE(view->execute(command::kExpandAll));
    EXPECT_TRUE(view->isExpanded(view->indexOf(item("C"))));
    view->focusItem(item("C1"));
    EXPECT_FALSE(view->execute(command::kCollapseAll));
    EXPECT_FALSE(view->isExpanded(view->indexOf(item("A"))));
    EXPECT_EQ(state(), (TreeState{"", "", ""}));

    setState({"B", "B", ""});
    EXPECT_TRUE(view->execute(command::kDelete));
    // Deleting B moves the mark and caret to the next row, C.
    EXPECT_EQ(state(), (TreeState{"C", "C", ""}));
    // findNext matches a2 with A2 regardless of case and opens A so the found item is visible.
    EXPECT_EQ(view->findNext(QStringLiteral("a2")), item("A2"));
    EXPECT_TRUE(view->isExpanded(view->indexOf(item("A"))));
}

TEST_F(CMultiTreeTest, ASecondSlowClickOnTheFocusedLabelEditsTheTitle) {
    pointer.click(at("B", Region::Label));
    EXPECT_EQ(openEditor(), nullptr); // the first click only focuses
    pointer.click(at("B", Region::Label));
    // The editor opens only after a delay, so QTRY_VERIFY waits for it.
    QTRY_VERIFY(openEditor() != nullptr);
    EXPECT_EQ(openEditor()->text(), QStringLiteral("B"));
}

// Whatever the user does after the second click, before the rename delay is up, means that the
// title is not to be edited: no editor opens over it, and what is typed never lands in it.
TEST_F(CMultiTreeTest, AnythingDoneAfterTheSecondClickCancelsTheRename) {
    // Each case names what happens between the second click and the rename delay, and how many
    // items it should add.
    struct Case {
        const char* name;
        std::function<void()> act;
        int itemsAdded;
    };
    const Case cases[] = {
        {"Insert", [this] { QTest::keyClick(view.get(), Qt::Key_Insert); }, 1},
        {"a typed letter", [this] { QTest::keyClick(view.get(), Qt::Key_X); }, 0},
        {"the pointer onto another item", [this] { pointer.move(at("C", Region::Label)); }, 0},
        {"the pointer out of the tree",
         [this] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(viewport(), &leave);
         },
         0},
    };
    // The panel carries out the commands the tree's keys ask for.
    QObject::connect(view.get(), &panel::CMultiTree::commandRequested, view.get(),
                     [this](int id) { view->execute(id); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->focusItem(item("A"));
        const int before = document.tree().itemCount();
        pointer.click(at("B", Region::Label));
        pointer.click(at("B", Region::Label));
        c.act();
        // Waits longer than the double-click interval, past the point where the editor would
        // otherwise open.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QLineEdit* editor = openEditor();
        // An editor over the item that Insert added is allowed; only one showing B is not.
        EXPECT_TRUE(editor == nullptr || editor->text() != QStringLiteral("B")) << "no editor over B";
        EXPECT_NE(item("B"), nullptr) << "B keeps its title";
        EXPECT_EQ(document.tree().itemCount(), before + c.itemsAdded);
        if (editor != nullptr) {
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // Removing the inserted item restores the item count for the next case.
        if (store::BookmarkItem* added = item("New Item")) {
            document.deleteItems({added});
        }
    }
}

// Cut and paste within the database moves the items themselves; copy and paste makes new ones.
TEST_F(CMultiTreeTest, CutAndPasteMovesTheItemsCopyAndPasteDuplicatesThem) {
    // The handle identifies the item itself, so comparing it after the paste tells a move from a
    // copy.
    const std::uint32_t handle = item("C")->handle();
    tree().selectOnly(item("C"));
    ASSERT_TRUE(view->execute(command::kCut));
    // Seven items, A, A1, A2, B, C, C1 and D, all still in place after the cut.
    EXPECT_EQ(document.tree().itemCount(), 7) << "cut items stay until they are pasted";
    view->focusItem(item("A1"));
    // Paste goes after the focused item A1, inside A.
    ASSERT_TRUE(view->execute(command::kPaste));
    EXPECT_EQ(test::shape(tree()), "A(A1,C(C1),A2),B,D");
    EXPECT_EQ(item("C")->handle(), handle) << "the same item, moved";

    tree().selectOnly(item("B"));
    ASSERT_TRUE(view->execute(command::kCopy));
    view->focusItem(item("D"));
    ASSERT_TRUE(view->execute(command::kPaste));
    // Copy and paste adds a new B after D and leaves the original where it was.
    EXPECT_EQ(test::shape(tree()), "A(A1,C(C1),A2),B,D,B");

    view->focusItem(item("D"));
    ASSERT_TRUE(view->execute(command::kCopyAddress));
    // Copy Address puts D's address on the system clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.test/D"));
}

// A hot item shows it in the tree, whatever the skin makes of the background.
TEST_F(CMultiTreeTest, HotItemsCarryAStarOnTheirIcon) {
    document.setHot(item("B"), true);
    view->resize(300, 300);
    // Runs with no style sheet and with a dark one, so the emblem colour is checked against both
    // backgrounds.
    for (const char* sheet : {"", "QTreeView { background: #1e2227; color: #e6e6e6; }"}) {
        SCOPED_TRACE(sheet);
        view->setStyleSheet(QString::fromLatin1(sheet));
        const QImage shot = view->viewport()->grab().toImage();
        const auto emblemCentre = [&](const char* title) {
            const QRect area = view->visualRect(view->indexOf(item(title)));
            // The delegate's layout gives the icon rect within the row, and the emblem's centre
            // pixel is sampled from the grabbed image.
            const auto parts = panel::TreeItemDelegate::layout(area, view->fontMetrics(), item(title)->title());
            return shot.pixelColor(panel::hotEmblemRect(parts.icon).center());
        };
        EXPECT_EQ(emblemCentre("B"), panel::kHotEmblemFill);
        EXPECT_NE(emblemCentre("C"), panel::kHotEmblemFill) << "only hot items";
    }
}

TEST_F(CMultiTreeTest, WhileATitleIsEditedCtrlKeysBelongToTheEditBox) {
    QWidget frame;
    QAction save;
    showInFrame(frame, save);
    QSignalSpy saved(&save, &QAction::triggered);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    view->focusItem(item("B"));
    view->execute(command::kNewItem);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // With the editor focused, Ctrl+S goes to the edit box and the frame's save action does not
    // fire.
    QTest::keyClick(editor, Qt::Key_S, kCtrl);
    EXPECT_EQ(saved.size(), 0);
    QTest::keyClick(editor, Qt::Key_Escape);
    view->setParent(nullptr);
}

TEST_F(CMultiTreeTest, TooltipsFollowTheOption) {
    // Gives D a login name and password through a document edit, for the tooltip to show.
    store::RecordEdit edit = store::RecordEdit::of(*item("D")->record());
    edit.loginName = QStringLiteral("me");
    edit.password = QStringLiteral("secret");
    document.editRecord(item("D"), edit);
    // Sends a ToolTip help event to the viewport and returns the text shown, or an empty string if
    // no tip is visible.
    const auto tipAt = [this](const QPoint& position) {
        QHelpEvent help(QEvent::ToolTip, position, viewport()->mapToGlobal(position));
        QApplication::sendEvent(viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(at("D", Region::Icon)), QString()); // none over an icon
    context->set().tooltipShowsLogin = 0;
    EXPECT_EQ(tipAt(at("D", Region::Label)), QStringLiteral("D\nhttps://example.test/D"));
    context->set().tooltipShowsLogin = 1;
    // With tooltipShowsLogin set, the tip adds a blank line and then the login name and password.
    EXPECT_EQ(tipAt(at("D", Region::Label)), QStringLiteral("D\nhttps://example.test/D\n\nme\nsecret"));
    // Over empty space the tip begins with the visit hint text.
    EXPECT_TRUE(tipAt(emptySpace()).startsWith(context->text(foundation::Text::TreeTipVisit)));
}

} // namespace
