#include "panel/BookmarkTreeModel.h"
#include "store/BookmarkTree.h"
#include "store/TreeOperations.h"
#include "store/TreeTestSupport.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::buildTree;
using mv::test::recordsWithLevels;

namespace {

// QAbstractItemModelTester checks the model after every signal and aborts on an inconsistency,
// so every tree command below proves that its announcements are ones a view can follow.
TEST(BookmarkTreeModel, FollowsEveryTreeCommand) {
    store::BookmarkTree tree;
    panel::BookmarkTreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    buildTree(tree, {"A", "  B", "    C", "  D", "E"});
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex a = model.index(0, 0);
    EXPECT_EQ(model.data(a).toString(), QStringLiteral("A"));
    EXPECT_EQ(model.rowCount(a), 2);
    EXPECT_EQ(model.data(a, panel::BookmarkTreeModel::ImageRole).toInt(), 0);
    EXPECT_EQ(model.parent(model.index(1, 0, a)), a);

    store::BookmarkItem* e = tree.root()->child(1);
    tree.createItem({QStringLiteral("F")}, e, 0); // E becomes a folder: insert, then a change
    EXPECT_EQ(model.data(model.indexOf(e), panel::BookmarkTreeModel::ImageRole).toInt(), 0);
    tree.deleteItem(e->child(0)); // and a link again
    EXPECT_EQ(model.data(model.indexOf(e), panel::BookmarkTreeModel::ImageRole).toInt(), 1);

    tree.deleteItems({tree.root()->child(0)->child(0), tree.root()->child(0)->child(1)});
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    ASSERT_TRUE(tree.rebuild(recordsWithLevels({{0, "G"}, {1, "H"}, {0, "I"}}), 0));
    EXPECT_EQ(model.rowCount(), 4); // A, E, G(H), I

    buildTree(tree, {"Empty"});
    tree.root()->child(tree.root()->childCount() - 1)->record()->fingerprint = store::kNoFingerprint;
    store::clearEmptyBookmarks(tree);
    tree.visit(*tree.root()->child(0)->record());
    tree.clearAll();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
