/*
 * Exercises the drag-and-drop list box in two settings: first the drop and scroll arithmetic
 * alone, then a last-visited list of five rows and a hot list of three bookmarks, driven by
 * synthetic mouse and key events on the viewport. Each fixture builds its store, a model over that
 * store and the box over the model. It shows the box so rows get geometry, and records what the
 * model's opener or hooks receive. Checks read the store back through order() or the model, so
 * they see what the box changed and not only what it shows.
 */
#include "panel/CDragAndDropListBox.h"
#include "panel/HotListModel.h"
#include "panel/LastVisitModel.h"
#include "panel/LinkRowDelegate.h"
#include "panel/ListDrag.h"
#include "panel/PanelTestSupport.h"
#include "store/Fingerprint.h"
#include "store/LastVisitList.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

using namespace mv;

namespace {

// With five rows, a row moved down lands one above its target, because taking it out shifts the
// rows below it up: source 0 on target 2 gives row 1. A move up keeps the target index, and target
// 5, past the end, gives the last row, 4.
TEST(ListDrag, ADroppedRowEndsAboveTheTargetOrLast) {
    struct DropCase {
        int source;
        int target; // 5: below the last row
        int row;
    };
    const std::vector<DropCase> cases{
        {2, 0, 0}, // the third row dropped on the first becomes the first
        {0, 2, 1}, // the first dropped on the third becomes the second
        {1, 5, 4}, {4, 5, 4}, {3, 3, 3}, {1, 2, 1}, {4, 0, 0},
    };
    for (const DropCase& c : cases) {
        EXPECT_EQ(panel::droppedRow(c.source, c.target, 5), c.row) << c.source << " on " << c.target;
    }
}

// The expected intervals fit 250 divided by one plus the whole rows of distance. At 32 pixels per
// row, 31 pixels is 0 rows, so 250; 64 is 2 rows, so 250 / 3 = 83; 320 is 10 rows, so 250 / 11 =
// 22.
TEST(ListDrag, TheFartherThePointerTheFasterTheScroll) {
    struct IntervalCase {
        int distance;
        int interval;
    };
    const std::vector<IntervalCase> cases{{1, 250}, {31, 250}, {32, 125}, {63, 125}, {64, 83}, {320, 22}};
    for (const IntervalCase& c : cases) {
        EXPECT_EQ(panel::autoScrollInterval(c.distance, 32), c.interval) << c.distance;
    }
    // With one-pixel rows, 10 pixels count as 10 rows, so 250 / 11 = 22.
    EXPECT_EQ(panel::autoScrollInterval(10, 0), 22) << "a row height of nothing counts as one pixel";
}

class LastListBoxTest : public test::PanelTest {
protected:
    LastListBoxTest() {
        fill("ABCDE");
        // Titles are stored with three leading spaces, so the opener and order() trim them to
        // compare plain letters.
        model.setOpener([this](const store::LastVisitEntry& entry) { opened.push_back(entry.text.trimmed()); });
        box.resize(240, 6 * 32 + 2 * box.frameWidth()); // room below the five rows
        box.show();
    }

    // Replaces the whole list, so each case in a loop starts from the same rows; each entry's
    // fingerprint is computed from the address built from its one-letter title.
    void fill(const std::string& titles) {
        list.clear();
        for (const char title : titles) {
            const QString address = test::addressFor(std::string(1, title));
            list.append({store::computeFingerprint(address), store::kDefaultBrowser, 0, address,
                         QStringLiteral("   ") + QLatin1Char(title)});
        }
    }

    std::string order() const {
        std::string titles;
        for (int row = 0; row < list.count(); ++row) {
            titles += list.entry(row).text.trimmed().toStdString();
        }
        return titles;
    }

    QWidget* viewport() const { return box.viewport(); }
    QPoint rowCentre(int row) const { return box.visualRect(model.index(row)).center(); }
    // Two pixels above the viewport's bottom edge, in the empty sixth row that the fixture's
    // height leaves below the five rows.
    QPoint belowRows() const { return {20, viewport()->height() - 2}; }

    void press(const QPoint& at) {
        test::sendMouse(viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    // The event changes no button but reports the left button as held, as during a drag.
    void moveTo(const QPoint& at) { test::sendMouse(viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(const QPoint& at) { test::sendMouse(viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, {}); }

    // Members are built in declaration order, and the model refers to list and the box to model,
    // so this order must hold.
    store::LastVisitList list;
    panel::LastVisitModel model{list, context->browsers(), *icons};
    panel::CDragAndDropListBox box{model, *context};
    std::vector<QString> opened;
};

TEST_F(LastListBoxTest, DraggingARowMovesItWhereTheMarkShows) {
    struct DragCase {
        int source;
        int target; // -1: below the last row; -2: outside the list
        std::string order;
        int selected;
        bool marked;
    };
    const std::vector<DragCase> cases{
        {2, 0, "CABDE", 0, true},  {0, 2, "BACDE", 1, true},  {1, -1, "ACDEB", 4, true},
        {3, 3, "ABCDE", 3, false}, {1, -2, "ABCDE", 1, true},
    };
    // Each case refills the list and scrolls to the top, so the positions from rowCentre match
    // what the box sees.
    for (const DragCase& c : cases) {
        fill("ABCDE");
        box.verticalScrollBar()->setValue(0);
        press(rowCentre(c.source));
        EXPECT_EQ(box.selectedRow(), c.source);
        const QPoint target = c.target >= 0 ? rowCentre(c.target) : belowRows();
        // The first move, three pixels within the source row, comes before the move to the target;
        // the test expects dragging to be on after both.
        moveTo(rowCentre(c.source) + QPoint(0, 3));
        moveTo(target);
        EXPECT_TRUE(box.drag().dragging);
        // Dropping a row on itself (3 on 3) shows no mark, and that case leaves the order
        // unchanged.
        EXPECT_EQ(box.drag().marksTarget(), c.marked) << c.source << " to " << c.target;
        // In the outside case the release lands 50 pixels below the viewport, so the order and
        // selection stay as they were, even though the mark showed while the pointer was below the
        // rows.
        release(c.target == -2 ? QPoint(20, viewport()->height() + 50) : target);
        EXPECT_EQ(order(), c.order) << c.source << " to " << c.target;
        EXPECT_EQ(box.selectedRow(), c.selected) << c.source << " to " << c.target;
        EXPECT_FALSE(box.drag().dragging);
        // A period of zero means no auto-scroll runs once the drag has ended.
        EXPECT_EQ(box.autoScrollPeriod(), 0);
    }
}

TEST_F(LastListBoxTest, APointerBelowTheListScrollsFasterTheFartherAway) {
    // Twenty rows in a box sized for six make the list scrollable.
    fill("ABCDEFGHIJKLMNOPQRST");
    press(rowCentre(0));
    // Moving to the next row starts the drag, so the moves below the viewport count as drag moves.
    moveTo(rowCentre(1));
    const int bottom = viewport()->rect().bottom();
    struct ScrollCase {
        int below;
        int period;
        int target; // one step is taken at once when the period changes
        int scrolled;
    };
    // The periods match autoScrollInterval with 32-pixel rows: 10 and 20 pixels are under one row,
    // so 250; 40 is one row, so 125; 70 is two rows, so 83. Because 20 keeps the period of 10, it
    // takes no new step and the scroll value stays 1.
    const std::vector<ScrollCase> cases{{10, 250, 2, 1}, {20, 250, 2, 1}, {40, 125, 3, 2}, {70, 83, 4, 3}};
    for (const ScrollCase& c : cases) {
        moveTo({20, bottom + c.below});
        EXPECT_EQ(box.autoScrollPeriod(), c.period) << c.below;
        EXPECT_EQ(box.drag().target, c.target) << c.below;
        EXPECT_EQ(box.verticalScrollBar()->value(), c.scrolled) << c.below;
    }
    // Above the top, 40 pixels again give 125; the test expects the target to stay at 3.
    moveTo({20, -40});
    EXPECT_EQ(box.autoScrollPeriod(), 125) << "above the list";
    EXPECT_EQ(box.drag().target, 3);
    moveTo(rowCentre(3));
    EXPECT_EQ(box.autoScrollPeriod(), 0) << "back over the rows";
    // Releasing ends the drag, so the fixture is not left in the middle of one.
    release(rowCentre(3));
}

TEST_F(LastListBoxTest, Keyboard) {
    struct KeyCase {
        int selected;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string order;
        int selectedAfter;
        std::vector<QString> opened;
    };
    // Ctrl+Up on row 1 swaps it with row 0, and the selection follows to 0; at the first row
    // Ctrl+Up does nothing, and at the last row Ctrl+Down does nothing. Deleting row 2 keeps the
    // selection at index 2, now on D, while deleting the last row selects the new last row, 3.
    const std::vector<KeyCase> cases{
        {1, Qt::Key_Return, {}, "ABCDE", 1, {QStringLiteral("B")}},
        {1, Qt::Key_Enter, Qt::ControlModifier, "ABCDE", 1, {}}, // nothing to edit here
        {3, Qt::Key_Space, {}, "ABCDE", 3, {QStringLiteral("D")}},
        {1, Qt::Key_Up, Qt::ControlModifier, "BACDE", 0, {}},
        {0, Qt::Key_Up, Qt::ControlModifier, "ABCDE", 0, {}},
        {3, Qt::Key_Down, Qt::ControlModifier, "ABCED", 4, {}},
        {4, Qt::Key_Down, Qt::ControlModifier, "ABCDE", 4, {}},
        {2, Qt::Key_Delete, {}, "ABDE", 2, {}},
        {4, Qt::Key_Delete, {}, "ABCD", 3, {}}, // the last row went: the one above is selected
        {1, Qt::Key_Down, {}, "ABCDE", 2, {}},
    };
    for (const KeyCase& c : cases) {
        fill("ABCDE");
        opened.clear();
        box.selectRow(c.selected);
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(order(), c.order) << c.key;
        EXPECT_EQ(box.selectedRow(), c.selectedAfter) << c.key;
        EXPECT_EQ(opened, c.opened) << c.key;
    }
}

TEST_F(LastListBoxTest, DeleteAnnouncesTheRowSoTheViewCanSaveIt) {
    QSignalSpy deleted(&box, &panel::CDragAndDropListBox::rowDeleted);
    // With no selection, deleteSelected returns false and, as the count of 1 below shows, emits no
    // rowDeleted.
    box.clearSelection();
    EXPECT_FALSE(box.deleteSelected());
    box.selectRow(0);
    EXPECT_TRUE(box.deleteSelected());
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(order(), "BCDE");
}

TEST_F(LastListBoxTest, DoubleClickVisitsTheRowUnderThePointer) {
    // In this list a Ctrl double-click visits like a plain one, so D opens. A right-button
    // double-click opens nothing, and so does a double-click below the single row of the refilled
    // list.
    test::sendMouse(viewport(), QEvent::MouseButtonDblClick, rowCentre(2), Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(viewport(), QEvent::MouseButtonDblClick, rowCentre(3), Qt::LeftButton, Qt::LeftButton,
                    Qt::ControlModifier);
    test::sendMouse(viewport(), QEvent::MouseButtonDblClick, rowCentre(1), Qt::RightButton, Qt::RightButton);
    fill("A");
    test::sendMouse(viewport(), QEvent::MouseButtonDblClick, belowRows(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("C"), QStringLiteral("D")}));
}

TEST_F(LastListBoxTest, RowsAreTallEnoughForIconsAndFollowTheFont) {
    // The default row height is 32 pixels.
    EXPECT_EQ(box.visualRect(model.index(0)).height(), 32);
    const QRect row = box.visualRect(model.index(0));
    EXPECT_EQ(box.indexAt({viewport()->width() - 3, row.center().y()}), model.index(0))
        << "the whole width of a row belongs to it";
    QFont large = box.font();
    large.setPixelSize(40);
    box.setFont(large);
    // Processing events lets the font change reach the view before its geometry is read.
    QApplication::processEvents();
    // With a 40-pixel font, the row height becomes the font's line height plus 4. The assertion
    // makes sure this height exceeds 32, so the check exercises the font rule and not the default
    // height.
    const int expected = box.fontMetrics().height() + 4;
    ASSERT_GT(expected, 32);
    EXPECT_EQ(box.rowHeight(), expected);
    EXPECT_EQ(box.visualRect(model.index(0)).height(), expected);
}

TEST_F(LastListBoxTest, TooltipsAndTheMenuOfTheLastList) {
    // A row's tooltip is its trimmed title, a newline and its address. Over the empty area below
    // the rows, the tooltip joins the visit and edit hints with a blank line.
    EXPECT_EQ(box.toolTipAt(rowCentre(0)), QStringLiteral("A\n") + test::addressFor("A"));
    fill("AB");
    EXPECT_EQ(box.toolTipAt(belowRows()), context->text(foundation::Text::TreeTipVisit) + QStringLiteral("\n\n") +
                                              context->text(foundation::Text::TreeTipEdit));

    QMenu menu;
    box.fillContextMenu(menu);
    // The last list's menu has a single action, visit, and triggering it opens the selected row.
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().at(0)->text(), context->text(foundation::Text::ListMenuVisit));
    box.selectRow(1);
    menu.actions().at(0)->trigger();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("B")});
}

class HotListBoxTest : public test::PanelTest {
protected:
    HotListBoxTest() {
        // The three root items A, B and C are all made hot, so the hot model shows three rows in
        // that order.
        test::buildTree(mv::test::mutableTree(document), {"A", "B", "C"});
        for (int row = 0; row < 3; ++row) {
            document.setHot(document.tree().root()->child(row), true);
        }
        // The first hook records visits; the second records edits and returns true.
        model.setHooks({[this](store::BookmarkItem* item) { visited.push_back(item->title()); },
                        [this](store::BookmarkItem* item) {
                            edited.push_back(item->title());
                            return true;
                        }});
        box.resize(240, 200);
        box.show();
    }

    QPoint rowCentre(int row) const { return box.visualRect(model.index(row)).center(); }

    panel::HotListModel model{document, *context, *icons};
    panel::CDragAndDropListBox box{model, *context};
    std::vector<QString> visited;
    std::vector<QString> edited;
};

TEST_F(HotListBoxTest, ControlEditsWhereThePlainActVisits) {
    QWidget* viewport = box.viewport();
    box.selectRow(1);
    // Ctrl+Return calls the edit hook and plain Return the visit hook for the selected row B; a
    // Ctrl double-click edits the row under the pointer.
    QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Return);
    test::sendMouse(viewport, QEvent::MouseButtonDblClick, rowCentre(2), Qt::LeftButton, Qt::LeftButton,
                    Qt::ControlModifier);
    test::sendMouse(viewport, QEvent::MouseButtonDblClick, rowCentre(0), Qt::RightButton, Qt::RightButton);
    test::sendMouse(viewport, QEvent::MouseButtonDblClick, rowCentre(0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(edited, (std::vector<QString>{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
    EXPECT_EQ(visited, (std::vector<QString>{QStringLiteral("B"), QStringLiteral("A")}));

    QMenu menu;
    box.fillContextMenu(menu);
    // The hot list's menu has two actions, the second being edit, where the last list's menu had
    // only visit.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(1)->text(), context->text(foundation::Text::ListMenuEdit));
    menu.actions().at(1)->trigger();
    EXPECT_EQ(edited.back(), QStringLiteral("A"));
}

TEST_F(HotListBoxTest, DraggingAHotRowReordersTheHotListThroughTheDocument) {
    std::vector<std::shared_ptr<store::DocumentCommand>> done;
    // Every command the document performs is collected, so the test can tell that the drag went
    // through the document as exactly one command.
    QObject::connect(&document, &store::BookmarkDocument::performed,
                     [&done](const std::shared_ptr<store::DocumentCommand>& command) { done.push_back(command); });
    QWidget* viewport = box.viewport();
    test::sendMouse(viewport, QEvent::MouseButtonPress, rowCentre(0), Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(viewport, QEvent::MouseMove, rowCentre(2), Qt::NoButton, Qt::LeftButton);
    // Ten pixels below the bottom of row 2, the last of three rows, so the drop goes after the
    // last row.
    const QPoint below(20, box.visualRect(model.index(2)).bottom() + 10);
    test::sendMouse(viewport, QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    test::sendMouse(viewport, QEvent::MouseButtonRelease, below, Qt::LeftButton, {});
    EXPECT_EQ(model.itemAt(2)->title(), QStringLiteral("A"));
    EXPECT_EQ(box.selectedRow(), 2);
    ASSERT_EQ(done.size(), 1u);
    // Reverting that single command puts A back at the top, which shows the reorder is held in the
    // command.
    document.revert(*done.front());
    EXPECT_EQ(model.itemAt(0)->title(), QStringLiteral("A"));

    box.selectRow(0);
    // Delete on row 0 shrinks the hot list to two rows, while the tree keeps all three items.
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(document.tree().root()->child(0)->record()->hot, 0) << "the bookmark stays, no longer hot";
    EXPECT_EQ(document.tree().itemCount(), 3);
}

} // namespace
