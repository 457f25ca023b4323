/*
 * Checks how the window's document behaves when its database file is changed, cut short or
 * hard-linked by something else between loads and saves. The fixture builds a CMainFrame over the
 * shared document and saves one link to links.mvd. changeOnDisk then adds a link to that file
 * through a second BookmarkDocument, so the window's document never hears of it. Each test first
 * changes the file and then makes the window's own unsaved edit. It then drives one save path: the
 * asking save, the silent save, the quiet autosave or the save at an abrupt end. Finally it checks
 * the bytes on disk, the document's path and modified flag, and the messages recorded.
 */
#include "foundation/AppContext.h"
#include "foundation/LocalisedText.h"
#include "panel/PanelTestSupport.h"
#include "shell/AutoSave.h"
#include "shell/CMainFrame.h"
#include "shell/CMarkvaultDoc.h"
#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace mv;
using namespace std::chrono_literals;

namespace {

// The window's document with its file changed underneath it by another program.
class DocumentConflictTest : public test::PanelTest {
protected:
    // Every test starts from a file holding exactly one link, "mine". The program folder is
    // created before the frame is built. The prompt factory's prompt always answers "no password",
    // so opening a file never waits on a dialog.
    DocumentConflictTest() {
        QDir().mkpath(context->programFolder());
        frame = std::make_unique<shell::CMainFrame>(*context, document, *icons, messages);
        doc().setPromptFactory(
            [](const QString&, int) { return store::PasswordPrompt([] { return std::optional<QString>(); }); });
        addLink(document, "mine");
        EXPECT_TRUE(doc().saveTo(db));
        // Delivers anything the first save queued before the recorded messages are cleared, so
        // each test counts only its own messages.
        QCoreApplication::processEvents();
        messages.shown.clear();
    }

    shell::CMarkvaultDoc& doc() { return frame->doc(); }

    static void addLink(store::BookmarkDocument& target, const char* title) {
        target.createItem({QString::fromUtf8(title), 1, QStringLiteral("https://x.test/") + QString::fromUtf8(title)},
                          target.tree().root());
    }
    // Another program adds a link to the file; its bytes afterwards.
    QByteArray changeOnDisk(const char* title) {
        // A second, independent document opens the same path, so the window's document learns of
        // the change only through the file itself. The returned bytes let a test prove the file
        // was left as the other program wrote it.
        store::BookmarkDocument other;
        EXPECT_TRUE(other.open(db, {}));
        addLink(other, title);
        EXPECT_TRUE(other.save());
        return test::readFile(db);
    }
    static int itemsIn(const QString& path) {
        store::BookmarkDocument reader;
        // Answers -1 when the file cannot be opened, so a missing or unreadable file never matches
        // a real item count.
        return reader.open(path, {}) ? reader.tree().itemCount() : -1;
    }

    test::RecordingMessages messages;
    std::unique_ptr<shell::CMainFrame> frame;
    QString db = home.path(QStringLiteral("links.mvd"));
};

TEST_F(DocumentConflictTest, SaveAsksAndDoesWhatWasChosen) {
    struct Case {
        shell::ConflictChoice choice;
        bool modified; // afterwards
    };
    // Only Cancel leaves the unsaved link pending; every other choice ends with the window and
    // some file in agreement.
    const Case cases[] = {
        {shell::ConflictChoice::Cancel, true},
        {shell::ConflictChoice::Overwrite, false},
        {shell::ConflictChoice::Reload, false},
        {shell::ConflictChoice::SaveAsNew, false},
    };
    const QString chosenFile = home.path(QStringLiteral("mine-too.mvd"));
    doc().setFileChooser(
        [&chosenFile](foundation::FileKind, foundation::DatabaseFileDialog::Mode) { return chosenFile; });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // Reopening db makes the window's document start each case from the file's current bytes
        // rather than from the previous case.
        ASSERT_TRUE(doc().openDocument(db));
        const QByteArray theirs = changeOnDisk("theirs");
        addLink(document, "unsaved");
        QStringList asked;
        // Records each path the chooser is asked about, to prove the save asks exactly once and
        // names db.
        doc().setConflictChooser([&asked, &c](const QString& path) {
            asked << path;
            return c.choice;
        });
        doc().saveCommand();
        EXPECT_EQ(asked, QStringList{db});
        EXPECT_EQ(document.isModified(), c.modified);
        switch (c.choice) {
        case shell::ConflictChoice::Cancel:
            EXPECT_EQ(test::readFile(db), theirs);
            break;
        case shell::ConflictChoice::Overwrite:
            EXPECT_NE(test::readFile(db), theirs);
            // The window's version has replaced theirs, so the file now holds as many items as the
            // window.
            EXPECT_EQ(itemsIn(db), document.tree().itemCount());
            break;
        case shell::ConflictChoice::Reload:
            EXPECT_EQ(test::readFile(db), theirs);
            // The unsaved link is dropped and the window now shows their file.
            EXPECT_EQ(document.tree().itemCount(), itemsIn(db)) << "their version is shown";
            break;
        case shell::ConflictChoice::SaveAsNew:
            EXPECT_EQ(test::readFile(db), theirs);
            // db keeps their bytes, and the document has moved to the path that setFileChooser
            // returns.
            EXPECT_EQ(document.path(), chosenFile);
            EXPECT_EQ(itemsIn(chosenFile), document.tree().itemCount());
            break;
        }
        // Back to one file that holds what the window holds, for the next case.
        ASSERT_TRUE(document.saveAs(db, {.overwrite = true}));
    }
}

TEST_F(DocumentConflictTest, SilentSaveWritesAConflictCopyAndTellsTheUserOnce) {
    const QByteArray theirs = changeOnDisk("theirs");
    addLink(document, "unsaved");
    // With no one to ask, the save must neither drop the edit nor write over their file, so it
    // writes a copy beside it and switches the document to that copy.
    ASSERT_TRUE(doc().saveModified());
    EXPECT_EQ(test::readFile(db), theirs) << "their file is not written over";
    const QString copy = document.path();
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("links (conflict "))) << copy.toStdString();
    // The copy holds two links, "mine" from the fixture and "unsaved", and does not include
    // theirs.
    EXPECT_EQ(itemsIn(copy), 2);
    // Kept in the profile until shown, so that an exit does not lose it.
    EXPECT_FALSE(
        context->settings().readString(QStringLiteral("Settings"), QStringLiteral("pending_notice")).isEmpty());

    // The notice is queued rather than shown inside the save. A second showPendingNotice call
    // finds it already consumed, so it appears once.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown.front().text.contains(QDir::toNativeSeparators(copy)));
    EXPECT_TRUE(messages.shown.front().text.contains(context->text(foundation::Text::MessageChangedOnDisk)));
    doc().showPendingNotice();
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(DocumentConflictTest, UnmodifiedDatabaseFollowsTheFileOnDisk) {
    EXPECT_FALSE(document.isModified());
    changeOnDisk("theirs");
    // Nothing unsaved is at risk, so the file watcher reloads on its own within 5 s. Two items
    // means "mine" plus "theirs".
    EXPECT_TRUE(QTest::qWaitFor([this] { return document.tree().itemCount() == 2; }, 5000)) << "the watcher reloads it";
    EXPECT_FALSE(document.isModified());

    addLink(document, "unsaved");
    changeOnDisk("more");
    EXPECT_FALSE(doc().reloadIfChangedOnDisk()) << "unsaved changes are never thrown away";
    // Three items means "mine", "theirs" and the local "unsaved". The file on disk also holds
    // three, including "more", but the reload is refused.
    EXPECT_EQ(document.tree().itemCount(), 3);
}

TEST_F(DocumentConflictTest, PartlyReadDatabaseIsReportedAndNeverSilentlySavedOver) {
    addLink(document, "second");
    addLink(document, "third");
    ASSERT_TRUE(doc().saveTo(db));
    // Cuts the file so that only two of its three saved links can be read back, which the "2 of 3"
    // message below checks.
    ASSERT_TRUE(test::cutDatabasePayload(db, 2));
    const QByteArray damaged = test::readFile(db);
    messages.shown.clear();

    ASSERT_TRUE(doc().openDocument(db));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown.front().text.contains(context->text(foundation::Text::MessagePartlyLoadedOpened)));
    EXPECT_TRUE(messages.shown.front().text.contains(QStringLiteral("2 of 3")));

    addLink(document, "new");
    ASSERT_TRUE(doc().saveModified());
    // The damaged file keeps its exact bytes, and the save goes to another path instead.
    EXPECT_EQ(test::readFile(db), damaged);
    EXPECT_NE(document.path(), db);
}

TEST_F(DocumentConflictTest, HardLinkedFileIsWrittenInPlaceWhenTheUserAgrees) {
    const QString twin = home.path(QStringLiteral("twin.mvd"));
    // POSIX link() gives the file a second name for the same data and returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(twin).constData()), 0);
    addLink(document, "second");
    doc().saveCommand();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().kind, widgets::MessageKind::Question);
    EXPECT_TRUE(messages.shown.front().text.contains(context->text(foundation::Text::MessageWriteInPlace)));
    EXPECT_FALSE(document.isModified());
    // Both names point at the same data. A save that replaced db with a new file would leave twin
    // holding the old single link, so two items under twin shows the write went into the existing
    // file.
    EXPECT_EQ(itemsIn(twin), 2) << "both names see the change";
}

TEST(FileResultText, EveryRefusalHasItsOwnWords) {
    const foundation::LocalisedTexts texts;
    const std::pair<store::FileError, foundation::Text> cases[] = {
        {store::FileError::Locked, foundation::Text::MessageFileLocked},
        {store::FileError::ChangedOnDisk, foundation::Text::MessageChangedOnDisk},
        {store::FileError::PartlyLoaded, foundation::Text::MessagePartlyLoaded},
        {store::FileError::HardLinked, foundation::Text::MessageHardLinked},
        {store::FileError::CannotWrite, foundation::Text::MessageCannotWrite},
    };
    for (const auto& [error, text] : cases) {
        // Each refusal keeps its own text, followed by the detail in parentheses on a new line.
        // For example, Locked with "held by process 7" gives the locked-file text plus "\n(held by
        // process 7)".
        EXPECT_EQ(shell::fileResultText(texts, {error, QStringLiteral("held by process 7")}),
                  texts.text(text) + QStringLiteral("\n(held by process 7)"));
    }
}

// Changes reach the disk shortly after they are made, quietly.
TEST_F(DocumentConflictTest, ABurstOfChangesIsSavedOnceWithinTheDelay) {
    // Counts how many times the autosave fires. Each time it does a quiet save with
    // saveChangesNow, 200 ms after a change.
    int saves = 0;
    const shell::AutoSave autoSave(
        document,
        [&] {
            ++saves;
            doc().saveChangesNow();
        },
        200ms);
    EXPECT_FALSE(autoSave.isPending());
    addLink(document, "a");
    EXPECT_TRUE(autoSave.isPending());
    // Changes keep coming for longer than the delay: the first of them still reaches the disk.
    QElapsedTimer burst;
    burst.start();
    // Adds a link every 20 ms until the first save or a 10 s guard. If each change restarted the
    // delay, no save would ever come.
    while (saves == 0 && burst.elapsed() < 10000) {
        addLink(document, "b");
        QTest::qWait(20);
    }
    EXPECT_EQ(saves, 1);
    // The lower bound of 150 ms sits below the 200 ms delay to allow for timer slack, while still
    // showing that the save waited.
    EXPECT_GE(burst.elapsed(), 150);
    ASSERT_TRUE(test::waitUntil([&] { return !autoSave.isPending(); }, 2s));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(itemsIn(db), document.tree().itemCount());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentConflictTest, QuietSaveLeavesWhatNeedsTheUserToTheSaveThatAsks) {
    changeOnDisk("theirs");
    addLink(document, "unsaved");
    // A conflict needs the user's choice, so the quiet save refuses: no write, no conflict copy
    // and no message.
    EXPECT_FALSE(doc().saveChangesNow());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(itemsIn(db), 2) << "their file stays as they wrote it";
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*conflict*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(messages.shown.empty());

    // When the program ends without its windows, what may not go over the file goes beside it.
    EXPECT_TRUE(doc().saveBeforeAbruptEnd());
    // db still holds their two links, "mine" and "theirs". The conflict copy beside it holds
    // "mine" and "unsaved".
    EXPECT_EQ(itemsIn(db), 2);
    const QStringList copies = QDir(home.path()).entryList({QStringLiteral("*conflict*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(itemsIn(home.path(copies.front())), 2) << "mine, beside theirs";
}

TEST_F(DocumentConflictTest, QuietSaveOfAnUnnamedDatabaseGoesWhereTheExitSaveWouldPutIt) {
    doc().newDocument();
    addLink(document, "first");
    // An unnamed database gets a path of its own from the quiet save, in the Markvault folder
    // under the data home.
    ASSERT_TRUE(doc().saveChangesNow());
    EXPECT_EQ(QFileInfo(document.path()).absolutePath(), home.dataHome() + QStringLiteral("/Markvault"));
    EXPECT_EQ(itemsIn(document.path()), 1);
}

} // namespace
