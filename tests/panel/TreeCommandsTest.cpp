/*
 * Tests the tree commands (move, delete, new item, rename, find, collapse and expand all) on a
 * small bookmark tree built from an indented outline. Table-driven tests build a fresh document,
 * selection, expansion and commands for each row, since every command changes the tree.
 * Single-scenario tests use the fixture, which builds the same objects in the same order. Results
 * are checked as a shape string, where parentheses list a folder's children, and as a TreeState
 * whose first two fields are the marked titles and the focused title.
 */
#include "panel/TreeCommands.h"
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
using Move = panel::TreeCommands::Move;

namespace {

// The shape of the outline the fixture and each table row build; rows that expect nothing to
// change compare against it.
constexpr const char* kStartShape = "A(A1(A1a),A2,A3),B,C";

class TreeCommandsTest : public testing::Test {
protected:
    TreeCommandsTest() {
        // Two spaces per level give the depth: A holds A1, A2 and A3, A1 holds A1a, and B and C
        // are top-level. Only A is opened, so A1 starts closed.
        test::buildTree(tree, {"A", "  A1", "    A1a", "  A2", "  A3", "B", "C"});
        test::expand(tree, {"A"});
    }

    // Looks an item up by title, which works because every title in the outline is unique.
    store::BookmarkItem* item(const std::string& title) const { return named(tree, title); }

    // Members are initialised in declaration order, and each one uses those above it: tree refers
    // into document, selection into tree, expansion takes selection, commands take all three.
    store::BookmarkDocument document;
    store::BookmarkTree& tree = mv::test::mutableTree(document);
    panel::TreeSelection selection{tree};
    panel::TreeExpansion expansion{tree, selection};
    panel::TreeCommands commands{document, selection, expansion};
};

// One move case: the folders opened first, the title given the focus (empty for none), the
// direction, whether move() reports a change, and the shape and open folders expected afterwards.
struct MoveRow {
    const char* what;
    std::vector<std::string> expanded;
    std::string focus;
    Move move;
    bool moves;
    std::string shape;
    std::string expandedAfter;
};

// Right on A2 makes it the last child of A1 and opens A1, so "A,A1" is expected. Right on A3 goes
// into A2, which had no children and becomes an open folder.
const MoveRow kMoveRows[] = {
    {"Up on a first child does nothing", {"A"}, "A1", Move::Up, false, kStartShape, "A"},
    {"Down on a last child does nothing", {"A"}, "A3", Move::Down, false, kStartShape, "A"},
    {"Left on the top level does nothing", {"A"}, "B", Move::Left, false, kStartShape, "A"},
    {"Right on a first child does nothing", {"A"}, "A1", Move::Right, false, kStartShape, "A"},
    {"nothing focused, nothing moves", {"A"}, "", Move::Down, false, kStartShape, "A"},
    {"Up goes before the previous sibling", {"A"}, "A2", Move::Up, true, "A(A2,A1(A1a),A3),B,C", "A"},
    {"Down goes after the next sibling, closed", {"A", "A1"}, "A1", Move::Down, true, "A(A2,A1(A1a),A3),B,C", "A"},
    {"Left goes after the parent", {"A"}, "A2", Move::Left, true, "A(A1(A1a),A3),A2,B,C", "A"},
    {"Left opens the moved folder whole", {"A"}, "A1", Move::Left, true, "A(A2,A3),A1(A1a),B,C", "A,A1"},
    {"Right goes last into the previous sibling", {"A"}, "A2", Move::Right, true, "A(A1(A1a,A2),A3),B,C", "A,A1"},
    {"Right into a link makes it an open folder", {"A"}, "A3", Move::Right, true, "A(A1(A1a),A2(A3)),B,C", "A,A2"},
    {"Right at the top level", {"A"}, "C", Move::Right, true, "A(A1(A1a),A2,A3),B(C)", "A,B"},
};

// Each row gets its own document, because a move changes the tree the next row would start from.
TEST_F(TreeCommandsTest, MovesAndTheirExpansion) {
    for (const MoveRow& row : kMoveRows) {
        SCOPED_TRACE(row.what);
        store::BookmarkDocument fresh;
        test::buildTree(mv::test::mutableTree(fresh), {"A", "  A1", "    A1a", "  A2", "  A3", "B", "C"});
        test::expand(mv::test::mutableTree(fresh), row.expanded);
        panel::TreeSelection freshSelection(mv::test::mutableTree(fresh));
        panel::TreeExpansion freshExpansion(mv::test::mutableTree(fresh), freshSelection);
        panel::TreeCommands freshCommands(fresh, freshSelection, freshExpansion);
        test::setState(mv::test::mutableTree(fresh), {"", row.focus, ""});
        // The item and its record are captured before the move so their identity can be checked
        // afterwards; with no focus both stay null, and that row expects no move.
        store::BookmarkItem* moving = named(fresh.tree(), row.focus);
        const store::BookmarkRecord* record = moving != nullptr ? moving->record() : nullptr;

        EXPECT_EQ(freshCommands.move(row.move), row.moves);
        EXPECT_EQ(test::shape(fresh.tree()), row.shape);
        EXPECT_EQ(test::expandedFolders(fresh.tree()), row.expandedAfter);
        // In every row the focus stays on the item that was moved, or stays empty.
        EXPECT_EQ(test::stateOf(fresh.tree()).focus, row.focus);
        if (row.moves) {
            // The same item with the same record, marked where it went.
            EXPECT_EQ(moving->record(), record);
            // The record's back-reference must point at the moved item's handle, so the record was
            // not re-created.
            EXPECT_EQ(record->treeItem, moving->handle());
            EXPECT_TRUE(moving->isMarked());
            EXPECT_TRUE(fresh.isModified());
        }
    }
}

// A folder's link flag and image follow its child count: A1 becomes a link with the browser image
// once its only child leaves, and B becomes a folder with the folder image once it gets one.
TEST_F(TreeCommandsTest, FolderOrLinkFollowsMoves) {
    test::setState(tree, {"", "A1a", ""});
    ASSERT_TRUE(commands.move(Move::Left)); // A1 loses its last child
    EXPECT_EQ(item("A1")->record()->isLink, 1);
    EXPECT_EQ(item("A1")->image(), store::kDefaultBrowserImage);
    test::setState(tree, {"", "C", ""});
    ASSERT_TRUE(commands.move(Move::Right)); // B gains its first
    EXPECT_EQ(item("B")->record()->isLink, 0);
    EXPECT_EQ(item("B")->image(), store::kFolderImage);
}

struct DeleteRow {
    const char* what;
    TreeState start;
    bool deletes;
    std::string shape;
    TreeState end;
};

// The focus passes to the next sibling, else the previous one, else to nothing. When several items
// go and the focus was among them, it is cleared.
const DeleteRow kDeleteRows[] = {
    {"one marked item hands the focus to its next sibling",
     {"A2", "A2", ""},
     true,
     "A(A1(A1a),A3),B,C",
     {"A3", "A3", ""}},
    {"a last child hands it to its previous sibling", {"A3", "A3", ""}, true, "A(A1(A1a),A2),B,C", {"A2", "A2", ""}},
    {"an only child leaves no focus", {"A1a", "A1a", ""}, true, "A(A1,A2,A3),B,C", {"", "", ""}},
    {"the marked item goes, not the focused one", {"B", "A2", ""}, true, "A(A1(A1a),A2,A3),C", {"C", "C", ""}},
    {"nothing marked, nothing deleted", {"", "A2", ""}, false, kStartShape, {"", "A2", ""}},
    {"several go with their descendants; the focus stays where it can",
     {"A1,A1a,B", "C", ""},
     true,
     "A(A2,A3),C",
     {"", "C", ""}},
    {"several take a focus among them with them", {"A2,B", "B", ""}, true, "A(A1(A1a),A3),C", {"", "", ""}},
};

TEST_F(TreeCommandsTest, DeleteAndItsFocus) {
    for (const DeleteRow& row : kDeleteRows) {
        SCOPED_TRACE(row.what);
        store::BookmarkDocument fresh;
        test::buildTree(mv::test::mutableTree(fresh), {"A", "  A1", "    A1a", "  A2", "  A3", "B", "C"});
        // A1 is opened as well, so A1a is visible and can be marked.
        test::expand(mv::test::mutableTree(fresh), {"A", "A1"});
        panel::TreeSelection freshSelection(mv::test::mutableTree(fresh));
        panel::TreeExpansion freshExpansion(mv::test::mutableTree(fresh), freshSelection);
        panel::TreeCommands freshCommands(fresh, freshSelection, freshExpansion);
        test::setState(mv::test::mutableTree(fresh), row.start);
        EXPECT_EQ(freshCommands.deleteMarked(), row.deletes);
        EXPECT_EQ(test::shape(fresh.tree()), row.shape);
        EXPECT_EQ(test::stateOf(fresh.tree()), row.end);
    }
}

// Deleting A1 also removes A1a. A1a's hot-list entry is dropped with it, which leaves only B's
// entry at index 0.
TEST_F(TreeCommandsTest, DeletingAFolderTakesItsHotDescendantsOffTheHotList) {
    tree.addToHotList(item("A1a"));
    tree.addToHotList(item("B"));
    test::expand(tree, {"A1"});
    test::setState(tree, {"A1", "A1", ""});
    ASSERT_TRUE(commands.deleteMarked());
    ASSERT_EQ(tree.hotList().count(), 1);
    EXPECT_EQ(tree.hotRecord(0), item("B")->record());
    EXPECT_EQ(item("A")->record()->isLink, 0); // A keeps two children
}

// newItem(false) adds a sibling right after the focused item, and newItem(true) adds a last child
// of it. The new item takes both the mark and the focus.
TEST_F(TreeCommandsTest, NewItems) {
    test::setState(tree, {"A2", "A2", ""});
    store::BookmarkItem* created = commands.newItem(false);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(test::shape(tree), "A(A1(A1a),A2,New Item,A3),B,C");
    EXPECT_EQ(test::stateOf(tree), (TreeState{"New Item", "New Item", ""}));
    const store::BookmarkRecord& record = *created->record();
    EXPECT_EQ(record.fingerprint, store::kNoFingerprint);
    EXPECT_EQ(record.browser, store::kDefaultBrowser);
    EXPECT_EQ(record.isLink, 1);
    EXPECT_EQ(record.visitCount, 1);
    EXPECT_EQ(created->image(), store::kDefaultBrowserImage);

    // A child of a link makes it a folder, opened so that the child shows.
    test::setState(tree, {"", "B", ""});
    // Here B has no children before the call, so adding one turns it into a folder that is opened.
    ASSERT_NE(commands.newItem(true), nullptr);
    EXPECT_EQ(test::shape(tree), "A(A1(A1a),A2,New Item,A3),B(New Item),C");
    EXPECT_EQ(item("B")->record()->isLink, 0);
    EXPECT_EQ(test::expandedFolders(tree), "A,B");

    // Without a focus both go to the end of the top level.
    tree.setCurrentItem(nullptr);
    commands.newItem(false);
    tree.setCurrentItem(nullptr);
    commands.newItem(true);
    // With no focus, both new items are appended to the top level: A, B and C plus two gives 5.
    EXPECT_EQ(tree.root()->childCount(), 5);
}

// rename returns whether the title changed. An equal title returns false and leaves the document
// unmodified.
TEST_F(TreeCommandsTest, RenameInPlace) {
    store::BookmarkItem* a2 = item("A2");
    EXPECT_FALSE(commands.rename(a2, QStringLiteral("A2")));
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(commands.rename(a2, QStringLiteral("a2"))); // letter case alone is a change
    EXPECT_EQ(a2->title(), QStringLiteral("a2"));
    // Titles are cut to 255 characters, so 300 'x' characters leave 255.
    EXPECT_TRUE(commands.rename(a2, QString(300, QLatin1Char('x'))));
    EXPECT_EQ(a2->title().size(), 255);
}

// Matching ignores letter case. The search starts after the focus and wraps to the top of the
// tree, and each hit becomes the new focus, so the next call continues from it.
TEST_F(TreeCommandsTest, FindNext) {
    test::setState(tree, {"", "A1a", ""});
    EXPECT_EQ(commands.findNext(QStringLiteral("a1A")), item("A1a")); // the only match finds itself again
    // From A1a no later item matches "A1", so the search wraps and finds A1 first; the next call
    // then finds A1a.
    EXPECT_EQ(commands.findNext(QStringLiteral("A1")), item("A1"));   // from the top again
    EXPECT_EQ(commands.findNext(QStringLiteral("A1")), item("A1a"));
    // An empty query finds nothing and returns null.
    EXPECT_EQ(commands.findNext(QString()), nullptr);

    // A match in a closed folder is opened up to and gets the caret.
    tree.setExpanded(item("A"), false);
    tree.setExpanded(item("A1"), false);
    test::setState(tree, {"B", "B", ""});
    // The query is not contained in the title A1a, so the search also looks at another field that
    // buildTree fills. Both closed ancestors are opened to reveal the hit.
    EXPECT_EQ(commands.findNext(QStringLiteral("example.test/A1a")), item("A1a"));
    EXPECT_EQ(test::expandedFolders(tree), "A,A1");
    EXPECT_EQ(test::stateOf(tree), (TreeState{"A1a", "A1a", ""}));
}

// collapseAll drops marks hidden under closed folders. A1a is unmarked, and the focus moves to its
// marked ancestor A.
TEST_F(TreeCommandsTest, CollapseAllTakesTheMarksBelowAndExpandAllOpensEverything) {
    test::expand(tree, {"A1"});
    test::setState(tree, {"A,A1a,B", "A1a", ""});
    commands.collapseAll();
    EXPECT_EQ(test::expandedFolders(tree), "");
    EXPECT_EQ(test::stateOf(tree), (TreeState{"A,B", "A", ""})); // the marked folder takes the focus
    commands.expandAll();
    EXPECT_EQ(test::expandedFolders(tree), "A,A1");

    // Here A2 is marked and focused inside A, but A is not marked, so both the marks and the focus
    // are cleared.
    test::setState(tree, {"A2", "A2", ""});
    commands.collapseAll();
    EXPECT_EQ(test::stateOf(tree), (TreeState{"", "", ""}));
}

} // namespace
