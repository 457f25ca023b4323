/*
 * Tests UndoHistory on a document holding A(A1,A2),B,C. It checks that each kind of change undoes
 * and redoes to identical saved bytes, and that compound changes form one named step. It also
 * checks that the modified flag tracks the saved state across undo, redo and new branches, and
 * that the history is bounded and emptied by a new database. Comparisons use fileImage and the raw
 * header bytes, so any difference in what a save would write shows up.
 */
#include "store/UndoHistory.h"

#include "store/BookmarkDocument.h"
#include "store/TreeOperations.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace mv;
using namespace mv::store;
using mv::test::buildTree;
using mv::test::shape;

namespace {

// What a save writes of the tree: every record's bytes in file order, and the hot list's length.
QByteArray fileImage(const BookmarkDocument& document) {
    // document.tree() is const here and flatten needs a non-const tree, hence the cast.
    const FlatTree flat = const_cast<BookmarkTree&>(document.tree()).flatten();
    QByteArray bytes(reinterpret_cast<const char*>(flat.records.data()),
                     static_cast<qsizetype>(flat.records.size() * sizeof(BookmarkRecord)));
    // Appending the hot count means a change to the hot list alone still changes the image.
    bytes.append(reinterpret_cast<const char*>(&flat.hotCount), sizeof flat.hotCount);
    return bytes;
}

// Returns the last item in forEachItem order whose title matches, or null when none does.
BookmarkItem* byTitle(const BookmarkDocument& document, const char* title) {
    BookmarkItem* found = nullptr;
    document.tree().forEachItem([&](BookmarkItem* item) {
        if (item->title() == QString::fromUtf8(title)) {
            found = item;
        }
    });
    return found;
}

class UndoHistoryTest : public testing::Test {
protected:
    UndoHistoryTest() {
        // The flag and the history are reset after building, so each test starts with nothing
        // modified and nothing to undo.
        buildTree(mv::test::mutableTree(document), {"A", "  A1", "  A2", "B", "C"});
        document.setModified(false);
        history.clear();
    }

    // Declared first, so it is constructed before the document and history and destroyed after
    // them.
    mv::test::TestHome home;
    BookmarkDocument document;
    // The history keeps at most five steps, as the bounded-history test checks.
    UndoHistory history{document, 5};
};

TEST_F(UndoHistoryTest, EveryKindOfChangeGoesBackAndComesAgainByteForByte) {
    struct Case {
        const char* name;
        StepName step;
        std::function<void(BookmarkDocument&)> change;
    };
    const Case cases[] = {
        {"add",
         {StepKind::Add, 1},
         [](BookmarkDocument& d) {
             d.createItem({QStringLiteral("N"), 1, QStringLiteral("https://n.test/")}, d.tree().root(), 1);
         }},
        {"delete a folder", {StepKind::Delete, 1}, [](BookmarkDocument& d) { d.deleteItems({byTitle(d, "A")}); }},
        {"move two",
         {StepKind::Move, 2},
         [](BookmarkDocument& d) {
             d.moveItems({byTitle(d, "B"), byTitle(d, "C")}, byTitle(d, "A"));
         }},
        {"rename",
         {StepKind::Rename, 1},
         [](BookmarkDocument& d) { d.renameItem(byTitle(d, "B"), QStringLiteral("B2")); }},
        {"hot mark", {StepKind::Hot, 1}, [](BookmarkDocument& d) { d.setHot(byTitle(d, "C"), true); }},
        {"expand all", {StepKind::Expand, 1}, [](BookmarkDocument& d) { d.setAllExpanded(true); }},
        {"properties",
         {StepKind::Properties, 1},
         [](BookmarkDocument& d) { d.setHeaderInfo(QStringLiteral("ann"), QStringLiteral("mine")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileImage(document);
        const QByteArray header(reinterpret_cast<const char*>(&document.header()), sizeof(DatabaseHeader));
        c.change(document);
        const QByteArray after = fileImage(document);
        // Each change must alter the image or the header; otherwise the comparisons below would
        // pass without undo doing anything.
        ASSERT_TRUE(before != after ||
                    QByteArray(reinterpret_cast<const char*>(&document.header()), sizeof(DatabaseHeader)) != header);
        ASSERT_EQ(history.undoName(), c.step);
        history.undo();
        EXPECT_EQ(fileImage(document), before);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&document.header()), sizeof(DatabaseHeader)), header);
        EXPECT_EQ(history.redoName(), c.step);
        history.redo();
        EXPECT_EQ(fileImage(document), after);
        // Undoing again and clearing returns the fixture state with an empty history before the
        // next case.
        history.undo();
        history.clear();
    }
}

// The check dialog's clean-up and an import are one step each, named for what the user did.
TEST_F(UndoHistoryTest, ImportsAndClearingEmptyBookmarksAreOneNamedStepEach) {
    document.createItem({QStringLiteral("Folder"), kNoFingerprint, {}, kFolderImage}, document.tree().root());
    document.createItem({QStringLiteral("Empty")}, byTitle(document, "Folder"));
    const QByteArray before = fileImage(document);
    // Two items go: Empty, then Folder, which that removal left empty. A single undo restores
    // both.
    ASSERT_EQ(clearEmptyBookmarks(document), 2);
    EXPECT_EQ(history.undoName(), (StepName{StepKind::ClearEmpty, 1}));
    history.undo();
    EXPECT_EQ(fileImage(document), before);

    document.addItems([](BookmarkTree& tree) {
        BookmarkItem* folder =
            tree.createItem({QStringLiteral("Imported"), kNoFingerprint, {}, kFolderImage}, tree.root());
        for (int n = 0; n < 3; ++n) {
            tree.createItem({QStringLiteral("L%1").arg(n), 1, QStringLiteral("https://l.test/%1").arg(n)}, folder);
        }
        return true;
    });
    // Everything the callback creates becomes one Import step, counted per item.
    EXPECT_EQ(history.undoName(), (StepName{StepKind::Import, 4})) << "the folder and its links";
}

TEST_F(UndoHistoryTest, AnActIsOneStepUnderItsName) {
    const QByteArray before = fileImage(document);
    {
        UndoHistory::Act act(history, {StepKind::Import, 0});
        for (int n = 0; n < 30; ++n) {
            document.createItem({QStringLiteral("I%1").arg(n), 1, QStringLiteral("https://i.test/%1").arg(n)},
                                document.tree().root());
        }
        // An act opened while another is open adds no step of its own. The rename below then
        // replaces the outer act's name with the final count.
        UndoHistory::Act inner(history, {StepKind::Hot, 1}); // joins the outer act
        document.setHot(byTitle(document, "I3"), true);
        act.rename({StepKind::Import, 30});
    }
    EXPECT_EQ(history.size(), 1U);
    EXPECT_EQ(history.undoName(), (StepName{StepKind::Import, 30}));
    history.undo();
    EXPECT_EQ(fileImage(document), before);
    // The thirty creations and the hot mark were all taken back by that one undo.
    EXPECT_FALSE(history.canUndo());

    { const UndoHistory::Act nothing(history, {StepKind::Paste, 0}); }
    EXPECT_FALSE(history.canUndo()) << "an act that changed nothing is no step";
    // The empty act leaves the redo step from the earlier undo in place.
    EXPECT_TRUE(history.canRedo());
}

TEST_F(UndoHistoryTest, TheModifiedFlagFollowsWhereTheFileWasSaved) {
    document.renameItem(byTitle(document, "B"), QStringLiteral("B1"));
    ASSERT_TRUE(document.saveAs(home.path(QStringLiteral("db.mvd"))));
    EXPECT_FALSE(document.isModified());
    history.undo();
    EXPECT_TRUE(document.isModified()) << "an undo past a save is a change to save";
    history.redo();
    EXPECT_FALSE(document.isModified()) << "back where the file was saved";

    document.visit(byTitle(document, "C")); // a visit no undo takes back
    // The visit changes the document outside the history. Setting the flag by hand means the undo
    // below cannot return to an unmodified state.
    document.setModified(true);
    document.renameItem(byTitle(document, "C"), QStringLiteral("C1"));
    history.undo();
    EXPECT_TRUE(document.isModified()) << "the visit is still to be saved";

    ASSERT_TRUE(document.save());
    // The file was saved with B1 and C; this undo brings back B.
    history.undo(); // past the save: the step that led to it is undone
    document.renameItem(byTitle(document, "C"), QStringLiteral("C2")); // a new branch
    EXPECT_FALSE(history.canRedo());
    // This leaves B and C, which differs from the saved B1 and C, and the redo that led back there
    // was dropped by the new rename.
    history.undo();
    EXPECT_TRUE(document.isModified()) << "the saved state is on no branch that can be reached";
}

TEST_F(UndoHistoryTest, TheHistoryIsBoundedAndEndsWithTheDatabase) {
    for (int n = 0; n < 8; ++n) {
        // Renames C to C0, then C0 to C1 and so on up to C7, eight steps in all.
        document.renameItem(byTitle(document, n == 0 ? "C" : qPrintable(QStringLiteral("C%1").arg(n - 1))),
                            QStringLiteral("C%1").arg(n));
    }
    EXPECT_EQ(history.size(), 5U) << "the oldest steps go";
    int undone = 0;
    while (history.canUndo()) {
        history.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 5);
    // Five undos from C7 go back through C6, C5, C4 and C3 to C2; the three oldest renames were
    // dropped.
    EXPECT_NE(byTitle(document, "C2"), nullptr);

    document.startNew();
    EXPECT_EQ(history.size(), 0U) << "no step reaches into another database";
    EXPECT_FALSE(history.canRedo());
}

} // namespace
