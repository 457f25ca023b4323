/*
 * Table-driven checks of the tree's selection rules. Each row states marks, focus and anchor as
 * text, feeds a list of presses, clicks, drags, caret moves, arrow steps, select-all or
 * select-none, or a collapse, and then compares the resulting state. One fixture builds a
 * seven-item tree with A open and shares a single TreeSelection and TreeExpansion across every
 * row, so each row must reset the tree before its inputs run. Further tests cover the order of
 * marked(), the rubber band's rules with each modifier, and the command flags that
 * treeCommandState derives from the focused item.
 */
#include "panel/TreeSelection.h"
#include "panel/RubberBandSelection.h"
#include "panel/ShownItems.h"
#include "panel/TreeCommandState.h"
#include "panel/TreeExpansion.h"
#include "panel/TreeStateSupport.h"
#include "store/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace mv;
using mv::test::named;
using mv::test::TreeState;
using panel::TreeSelection;

namespace {

// A is open, C is closed: the shown rows are A, A1, A2, B, C, D.
class TreeSelectionTest : public testing::Test {
protected:
    // Two leading spaces put an item under the one above it, so A holds A1 and A2, and C holds C1.
    TreeSelectionTest() {
        test::buildTree(tree, {"A", "  A1", "  A2", "B", "C", "  C1", "D"});
        test::expand(tree, {"A"});
    }

    store::BookmarkTree tree;
    // Members initialise in declaration order, so the tree exists before the selection, and the
    // selection before the expansion that receives it; the collapse rows depend on the expansion
    // moving marks and focus through this selection.
    TreeSelection selection{tree};
    panel::TreeExpansion expansion{tree, selection};
};

// One step of a row. An empty item title resolves to no item, and only Press and Click read the
// button and modifiers.
struct Input {
    enum Kind { Press, Click, DragFrom, MoveCaret, Up, Down, ShiftUp, ShiftDown, SelectAll, SelectNone, Collapse };
    Kind kind;
    std::string item{};
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers{};
};

constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
const Qt::KeyboardModifiers kNone{};
const Qt::KeyboardModifiers kCtrl{Qt::ControlModifier};
const Qt::KeyboardModifiers kShift{Qt::ShiftModifier};
const Qt::KeyboardModifiers kBoth{Qt::ControlModifier | Qt::ShiftModifier};

Input press(const std::string& item, Qt::MouseButton button = L, Qt::KeyboardModifiers modifiers = {}) {
    return {Input::Press, item, button, modifiers};
}
Input click(const std::string& item, Qt::MouseButton button = L, Qt::KeyboardModifiers modifiers = {}) {
    return {Input::Click, item, button, modifiers};
}
// Kinds made here always carry the left button and no modifiers.
Input act(Input::Kind kind, const std::string& item = {}) {
    return {kind, item};
}

// start and end are TreeState triples of marks, focus and anchor, with "" for none.
struct SelectionRow {
    const char* what;
    TreeState start;
    std::vector<Input> inputs;
    TreeState end;
};

// Example of a hidden anchor: anchor C1 sits inside closed C, so a Shift press on A ranges over
// the shown rows A through C, leaves C1 unmarked and keeps C1 as the anchor.
const SelectionRow kSelectionRows[] = {
    {"a press on an unmarked item marks only it", {"A1,B", "B", "A1"}, {press("D")}, {"D", "D", ""}},
    {"a press on a marked item keeps the others for a drag", {"A1,B", "B", "A1"}, {press("A1")}, {"A1,B", "A1", ""}},
    {"the click that follows leaves it alone", {"A1,B", "B", "A1"}, {press("A1"), click("A1")}, {"A1", "A1", ""}},
    {"Shift ranges from the anchor", {"A1", "A1", "A1"}, {press("B", L, kShift)}, {"A1,A2,B", "B", "A1"}},
    {"Shift without an anchor starts at the focus", {"A2", "A2", ""}, {press("D", L, kShift)}, {"A2,B,C,D", "D", "A2"}},
    {"Shift ranges upwards", {"", "B", ""}, {press("A", L, kShift)}, {"A,A1,A2,B", "A", "B"}},
    {"Shift without focus or anchor starts at the item", {"", "", ""}, {press("B", L, kShift)}, {"B", "B", "B"}},
    {"an anchor in a closed folder bounds the range",
     {"", "D", "C1"},
     {press("A", L, kShift)},
     {"A,A1,A2,B,C", "A", "C1"}},
    {"Ctrl+Shift adds the range", {"D", "A1", "A1"}, {press("A2", L, kBoth)}, {"A1,A2,D", "A2", "A1"}},
    {"a Shift click changes nothing more",
     {"A1", "A1", "A1"},
     {press("B", L, kShift), click("B", L, kShift)},
     {"A1,A2,B", "B", "A1"}},
    {"a Ctrl press waits for the click", {"A1", "A1", "A1"}, {press("B", L, kCtrl)}, {"A1", "A1", ""}},
    {"a Ctrl click marks", {"A1", "A1", ""}, {press("B", L, kCtrl), click("B", L, kCtrl)}, {"A1,B", "B", ""}},
    {"a Ctrl click unmarks", {"A1,B", "B", ""}, {press("A1", L, kCtrl), click("A1", L, kCtrl)}, {"B", "A1", ""}},
    {"a right press is a left press", {"A1,B", "B", "A1"}, {press("D", R)}, {"D", "D", ""}},
    {"a right click changes nothing more", {"A1,B", "B", "A1"}, {press("A1", R), click("A1", R)}, {"A1,B", "A1", ""}},
    {"Ctrl right press sets the anchor", {"A1", "A1", ""}, {press("B", R, kCtrl)}, {"A1", "A1", "B"}},
    {"Shift click after a Ctrl right click",
     {"A1", "A1", ""},
     {press("B", R, kCtrl), click("B", R, kCtrl), press("D", L, kShift), click("D", L, kShift)},
     {"B,C,D", "D", "B"}},
    {"a Shift right press changes nothing", {"A1", "A1", "A1"}, {press("D", R, kShift)}, {"A1", "A1", "A1"}},
    {"a drag marks and focuses the pressed item",
     {"A1", "A1", ""},
     {press("B", L, kCtrl), act(Input::DragFrom, "B")},
     {"A1,B", "B", ""}},
    {"the caret takes its mark along", {"A1,B", "B", "A1"}, {act(Input::MoveCaret, "D")}, {"A1,D", "D", "A1"}},
    {"Down clears the marks and marks the next row", {"A,B", "A1", ""}, {act(Input::Down)}, {"A2", "A2", ""}},
    {"Down on the last row leaves nothing marked", {"D", "D", ""}, {act(Input::Down)}, {"", "D", ""}},
    {"Up passes over a closed folder's children", {"D", "D", ""}, {act(Input::Up)}, {"C", "C", ""}},
    {"Down without a focus starts at the top", {"B", "", ""}, {act(Input::Down)}, {"A", "A", ""}},
    {"Down keeps the anchor", {"A1", "A1", "A1"}, {act(Input::Down)}, {"A2", "A2", "A1"}},
    {"Shift+Down ranges from the focus",
     {"A1", "A1", ""},
     {act(Input::ShiftDown), act(Input::ShiftDown)},
     {"A1,A2,B", "B", "A1"}},
    {"Shift+Up comes back past the anchor",
     {"A2", "A2", ""},
     {act(Input::ShiftDown), act(Input::ShiftUp), act(Input::ShiftUp)},
     {"A1,A2", "A1", "A2"}},
    {"Shift+Down keeps an existing anchor", {"", "A", "B"}, {act(Input::ShiftDown)}, {"A1,A2,B", "A1", "B"}},
    {"Ctrl+A marks every shown row", {"B", "B", ""}, {act(Input::SelectAll)}, {"A,A1,A2,B,C,D", "B", ""}},
    {"Esc clears every mark", {"A,B", "B", "A"}, {act(Input::SelectNone)}, {"", "B", "A"}},
    {"collapsing takes the marks and the focus below",
     {"A1,A2,D", "A2", "A1"},
     {act(Input::Collapse, "A")},
     {"D", "", "A1"}},
    {"a marked folder takes the focus from below", {"A,A2", "A2", ""}, {act(Input::Collapse, "A")}, {"A", "A", ""}},
    {"a focus elsewhere stays", {"A1,B", "B", ""}, {act(Input::Collapse, "A")}, {"B", "B", ""}},
};

TEST_F(TreeSelectionTest, FollowsTheRules) {
    for (const SelectionRow& row : kSelectionRows) {
        SCOPED_TRACE(row.what);
        // Collapse rows close A, and the tree carries over from row to row, so A is reopened
        // before the start state is applied.
        test::expand(tree, {"A"});
        test::setState(tree, row.start);
        for (const Input& input : row.inputs) {
            // For steps without a title this is null, and step, selectAll and selectNone do not
            // use it.
            store::BookmarkItem* item = named(tree, input.item);
            switch (input.kind) {
            case Input::Press:
                selection.press(item, input.button, input.modifiers);
                break;
            case Input::Click:
                selection.click(item, input.button, input.modifiers);
                break;
            case Input::DragFrom:
                selection.dragFrom(item);
                break;
            case Input::MoveCaret:
                selection.moveCaret(item);
                break;
            case Input::Up:
            case Input::Down:
                // The second argument tells step whether Shift is held; the Shift kinds below pass
                // true.
                selection.step(input.kind == Input::Up ? TreeSelection::Step::Up : TreeSelection::Step::Down, false);
                break;
            case Input::ShiftUp:
            case Input::ShiftDown:
                selection.step(input.kind == Input::ShiftUp ? TreeSelection::Step::Up : TreeSelection::Step::Down,
                               true);
                break;
            case Input::SelectAll:
                selection.selectAll();
                break;
            case Input::SelectNone:
                selection.selectNone();
                break;
            case Input::Collapse:
                expansion.setExpanded(item, false);
                break;
            }
        }
        // stateOf lists marks in pre-order over the whole tree, hidden items included, so a mark
        // left on a collapsed child would still show here.
        EXPECT_EQ(test::stateOf(tree), row.end);
    }
}

TEST_F(TreeSelectionTest, SelectedItemsAreTheShownMarkedOnesInDisplayOrder) {
    // C1 is marked but hidden under closed C, and the marks are given out of order; marked() drops
    // C1 and returns shown rows top to bottom, and the count agrees with that list rather than
    // with all four marks.
    test::setState(tree, {"D,C1,A2,A", "", ""});
    EXPECT_EQ(test::titles(selection.marked()), "A,A2,D");
    EXPECT_EQ(selection.markedCount(), 3);
}

// With no steps the band is never opened, so finish acts on a plain press on empty space; escape
// picks cancel over finish.
struct BandRow {
    const char* what;
    std::string startMarks;
    Qt::KeyboardModifiers modifiers;
    // Each step is the set of shown rows inside the band; "-" ends with Esc, "" without opening.
    std::vector<std::string> steps;
    bool escape;
    std::string marks;
};

// Ctrl example: A1 and D are marked and the band covers A1, A2 and B, so A1 is toggled off, A2 and
// B on, and D, outside the band, is untouched, giving A2,B,D.
const BandRow kBandRows[] = {
    {"a band replaces the marks", "A1,D", kNone, {"A,A1"}, false, "A,A1"},
    {"rows the band leaves lose their marks", "A1,D", kNone, {"A,A1,A2", "A"}, false, "A"},
    {"a click on empty space clears the marks", "A1,D", kNone, {}, false, ""},
    {"a Ctrl click on empty space keeps them", "A1,D", kCtrl, {}, false, "A1,D"},
    {"a Shift click on empty space keeps them", "A1,D", kShift, {}, false, "A1,D"},
    {"with Ctrl the band toggles what was marked", "A1,D", kCtrl, {"A1,A2,B"}, false, "A2,B,D"},
    {"with Ctrl a row the band leaves gets its mark back", "A1,D", kCtrl, {"A1,A2,B", "B"}, false, "A1,B,D"},
    {"with Shift the band adds", "A1,D", kShift, {"A1,A2"}, false, "A1,A2,D"},
    {"with Shift a marked row the band leaves goes", "A1,D", kShift, {"A1,A2", "A2"}, false, "A2,D"},
    {"Esc ends the band and clears every mark", "A1,D", kCtrl, {"B"}, true, ""},
};

TEST_F(TreeSelectionTest, RubberBandFollowsTheRules) {
    for (const BandRow& row : kBandRows) {
        SCOPED_TRACE(row.what);
        test::setState(tree, {row.startMarks, "", ""});
        // A fresh band per row; begin takes the modifiers before any open, which happens only on
        // the first step.
        panel::RubberBandSelection band(tree);
        band.begin(row.modifiers);
        for (const std::string& step : row.steps) {
            if (!band.isOpen()) {
                band.open();
            }
            // Commas around both the list and the title make the search match whole titles, so "A"
            // is not found inside "A1".
            const std::string inside = "," + step + ",";
            // Every shown row is reported on every step, inside or not, which is what lets rows
            // the band leaves be restored or dropped.
            for (store::BookmarkItem* item : panel::shownItems(tree)) {
                band.apply(item, inside.find("," + item->title().toStdString() + ",") != std::string::npos);
            }
        }
        if (row.escape) {
            band.cancel();
        } else {
            band.finish();
        }
        // Only the marks are compared; focus and anchor are not part of these rows.
        EXPECT_EQ(test::stateOf(tree).marks, row.marks);
    }
}

TEST_F(TreeSelectionTest, CommandStateFollowsTheFocus) {
    using namespace panel;
    // No focus gives no flags. A, the top row, has no up flag, while A2 and D, last among their
    // siblings, have no down flag.
    const std::pair<std::string, int> rows[] = {
        {"", 0},
        {"A", kHasFocus | kCanMoveDown},
        {"A1", kHasFocus | kCanMoveDown | kCanMoveLeft},
        {"A2", kHasFocus | kCanMoveUp | kCanMoveLeft | kCanMoveRight},
        {"B", kHasFocus | kCanMoveDown | kCanMoveUp | kCanMoveRight},
        {"D", kHasFocus | kCanMoveUp | kCanMoveRight},
    };
    for (const auto& [focus, state] : rows) {
        // The focus title is streamed into a failure so it names the row.
        EXPECT_EQ(treeCommandState(named(tree, focus)), state) << focus;
    }
}

} // namespace
