/*
 * Checks that BookmarkTreeModel keeps a Qt item model in step with the BookmarkTree it wraps, both
 * when the tree is edited directly and when a BookmarkDocument performs, reverts and reapplies its
 * commands. Each test builds a document, reaches its tree through the mutableTree helper and
 * attaches a fatal QAbstractItemModelTester before changing anything, so every signal the model
 * emits is checked as it arrives.
 */
#include "panel/BookmarkTreeModel.h"
#include "store/BookmarkDocument.h"
#include "store/TreeOperations.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::buildTree;
using mv::test::recordsWithLevels;

namespace {

// QAbstractItemModelTester checks the model after every signal and aborts on an inconsistency,
// so every tree command below proves that its announcements are ones a view can follow.
TEST(BookmarkTreeModel, FollowsEveryTreeCommand) {
    store::BookmarkDocument document;
    store::BookmarkTree& tree = mv::test::mutableTree(document);
    panel::BookmarkTreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Indentation gives depth, two spaces per level: A holds B, which holds C, plus D, and E is
    // the second top-level row.
    buildTree(tree, {"A", "  B", "    C", "  D", "E"});
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex a = model.index(0, 0);
    EXPECT_EQ(model.data(a).toString(), QStringLiteral("A"));
    EXPECT_EQ(model.rowCount(a), 2);
    // ImageRole is 0 for an item with children and 1 for a childless one, as the E lines below
    // show in both directions.
    EXPECT_EQ(model.data(a, panel::BookmarkTreeModel::ImageRole).toInt(), 0);
    EXPECT_EQ(model.parent(model.index(1, 0, a)), a);

    store::BookmarkItem* e = tree.root()->child(1);
    tree.createItem({QStringLiteral("F")}, e, 0); // E becomes a folder: insert, then a change
    EXPECT_EQ(model.data(model.indexOf(e), panel::BookmarkTreeModel::ImageRole).toInt(), 0);
    tree.deleteItem(e->child(0)); // and a link again
    EXPECT_EQ(model.data(model.indexOf(e), panel::BookmarkTreeModel::ImageRole).toInt(), 1);

    // Both children of A go in one call, so the model must announce two removals under the same
    // parent; A itself stays a row.
    tree.deleteItems({tree.root()->child(0)->child(0), tree.root()->child(0)->child(1)});
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    // H is one level under G, so the root gains two rows, G and I, after A and E.
    ASSERT_TRUE(tree.rebuild(recordsWithLevels({{0, "G"}, {1, "H"}, {0, "I"}}), 0));
    EXPECT_EQ(model.rowCount(), 4); // A, E, G(H), I

    tree.createItem({QStringLiteral("Empty")}, tree.root());
    // The empty item just created gives clearEmptyBookmarks something to remove; visit and
    // clearAll follow so those paths pass the tester too.
    store::clearEmptyBookmarks(document);
    tree.visit(tree.root()->child(0));
    tree.clearAll();
    EXPECT_EQ(model.rowCount(), 0);
}

// Moves arrive as moves (rows keep their identity in the view), and every document command taken
// back is announced as consistently as it was applied.
TEST(BookmarkTreeModel, FollowsMovesAndRevertedDocumentCommands) {
    store::BookmarkDocument document;
    store::BookmarkTree& tree = mv::test::mutableTree(document);
    panel::BookmarkTreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    buildTree(tree, {"A", "  B", "  C", "D", "E", "  F"});
    store::BookmarkItem* a = tree.root()->child(0);
    store::BookmarkItem* d = tree.root()->child(1);
    store::BookmarkItem* f = tree.root()->child(2)->child(0);

    // Taken before the move so it can be compared afterwards: a removal followed by an insertion
    // would invalidate it.
    const QPersistentModelIndex fIndex = model.indexOf(f);
    int moves = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&moves] { ++moves; });
    // F and D go into A before its second child C, in the order given; the lambda counts one
    // rowsMoved per item.
    ASSERT_TRUE(document.moveItems({f, d}, a, a->child(1)));
    EXPECT_EQ(mv::test::shape(tree), "A(B,F,D,C),E");
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(fIndex, model.indexOf(f)) << "a moved row keeps its persistent index";
    EXPECT_FALSE(document.moveItems({a}, a->child(0))) << "a folder cannot go into its own child";

    // Collects each command the document reports as performed, so they can be reverted newest
    // first and then applied again oldest first.
    std::vector<std::shared_ptr<store::DocumentCommand>> done;
    QObject::connect(&document, &store::BookmarkDocument::performed,
                     [&done](const std::shared_ptr<store::DocumentCommand>& command) { done.push_back(command); });
    document.moveItems({a->child(3)}, tree.root(), nullptr);
    document.deleteItems({a->child(0), tree.root()->child(1)});
    document.createItem({QStringLiteral("G")}, a, 0);
    document.setAllExpanded(true);
    document.renameItem(a, QStringLiteral("A2"));
    document.setHot(a, true);
    // Each of the six document calls above performs exactly one command.
    ASSERT_EQ(done.size(), 6u);
    for (auto command = done.rbegin(); command != done.rend(); ++command) {
        document.revert(**command);
    }
    EXPECT_EQ(mv::test::shape(tree), "A(B,F,D,C),E");
    for (const auto& command : done) {
        ASSERT_TRUE(command->apply(document));
    }
    // Reapplying gives the state after all six: C moved to the root end, B and E deleted, G
    // created first in A, and A renamed to A2.
    EXPECT_EQ(mv::test::shape(tree), "A2(G,F,D),C");
}

} // namespace
