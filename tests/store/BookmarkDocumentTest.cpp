/*
 * Exercises BookmarkDocument, which owns a BookmarkTree of items with records, a hot list and a
 * database header, and changes them through DocumentCommand objects that it performs, reverts and
 * reapplies. Most tests start from the tree A(B(C),D),E,F, with D and C on the hot list and A
 * expanded. They compare Snapshots taken before and after, to prove that a command or a refused
 * operation changed exactly what it should. Others cover the password rules, opening and saving
 * with each reported error, a tree found damaged while loading, and importing another database.
 */
#include "store/BookmarkDocument.h"

#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace mv;
using namespace mv::store;
using mv::test::buildTree;
using mv::test::shape;

namespace {

// Everything a command may touch, compared byte for byte.
struct Snapshot {
    // Handles in traversal order, so a reordering shows up even when every record is unchanged.
    std::vector<std::uint32_t> preOrder;
    // Each record is copied as raw bytes, so a change to any field breaks equality.
    std::vector<QByteArray> records;
    std::vector<std::pair<bool, bool>> state; // expanded, marked
    // These are pointers, not contents: a command that frees and rebuilds a record compares
    // unequal even if the new bytes match.
    std::vector<const BookmarkRecord*> recordList;
    std::vector<std::uint32_t> hotRows;
    QByteArray header;

    // The defaulted comparison checks every member in turn, so two snapshots are equal only if all
    // six match.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const BookmarkDocument& document) {
    const BookmarkTree& tree = document.tree();
    Snapshot shot;
    tree.forEachItem([&shot](const BookmarkItem* item) {
        shot.preOrder.push_back(item->handle());
        shot.records.emplace_back(reinterpret_cast<const char*>(item->record()), sizeof(BookmarkRecord));
        shot.state.emplace_back(item->isExpanded(), item->isMarked());
    });
    shot.recordList.assign(tree.recordList().begin(), tree.recordList().end());
    for (int row = 0; row < tree.hotList().count(); ++row) {
        shot.hotRows.push_back(tree.hotList().handle(row));
    }
    shot.header = QByteArray(reinterpret_cast<const char*>(&document.header()), sizeof(DatabaseHeader));
    return shot;
}

// Returns the first item with that exact title in forEachItem order, or null when none has it;
// later items with the same title are never returned.
BookmarkItem* byTitle(BookmarkTree& tree, const char* title) {
    BookmarkItem* found = nullptr;
    tree.forEachItem([&](BookmarkItem* item) {
        if (found == nullptr && item->title() == QString::fromUtf8(title)) {
            found = item;
        }
    });
    return found;
}

class BookmarkDocumentTest : public testing::Test {
protected:
    // Two spaces of indent per level give A(B(C),D),E,F. C joins the hot list after D and so sits
    // at row 1. The modified flag is cleared last, so every test begins from an unmodified
    // document whatever the building set.
    void SetUp() override {
        buildTree(tree(), {"A", "  B", "    C", "  D", "E", "F"});
        tree().addToHotList(byTitle(tree(), "D"));
        tree().addToHotList(byTitle(tree(), "C"));
        tree().setExpanded(byTitle(tree(), "A"), true);
        document.setModified(false);
    }
    // Gives writable access to the document's tree, for building and probing it directly.
    BookmarkTree& tree() { return mv::test::mutableTree(document); }
    QString path(const char* name = "db.mvd") const { return dir.filePath(QString::fromUtf8(name)); }

    mv::test::TestHome home;
    QTemporaryDir dir;
    BookmarkDocument document;
};

TEST_F(BookmarkDocumentTest, EveryCommandAppliesRevertsAndAppliesAgainExactly) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DocumentCommand>(BookmarkTree&)> make;
        std::string shapeAfter;
    };
    const auto handle = [](BookmarkTree& tree, const char* title) { return byTitle(tree, title)->handle(); };
    // Each case pairs a command builder with the shape expected after the command runs. Builders
    // take the fresh document's tree, so the handles they look up belong to the document the
    // command then runs on.
    const Case cases[] = {
        {"create inside a link",
         [](BookmarkTree&) {
             // F is a link; creating N at index 0 under it turns F into a parent, giving F(N).
             return std::make_shared<AddItemsCommand>([](BookmarkTree& tree) {
                 return tree.createItem({QStringLiteral("N")}, byTitle(tree, "F"), 0) != nullptr;
             });
         },
         "A(B(C),D),E,F(N)"},
        {"delete a folder with a hot descendant and the only child of another",
         [&](BookmarkTree& tree) {
             // Deleting B takes C with it, although C is on the hot list; with E gone too, the
             // shape is A(D),F.
             return std::make_shared<DeleteItemsCommand>(
                 std::vector<std::uint32_t>{handle(tree, "B"), handle(tree, "E")});
         },
         "A(D),F"},
        {"delete the only child",
         [&](BookmarkTree& tree) {
             return std::make_shared<DeleteItemsCommand>(std::vector<std::uint32_t>{handle(tree, "C")});
         },
         "A(B,D),E,F"},
        {"move out of a folder it empties, then into a link",
         [&](BookmarkTree& tree) {
             // A Move holds the handle, the new parent's handle and an index. As the shape shows,
             // parent 0 with index 0 puts C first at the top level, and index -1 puts D at the end
             // of E's children.
             return std::make_shared<MoveItemsCommand>(std::vector<MoveItemsCommand::Move>{
                 {handle(tree, "C"), 0, 0}, {handle(tree, "D"), handle(tree, "E"), -1}});
         },
         "C,A(B),E(D),F"},
        {"move down among siblings",
         [&](BookmarkTree& tree) {
             // Index 2 among the three top-level items puts A last, giving E,F,A.
             return std::make_shared<MoveItemsCommand>(std::vector<MoveItemsCommand::Move>{{handle(tree, "A"), 0, 2}});
         },
         "E,F,A(B(C),D)"},
        {"edit a record",
         [&](BookmarkTree& tree) {
             // The 300-character title is clipped to 255, as the expected shape shows. Address,
             // password and rate change the record without changing the shape.
             RecordEdit edit = RecordEdit::of(*byTitle(tree, "D")->record());
             edit.title = QString(300, QLatin1Char('t'));
             edit.address = QStringLiteral("https://changed.test/");
             edit.password = QString(100, QLatin1Char('p'));
             edit.rate = 255;
             return std::make_shared<EditRecordCommand>(handle(tree, "D"), edit);
         },
         "A(B(C)," + std::string(255, 't') + "),E,F"},
        {"expand all", [](BookmarkTree&) { return std::make_shared<ExpandAllCommand>(true); }, "A(B(C),D),E,F"},
        {"collapse all", [](BookmarkTree&) { return std::make_shared<ExpandAllCommand>(false); }, "A(B(C),D),E,F"},
        {"hot in", [&](BookmarkTree& tree) { return std::make_shared<SetHotCommand>(handle(tree, "F"), true, 0); },
         "A(B(C),D),E,F"},
        {"hot out", [&](BookmarkTree& tree) { return std::make_shared<SetHotCommand>(handle(tree, "D"), false); },
         "A(B(C),D),E,F"},
        {"header",
         [](BookmarkTree&) {
             // Header changes move no item, so only the snapshot's header bytes differ.
             DatabaseHeader header = zeroHeader();
             setSlotText(header.author, u"someone");
             header.passwordSet = 1;
             return std::make_shared<ReplaceHeaderCommand>(header);
         },
         "A(B(C),D),E,F"},
    };
    // Each case gets its own document, built like the fixture's, so no case sees what another left
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookmarkDocument fresh;
        buildTree(mv::test::mutableTree(fresh), {"A", "  B", "    C", "  D", "E", "F"});
        mv::test::mutableTree(fresh).addToHotList(byTitle(mv::test::mutableTree(fresh), "D"));
        mv::test::mutableTree(fresh).addToHotList(byTitle(mv::test::mutableTree(fresh), "C"));
        mv::test::mutableTree(fresh).setExpanded(byTitle(mv::test::mutableTree(fresh), "A"), true);
        const Snapshot before = snapshot(fresh);

        const std::shared_ptr<DocumentCommand> command = c.make(mv::test::mutableTree(fresh));
        // perform must apply the command and mark the document modified, and the snapshot must
        // differ, proving the command really changed something.
        ASSERT_TRUE(fresh.perform(command));
        EXPECT_TRUE(fresh.isModified());
        EXPECT_EQ(shape(fresh.tree()), c.shapeAfter);
        const Snapshot after = snapshot(fresh);
        EXPECT_NE(after, before) << "the command changed something";

        // Revert must restore every byte, handle, pointer and hot row. Applying the same command
        // object again must then reach exactly the after state, not merely the same shape.
        fresh.revert(*command);
        EXPECT_EQ(snapshot(fresh), before);
        ASSERT_TRUE(command->apply(fresh));
        EXPECT_EQ(snapshot(fresh), after);
    }
}

TEST_F(BookmarkDocumentTest, MovedItemsKeepTheirRecordsHandlesHotMarkAndVisits) {
    BookmarkItem* c = byTitle(tree(), "C");
    const BookmarkRecord* record = c->record();
    const std::uint32_t handle = c->handle();
    // A visit raises C's visit count, which is checked after the move to show it survives.
    tree().visit(c);
    // C and F go to the top level ahead of E, so E, which has not moved, ends last.
    ASSERT_TRUE(document.moveItems({c, byTitle(tree(), "F")}, tree().root(), byTitle(tree(), "E")));
    EXPECT_EQ(shape(tree()), "A(B,D),C,F,E");
    EXPECT_EQ(byTitle(tree(), "C"), c);
    EXPECT_EQ(c->record(), record);
    EXPECT_EQ(tree().itemForHandle(handle), c);
    EXPECT_EQ(record->treeItem, handle);
    EXPECT_EQ(record->visitCount, 2);
    // C was second on the hot list and stays at row 1 after the move.
    EXPECT_EQ(tree().hotList().rowOf(handle), 1);
    EXPECT_EQ(byTitle(tree(), "B")->record()->isLink, 1) << "the folder C left is a link again";
    EXPECT_EQ(tree().itemCount(), 6);
}

TEST_F(BookmarkDocumentTest, RefusedMovesChangeNothing) {
    const Snapshot before = snapshot(document);
    BookmarkItem* a = byTitle(tree(), "A");
    EXPECT_FALSE(document.moveItems({a}, byTitle(tree(), "C"))) << "into its own descendant";
    EXPECT_FALSE(document.moveItems({byTitle(tree(), "E"), a}, a)) << "the second move fails, the first is undone";
    EXPECT_FALSE(document.moveItems({a}, tree().root(), byTitle(tree(), "C"))) << "before an item of another parent";
    // None of the three failed calls may leave a trace, not even the modified flag.
    EXPECT_EQ(snapshot(document), before);
    EXPECT_FALSE(document.isModified());
}

TEST_F(BookmarkDocumentTest, PasswordRules) {
    const QString secret = QStringLiteral("Secret");
    EXPECT_EQ(document.setPassword(QStringLiteral("guess"), secret), PasswordChange::WrongOldPassword)
        << "an unprotected database takes only an empty old password";
    ASSERT_EQ(document.setPassword(QString(), secret), PasswordChange::Changed) << "the first password";
    EXPECT_EQ(document.header().passwordSet, 1u);
    EXPECT_TRUE(checkPassword(secret, document.header().storedVerifier()));
    EXPECT_EQ(document.setPassword(QString(), QStringLiteral("other")), PasswordChange::WrongOldPassword);
    EXPECT_EQ(document.setPassword(QStringLiteral("secret"), QStringLiteral("other")), PasswordChange::WrongOldPassword)
        << "case matters";
    ASSERT_EQ(document.setPassword(secret, QString()), PasswordChange::Changed);
    EXPECT_EQ(document.header().passwordSet, 0u) << "an empty new password removes the protection";

    // The property dialog works on a copy; nothing reaches the document until it is handed back.
    DatabaseHeader copy = document.header();
    ASSERT_EQ(BookmarkDocument::changePassword(copy, QString(), secret), PasswordChange::Changed);
    EXPECT_EQ(document.header().passwordSet, 0u);

    // Both strings are longer than their slots take, so each is clipped to exactly its maximum
    // length.
    document.setHeaderInfo(QString(60, QLatin1Char('a')), QString(200, QLatin1Char('d')));
    EXPECT_EQ(slotText(document.header().author).size(), kMaxAuthorLength);
    EXPECT_EQ(slotText(document.header().description).size(), kMaxDescriptionLength);
}

TEST_F(BookmarkDocumentTest, OpenAndSaveReportWhatWentWrong) {
    // The saved file is password-protected, so every later open of it goes through the prompt.
    ASSERT_EQ(document.setPassword(QString(), QStringLiteral("pw")), PasswordChange::Changed);
    ASSERT_TRUE(document.saveAs(path()));
    EXPECT_EQ(document.path(), path());
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(document.isBackedByFile());
    // An empty file, used for the not-a-database case.
    QFile(path("not-a-db.mvd")).open(QIODevice::WriteOnly);

    // A prompt returns the typed password, or nothing when the user cancels.
    const PasswordPrompt right = [] { return std::optional<QString>(QStringLiteral("pw")); };
    const PasswordPrompt wrong = [] { return std::optional<QString>(QStringLiteral("nope")); };
    const PasswordPrompt cancel = [] { return std::optional<QString>(); };
    struct Case {
        const char* name;
        QString path;
        PasswordPrompt prompt;
        FileError error;
    };
    // Success comes last, because loading the saved file drops the unsaved rename and clears the
    // modified flag that every earlier case expects to stay set.
    const Case cases[] = {
        {"missing", path("absent.mvd"), cancel, FileError::NotFound},
        {"a folder", dir.path(), cancel, FileError::CannotRead},
        {"not a database", path("not-a-db.mvd"), cancel, FileError::NotDatabase},
        {"wrong password", path(), wrong, FileError::WrongPassword},
        {"cancelled", path(), cancel, FileError::Cancelled},
        {"right password", path(), right, FileError::None},
    };
    // An unsaved change, so each failed open can be seen to keep it.
    document.renameItem(byTitle(tree(), "F"), QStringLiteral("F unsaved"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(document.open(c.path, c.prompt).error, c.error);
        // A file that failed is never the document's, and the database open before stays as it was.
        EXPECT_EQ(document.path(), path());
        EXPECT_EQ(tree().itemCount(), 6);
        EXPECT_TRUE(document.isBackedByFile());
        EXPECT_EQ(document.isModified(), c.error != FileError::None)
            << "unsaved changes stay until a file replaces them";
        EXPECT_EQ(document.header().passwordSet, 1U);
    }
    // After the successful open the tree is the saved one again, and F's unsaved rename is gone.
    EXPECT_EQ(shape(tree()), "A(B(C),D),E,F");
    EXPECT_EQ(tree().hotList().count(), 2);

    document.renameItem(byTitle(tree(), "E"), QStringLiteral("E2"));
    const QByteArray before = mv::test::readFile(path());
    // From here every write fails with ENOSPC, as a full disk reports.
    document.setWriteFunction([](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    // The failed save reports CannotWrite with the system's reason text for that errno, and the
    // file on disk keeps its earlier bytes.
    const FileResult full = document.save();
    EXPECT_EQ(full.error, FileError::CannotWrite);
    EXPECT_EQ(full.reason, mv::platform::WriteOutcome{ENOSPC}.reason());
    EXPECT_FALSE(full.reason.isEmpty());
    EXPECT_TRUE(document.isModified()) << "a failed save keeps the changes marked";
    EXPECT_EQ(mv::test::readFile(path()), before);
}

// A tree found broken only while it is being attached cannot leave the database open before: the
// document is then empty and unnamed, so no later save can write the broken file's part anywhere.
TEST_F(BookmarkDocumentTest, ATreeBrokenWhileAttachedLeavesAnEmptyUnnamedDocument) {
    ASSERT_TRUE(document.saveAs(path()));
    QFile broken(path("broken.mvd"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Three records whose levels make the tree broken; the file otherwise reads as a plain
    // database of three records, so the damage is found only while the tree is built.
    broken.write(mv::test::plainDatabase(mv::test::recordsWithLevels({{0, "A"}, {10001, "B"}, {0, "C"}}), 3));
    broken.close();

    EXPECT_EQ(document.open(path("broken.mvd"), {}).error, FileError::Damaged);
    EXPECT_TRUE(document.path().isEmpty());
    EXPECT_EQ(tree().itemCount(), 0);
    EXPECT_FALSE(document.isBackedByFile());
}

TEST_F(BookmarkDocumentTest, ImportDatabaseAddsAfterTheItemsAndTakesTheHeader) {
    // A second database X(Y) with author them, saved so it can be imported.
    BookmarkDocument other;
    buildTree(mv::test::mutableTree(other), {"X", "  Y"});
    other.setHeaderInfo(QStringLiteral("them"), QString());
    ASSERT_TRUE(other.saveAs(path("other.mvd")));

    const Snapshot before = snapshot(document);
    std::shared_ptr<DocumentCommand> last;
    // The document signals each command it performs, and last keeps the latest one.
    QObject::connect(&document, &BookmarkDocument::performed,
                     [&last](const std::shared_ptr<DocumentCommand>& command) { last = command; });
    // The import appends X(Y) after the existing top-level items and takes over the other file's
    // header.
    ASSERT_TRUE(document.importDatabase(path("other.mvd"), {}));
    EXPECT_EQ(shape(tree()), "A(B(C),D),E,F,X(Y)");
    EXPECT_EQ(slotText(document.header().author), QStringLiteral("them"));
    EXPECT_TRUE(document.isModified());

    // A missing file fails with NotFound and leaves the tree as it was.
    EXPECT_EQ(document.importDatabase(path("absent.mvd"), {}).error, FileError::NotFound);
    EXPECT_EQ(shape(tree()), "A(B(C),D),E,F,X(Y)") << "a failed import adds nothing";
    ASSERT_NE(last, nullptr);
    document.revert(*last); // the header
    EXPECT_EQ(slotText(document.header().author), QString());
    // Reverting the last command brings back the empty author, but the imported items stay, so the
    // header change was a command of its own, separate from adding the items.
    EXPECT_NE(snapshot(document), before);
}

} // namespace
