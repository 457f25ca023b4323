/*
 * Tests the drag-and-drop rules as free functions. They cover the delay before a drag may start,
 * the drop mode chosen from the target and the pointer's region, and how hovering counts toward
 * opening a folder. The last tests build a plan with planDrop from the dragged item, target, mode
 * and marked items. performDrop then applies the plan through the selection and expansion and
 * reports whether anything moved. Each drop row uses a fresh document, so every row starts from
 * the same shape.
 */
#include "panel/TreeDropRules.h"
#include "panel/TreeExpansion.h"
#include "panel/TreeSelection.h"
#include "panel/TreeStateSupport.h"
#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <gtest/gtest.h>

using namespace mv;
using mv::test::named;
using mv::test::TreeState;
using panel::DropMode;
using panel::TreeHitRegion;

namespace {

// F and G are folders with children; X, Y and Z are top-level links.
const std::vector<std::string> kOutline{"F", "  F1", "  F2", "G", "  G1", "X", "Y", "Z"};
constexpr const char* kStartShape = "F(F1,F2),G(G1),X,Y,Z";

// The two times differ by 79 in the first call, which is too soon, and by 80 in the second, which
// is enough.
TEST(TreeDropRules, ADragStartsOnlyAfterTheDelay) {
    EXPECT_FALSE(panel::dragMayStart(1000, 1079));
    EXPECT_TRUE(panel::dragMayStart(1000, 1080));
}

// With F dragged and Z also marked, the region over G decides the mode: icon, indent and button
// give InsertBefore, while label and right give InsertInto. F itself, its child F1 and the marked
// Z give NoDrop in every region.
TEST(TreeDropRules, ModeFollowsTheTargetAndWhereThePointerIs) {
    store::BookmarkTree tree;
    test::buildTree(tree, kOutline);
    test::setState(tree, {"F,Z", "F", ""});
    struct Row {
        const char* target;
        TreeHitRegion region;
        DropMode mode;
    };
    const Row rows[] = {
        {"G", TreeHitRegion::Icon, DropMode::InsertBefore},   {"G", TreeHitRegion::Indent, DropMode::InsertBefore},
        {"G", TreeHitRegion::Button, DropMode::InsertBefore}, {"G", TreeHitRegion::Label, DropMode::InsertInto},
        {"G", TreeHitRegion::Right, DropMode::InsertInto},    {"F", TreeHitRegion::Label, DropMode::NoDrop},
        {"F1", TreeHitRegion::Label, DropMode::NoDrop},       {"F1", TreeHitRegion::Icon, DropMode::NoDrop},
        {"Z", TreeHitRegion::Label, DropMode::NoDrop},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(panel::dropModeFor(named(tree, row.target), row.region, named(tree, "F")), row.mode) << row.target;
    }
}

// The first move over G starts the count. Four more return false and the fifth further one returns
// true, after which counting restarts. Moving onto another item resets the count.
TEST(TreeDropRules, AFolderOpensAfterFiveFurtherMovesOverIt) {
    store::BookmarkTree tree;
    test::buildTree(tree, kOutline);
    panel::HoverExpansion hover;
    EXPECT_FALSE(hover.moveOver(named(tree, "G")));
    for (int move = 1; move <= 4; ++move) {
        EXPECT_FALSE(hover.moveOver(named(tree, "G"))) << move;
    }
    EXPECT_TRUE(hover.moveOver(named(tree, "G")));
    EXPECT_FALSE(hover.moveOver(named(tree, "G"))); // counting again
    EXPECT_FALSE(hover.moveOver(named(tree, "F"))); // another item starts over
}

struct DropRow {
    const char* what;
    TreeState start;
    std::string dragged;
    std::string target;
    DropMode mode;
    bool moves;
    std::string shape;
    std::string focus;
    std::string expanded;
};

// InsertBefore places the marked items in reverse order, so F1, X, Z before G1 gives G(Z,X,F1,G1).
// InsertInto appends them at the folder's end in their order.
const DropRow kDropRows[] = {
    {"three marked items before an item arrive in reverse order",
     {"F1,X,Z", "X", ""},
     "X",
     "G1",
     DropMode::InsertBefore,
     true,
     "F(F2),G(Z,X,F1,G1),Y",
     "F1",
     "F,G"},
    {"into a folder they keep their order at its end",
     {"F1,X,Z", "X", ""},
     "X",
     "G",
     DropMode::InsertInto,
     true,
     "F(F2),G(G1,F1,X,Z),Y",
     "F1",
     "F,G"},
    {"a folder onto its own child moves nothing",
     {"F", "F", ""},
     "F",
     "F1",
     DropMode::InsertInto,
     false,
     kStartShape,
     "F",
     "F,G"},
    {"a folder before its own child moves nothing",
     {"F", "F", ""},
     "F",
     "F2",
     DropMode::InsertBefore,
     false,
     kStartShape,
     "F",
     "F,G"},
    {"a marked folder holding the new parent stays, the others go",
     {"F,X", "X", ""},
     "X",
     "F2",
     DropMode::InsertBefore,
     true,
     "F(F1,X,F2),G(G1),Y,Z",
     "X",
     "F,G"},
    {"onto a marked item nothing moves",
     {"X,Y", "X", ""},
     "X",
     "Y",
     DropMode::InsertInto,
     false,
     kStartShape,
     "X",
     "F,G"},
    {"the no-drop mode moves nothing", {"X", "X", ""}, "X", "G", DropMode::NoDrop, false, kStartShape, "X", "F,G"},
    {"without a target nothing moves", {"X", "X", ""}, "X", "", DropMode::InsertInto, false, kStartShape, "X", "F,G"},
    {"a link dropped into a link makes it an open folder",
     {"X", "X", ""},
     "X",
     "Y",
     DropMode::InsertInto,
     true,
     "F(F1,F2),G(G1),Y(X),Z",
     "X",
     "F,G,Y"},
    {"the last child dragged out leaves a link",
     {"G1", "G1", ""},
     "G1",
     "X",
     DropMode::InsertBefore,
     true,
     "F(F1,F2),G,G1,X,Y,Z",
     "G1",
     "F"},
    {"marked children go with their marked folder",
     {"F,F1", "F", ""},
     "F",
     "Y",
     DropMode::InsertInto,
     true,
     "G(G1),X,Y(F(F1,F2)),Z",
     "F",
     "G,Y,F"},
    {"before the first item of the tree",
     {"Z", "Z", ""},
     "Z",
     "F",
     DropMode::InsertBefore,
     true,
     "Z,F(F1,F2),G(G1),X,Y",
     "Z",
     "F,G"},
};

TEST(TreeDropRules, DropsMoveTheMarkedItems) {
    for (const DropRow& row : kDropRows) {
        SCOPED_TRACE(row.what);
        store::BookmarkDocument document;
        store::BookmarkTree& tree = mv::test::mutableTree(document);
        test::buildTree(tree, kOutline);
        test::expand(tree, {"F", "G"});
        test::setState(tree, row.start);
        panel::TreeSelection selection(tree);
        panel::TreeExpansion expansion(tree, selection);
        store::BookmarkItem* dragged = named(tree, row.dragged);
        const store::BookmarkRecord* record = dragged->record();
        // The item count is taken before the drop to check that no record is lost or duplicated.
        const int items = tree.itemCount();

        // The plan comes from the marked set, not only the dragged item, so the other marked items
        // move with it.
        const panel::DropPlan plan = panel::planDrop(dragged, named(tree, row.target), row.mode, selection.marked());
        EXPECT_EQ(panel::performDrop(document, selection, expansion, plan), row.moves);
        EXPECT_EQ(test::shape(tree), row.shape);
        EXPECT_EQ(test::stateOf(tree).focus, row.focus);
        EXPECT_EQ(test::expandedFolders(tree), row.expanded);
        // The document is marked modified exactly when the drop moves something.
        EXPECT_EQ(document.isModified(), row.moves);
        // Every record is there once, the dragged one the same object as before.
        EXPECT_EQ(tree.itemCount(), items);
        EXPECT_EQ(dragged->record(), record);
        EXPECT_EQ(tree.itemForRecord(record), dragged);
    }
}

// After the drop the marks stay on the same three items, and the focus goes to F1, the first of
// them in tree order.
TEST(TreeDropRules, MovedItemsKeepTheirMarks) {
    store::BookmarkDocument document;
    test::buildTree(mv::test::mutableTree(document), kOutline);
    test::expand(mv::test::mutableTree(document), {"F", "G"});
    test::setState(mv::test::mutableTree(document), {"F1,X,Z", "Z", ""});
    panel::TreeSelection selection(mv::test::mutableTree(document));
    panel::TreeExpansion expansion(mv::test::mutableTree(document), selection);
    const panel::DropPlan plan = panel::planDrop(named(document.tree(), "Z"), named(document.tree(), "G"),
                                                 DropMode::InsertInto, selection.marked());
    ASSERT_TRUE(panel::performDrop(document, selection, expansion, plan));
    EXPECT_EQ(test::stateOf(document.tree()), (TreeState{"F1,X,Z", "F1", ""}));
}

} // namespace
