/*
 * Tests the main window and its document controller: parsing of start arguments, saving and naming
 * of databases, failed opens and saves, password prompts, hand-over of a second start's command
 * line, and the property dialog. It also covers menu layout and shortcuts, undo labels, the HTML
 * dialogs' start folder, status-bar prompts, panel visibility and classic mode, the search box,
 * and what exit saves. The fixture builds a CMainFrame on the panel test context and the shared
 * document. Dialogs are replaced by injected functions (password prompt, property editor, HTML
 * chooser, write function), and shown messages are recorded in RecordingMessages instead of being
 * displayed.
 */
#include "foundation/AppMessage.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/CMultiTree.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeCommandIds.h"
#include "shell/CMainFrame.h"
#include "shell/CMarkvaultDoc.h"
#include "shell/CommandActions.h"
#include "shell/ExchangeCommands.h"
#include "shell/StartRequest.h"
#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "store/UndoHistory.h"
#include "support/MutableTree.h"
#include "support/WaitUntil.h"
#include "widgets/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <cerrno>

using namespace mv;
namespace command = panel::command;

namespace {

// The first argument is the program name and is skipped. Each case checks the kind, the extracted
// database path and commandLine, which is always the remaining arguments joined by single spaces.
TEST(StartRequest, SwitchesAndDatabasePaths) {
    using Kind = shell::StartRequest::Kind;
    struct Case {
        QStringList arguments;
        Kind kind;
        QString database;
    };
    // Quotes around a path are removed and the ".mvd" ending is matched without regard to case; a
    // ".txt" path gives no database. A switch counts only when it stands alone: "-k x.mvd" is a
    // normal start whose joined text becomes the database path.
    const std::vector<Case> cases{
        {{}, Kind::Start, {}},
        {{QStringLiteral("-k")}, Kind::CloseRunningCopy, {}},
        {{QStringLiteral("-K")}, Kind::CloseRunningCopy, {}},
        {{QStringLiteral("-X")}, Kind::RemoveTraces, {}},
        {{QStringLiteral("--help")}, Kind::ShowHelp, {}},
        {{QStringLiteral("-h")}, Kind::ShowHelp, {}},
        {{QStringLiteral("--version")}, Kind::ShowVersion, {}},
        {{QStringLiteral("/data/links.mvd")}, Kind::Start, QStringLiteral("/data/links.mvd")},
        {{QStringLiteral("\"/data/my links.MVD\"")}, Kind::Start, QStringLiteral("/data/my links.MVD")},
        {{QStringLiteral("/data/links.txt")}, Kind::Start, {}},
        {{QStringLiteral("-k"), QStringLiteral("x.mvd")}, Kind::Start, QStringLiteral("-k x.mvd")},
    };
    for (const Case& c : cases) {
        const shell::StartRequest request =
            shell::StartRequest::parse(QStringList{QStringLiteral("markvault")} + c.arguments);
        EXPECT_EQ(request.kind, c.kind) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(request.databasePath, c.database);
        EXPECT_EQ(request.commandLine, c.arguments.join(QLatin1Char(' ')));
    }
}

class MainWindowTest : public test::PanelTest {
protected:
    MainWindowTest() {
        QDir().mkpath(context->programFolder());
        frame = std::make_unique<shell::CMainFrame>(*context, document, *icons, messages);
        // The default prompt answers with an empty optional, which acts as a cancel, so no test
        // ever waits on a real password dialog.
        frame->doc().setPromptFactory(
            [](const QString&, int) { return store::PasswordPrompt([] { return std::optional<QString>(); }); });
    }

    shell::CMarkvaultDoc& doc() { return frame->doc(); }
    QString programFile(const char* name) const { return context->programFolder() + QString::fromUtf8(name); }

    void addLink(const char* title) {
        // Adds a titled item at the root with no fingerprint, enough to make the document
        // non-empty and modified.
        document.createItem({QString::fromUtf8(title), store::kNoFingerprint, {}, -1, {}}, document.tree().root());
    }

    test::RecordingMessages messages;
    std::unique_ptr<shell::CMainFrame> frame;
};

// In the user's data folder, never the program's (an installed program cannot write there).
TEST_F(MainWindowTest, AnUnnamedDatabaseIsSavedUnderTheNextDefaultName) {
    const QString dataFolder = home.dataHome() + QStringLiteral("/Markvault/");
    // Nothing is asserted on this first call's result; the check below is only that an empty
    // database leaves no file.
    doc().saveModified();
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("Default.mvd"))) << "an empty database writes nothing";

    addLink("A");
    ASSERT_TRUE(doc().saveModified());
    EXPECT_EQ(document.path(), dataFolder + QStringLiteral("Default.mvd"));
    EXPECT_TRUE(QFile::exists(document.path()));
    // The data folder grants no read access to group or others.
    EXPECT_EQ(QFileInfo(dataFolder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    doc().newDocument();
    addLink("B");
    ASSERT_TRUE(doc().saveModified());
    // The next unnamed database takes the first free default name, Default1.mvd, so Default.mvd is
    // not overwritten.
    EXPECT_EQ(document.path(), dataFolder + QStringLiteral("Default1.mvd"));
    EXPECT_FALSE(QFile::exists(programFile("Default.mvd")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, TheDatabaseEndingIsAddedOnlyWhenMissing) {
    addLink("A");
    // "Upper.MVD" already ends in the database ending in another case, so it is kept as given.
    ASSERT_TRUE(doc().saveTo(programFile("Upper.MVD")));
    addLink("B");
    ASSERT_TRUE(doc().saveModified());
    EXPECT_EQ(document.path(), programFile("Upper.MVD"));

    ASSERT_TRUE(doc().saveTo(programFile("plain.db")));
    addLink("C");
    ASSERT_TRUE(doc().saveModified());
    // "plain.db" lacks the ending, so ".mvd" is appended and the file is written under the longer
    // name.
    EXPECT_EQ(document.path(), programFile("plain.db.mvd"));
    EXPECT_TRUE(QFile::exists(programFile("plain.db.mvd")));
}

TEST_F(MainWindowTest, AFailedOpenSaysWhyAndNeverWritesOverTheFile) {
    const QByteArray garbage("this is no database");
    const QString path = home.writeFile(QStringLiteral("broken.mvd"), garbage);
    addLink("A");
    ASSERT_TRUE(doc().saveTo(programFile("first.mvd")));

    EXPECT_FALSE(doc().openDocument(path));
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].kind, widgets::MessageKind::Error);
    // The error text contains both the not-a-database message and the path of the file that
    // failed.
    EXPECT_TRUE(messages.shown[0].text.contains(context->text(foundation::Text::MessageNotDatabase)));
    EXPECT_TRUE(messages.shown[0].text.contains(path));
    EXPECT_EQ(document.path(), programFile("first.mvd")) << "the open database stays";
    EXPECT_EQ(document.tree().itemCount(), 1);

    frame->exitProgram();
    // Exit saves only the database that stayed open, first.mvd; the broken file keeps its exact
    // bytes.
    EXPECT_EQ(test::readFile(path), garbage);
}

// Three tries, each prompt naming the file; a cancel or three wrong answers leave what was open.
TEST_F(MainWindowTest, ThePasswordIsAskedUpToThreeTimesAndACancelKeepsTheOpenDatabase) {
    addLink("A");
    ASSERT_EQ(document.setPassword(QString(), QStringLiteral("right")), store::PasswordChange::Changed);
    ASSERT_TRUE(doc().saveTo(programFile("locked.mvd")));
    doc().newDocument();
    addLink("B");
    addLink("C");
    ASSERT_TRUE(doc().saveTo(programFile("open.mvd")));

    // `answers` are handed out one per prompt in order, `opens` is whether locked.mvd ends up
    // open, and `asked` is how many prompts must appear.
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> answers;
        bool opens;
        int asked;
    };
    const std::optional<QString> wrong(QStringLiteral("wrong"));
    const std::optional<QString> right(QStringLiteral("right"));
    // The second case supplies a fourth, right answer. It is never reached, which shows the limit
    // of three tries.
    const Case cases[] = {
        {"right at the third try", {wrong, wrong, right}, true, 3},
        {"three wrong answers", {wrong, wrong, wrong, right}, false, 3},
        {"cancelled at the second", {wrong, std::nullopt, right}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from open.mvd, so "keeps the open database" means two items and
        // open.mvd's path.
        ASSERT_TRUE(doc().openDocument(programFile("open.mvd")));
        messages.shown.clear();
        std::vector<std::pair<QString, int>> prompts;
        doc().setPromptFactory([&](const QString& path, int attempt) {
            // Each prompt records the file path and the 1-based attempt number it was created for.
            // answers.at would throw if more prompts were shown than answers given.
            return store::PasswordPrompt([&prompts, &c, path, attempt] {
                prompts.emplace_back(path, attempt);
                return c.answers.at(prompts.size() - 1);
            });
        });
        EXPECT_EQ(doc().openDocument(programFile("locked.mvd")), c.opens);
        ASSERT_EQ(static_cast<int>(prompts.size()), c.asked);
        for (int n = 0; n < c.asked; ++n) {
            EXPECT_EQ(prompts[n], std::make_pair(programFile("locked.mvd"), n + 1));
        }
        EXPECT_EQ(document.path(), programFile(c.opens ? "locked.mvd" : "open.mvd"));
        EXPECT_EQ(document.tree().itemCount(), c.opens ? 1 : 2);
        // Three wrong answers are told; a cancel is the user's own choice and is not.
        EXPECT_EQ(messages.shown.size(), !c.opens && c.asked == 3 ? 1U : 0U);
        // Resets the factory so the captured references to this round's locals are not used after
        // the round ends.
        doc().setPromptFactory({});
    }
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheChangesAndSaysWhy) {
    addLink("A");
    ASSERT_TRUE(doc().saveTo(programFile("links.mvd")));
    const QByteArray saved = test::readFile(programFile("links.mvd"));
    addLink("B");
    // Every write now fails with ENOSPC, so the save fails after the document was modified.
    document.setWriteFunction([](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    frame->executeCommand(command::kSave);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_TRUE(messages.shown[0].text.contains(context->text(foundation::Text::MessageSaveFailed)));
    // The reason is the system's text for ENOSPC, added to the save-failed message.
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("No space left on device")));
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(frame->actions().action(command::kSave)->isEnabled());
    // The file on disk keeps the bytes of the last good save.
    EXPECT_EQ(test::readFile(programFile("links.mvd")), saved);
}

TEST_F(MainWindowTest, ASecondStartsDatabaseIsOpenedAndOtherTextsAreNot) {
    addLink("A");
    ASSERT_TRUE(doc().saveTo(programFile("handed.mvd")));
    doc().newDocument();
    addLink("B");
    addLink("C");
    // The handed-over text is a quoted database path. It opens that file and shows the window, and
    // the title gains the file name and the item count.
    frame->onHandOver(QStringLiteral("\"%1\"").arg(programFile("handed.mvd")));
    EXPECT_EQ(document.path(), programFile("handed.mvd"));
    EXPECT_EQ(document.tree().itemCount(), 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("handed.mvd")));
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("1 items")));

    // Text that is not a database path leaves the open database as it is.
    frame->onHandOver(QStringLiteral("--some-option"));
    EXPECT_EQ(document.path(), programFile("handed.mvd"));
    EXPECT_EQ(document.tree().itemCount(), 1);
}

TEST_F(MainWindowTest, ThePropertyDialogsHeaderReplacesTheDocuments) {
    // The editor receives the current header, the item count (0 in this empty document) and a
    // path. Returning a header replaces the document's; returning an empty optional is a cancel.
    doc().setPropertyEditor([](const store::DatabaseHeader& header, int count, const QString&) {
        store::DatabaseHeader edited = header;
        edited.author[0] = u'Z';
        edited.author[1] = u'\0';
        EXPECT_EQ(count, 0);
        return std::optional<store::DatabaseHeader>(edited);
    });
    frame->executeCommand(command::kDatabaseProperty);
    EXPECT_EQ(document.header().author[0], u'Z');
    EXPECT_TRUE(document.isModified());

    document.setModified(false);
    doc().setPropertyEditor(
        [](const store::DatabaseHeader&, int, const QString&) { return std::optional<store::DatabaseHeader>(); });
    frame->executeCommand(command::kDatabaseProperty);
    EXPECT_FALSE(document.isModified()) << "Cancel changes nothing";
}

TEST_F(MainWindowTest, MenusHaveTheirEntriesInOrder) {
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    // Flattens a menu: -1 for a submenu, 0 for a separator, and otherwise the command id stored in
    // the action's data.
    auto ids = [](const QMenu* menu) {
        std::vector<int> out;
        for (const QAction* action : menu->actions()) {
            out.push_back(action->menu() != nullptr ? -1 : action->isSeparator() ? 0 : action->data().toInt());
        }
        return out;
    };
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    const std::vector<int> file = ids(menus[0]->menu());
    // Only the first eight File entries and the last one are fixed. The entries in between are not
    // checked.
    EXPECT_EQ(std::vector<int>(file.begin(), file.begin() + 8),
              (std::vector<int>{command::kFileNew, command::kFileOpen, command::kSave, command::kFileSaveAs,
                                command::kReload, 0, command::kDatabaseProperty, 0}));
    EXPECT_EQ(file.back(), command::kExit);
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(ids(menus[1]->menu()),
              (std::vector<int>{command::kUndo, command::kRedo, 0, command::kCut, command::kCopy, command::kPaste,
                                command::kCopyAddress, command::kDelete, command::kRename, 0, command::kNewItem,
                                command::kNewFolder, 0, command::kSelectAll, command::kFind}));
    EXPECT_EQ(ids(menus[2]->menu()),
              (std::vector<int>{command::kSettings, -1, -1, 0, command::kGrabLink, command::kCheckForUpdate, 0, -1,
                                command::kExport, 0, command::kFindDuplicated, command::kFindBrokenLinks}));
    EXPECT_EQ(ids(menus[3]->menu()),
              (std::vector<int>{command::kStatusBar, command::kFloatWindow, -1, 0, command::kAllItemsView,
                                command::kHotItemsView, command::kLastItemsView, 0, command::kClassicMode}));
    EXPECT_EQ(ids(menus[4]->menu()), (std::vector<int>{command::kHelp, command::kLicense, command::kAbout}));
    EXPECT_EQ(frame->actions().action(command::kSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The Edit menu shows the keys that work in the panel.
    EXPECT_EQ(
        frame->actions().action(command::kRedo)->shortcuts(),
        (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_EQ(frame->actions().action(command::kDelete)->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(frame->actions().tooltip(command::kFileOpen), QStringLiteral("Open a Markvault Database"));
    EXPECT_EQ(frame->actions().tooltip(command::kFileSaveAs), QStringLiteral("Markvault"));
}

// Undo and Redo name the step they take, and the panel's keys reach them.
TEST_F(MainWindowTest, UndoAndRedoNameTheirStepAndTakeItBackAndAgain) {
    addLink("A");
    addLink("B");
    // Cleared so the two addLink steps cannot be undone and Undo starts disabled with its bare
    // label.
    frame->history().clear();
    QAction* undo = frame->actions().action(command::kUndo);
    QAction* redo = frame->actions().action(command::kRedo);
    frame->updateCommandStates();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));

    document.deleteItems({document.tree().root()->child(0), document.tree().root()->child(1)});
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Delete 2 items"));
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->view().tree().setFocus();
    // The key goes to the tree's viewport with the tree focused, so it reaches Undo from inside
    // the panel and not only from the menu.
    QTest::keyClick(frame->view().tree().viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.tree().itemCount(), 2) << "Ctrl+Z in the panel";
    EXPECT_EQ(redo->text(), QStringLiteral("Redo Delete 2 items"));
    QTest::keyClick(frame->view().tree().viewport(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document.tree().itemCount(), 0) << "Ctrl+Y";
    frame->executeCommand(command::kUndo);
    EXPECT_EQ(document.tree().itemCount(), 2);

    frame->executeCommand(command::kNewFolder);
    ASSERT_EQ(document.tree().itemCount(), 3);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo New folder"));

    doc().newDocument();
    // A new document leaves nothing to undo, so the action is disabled.
    EXPECT_FALSE(undo->isEnabled()) << "no undo reaches into another database";
}

// Each HTML dialog opens where the last HTML file was chosen, import or export alike.
TEST_F(MainWindowTest, TheHtmlDialogsStartInTheFolderOfTheLastFileChosen) {
    const QString exports = home.path(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    std::vector<QString> startedIn;
    QString answer;
    // Records the folder each dialog starts in. An empty answer is a cancel and leaves the
    // remembered folder as it was.
    frame->exchangeCommands().setHtmlChooser([&](bool, int&, const QString& folder) {
        startedIn.push_back(folder);
        return answer;
    });
    frame->exchangeCommands().exportHtml(); // cancelled
    answer = exports + QStringLiteral("/bookmarks.html");
    frame->exchangeCommands().exportHtml();
    answer.clear();
    frame->exchangeCommands().importHtml();
    ASSERT_TRUE(QDir(exports).removeRecursively());
    frame->exchangeCommands().importHtml();
    // Traced: the cancelled export starts at home, and so does the export that chooses a file. The
    // next import starts in that file's folder. Once the folder is deleted, the last import starts
    // at home again.
    EXPECT_EQ(startedIn, (std::vector<QString>{QDir::homePath(), QDir::homePath(), exports, QDir::homePath()}))
        << "a folder gone since falls back to the home folder";
}

// A menu entry's tip, a toolbar hover or a passing message ends with the idle prompt, not a blank bar.
TEST_F(MainWindowTest, TheStatusBarComesBackToTheIdlePromptAfterATip) {
    QStatusBar* bar = frame->statusBar();
    const QString idle = bar->currentMessage();
    ASSERT_TRUE(idle.contains(context->text(foundation::Text::PanelSlogan)));

    QStatusTipEvent tip(QStringLiteral("Opens a database"));
    QCoreApplication::sendEvent(frame.get(), &tip);
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Opens a database"));
    QStatusTipEvent tipEnds{QString()};
    // An empty tip ends the hover. After pending events are handled the idle prompt returns
    // instead of a blank bar.
    QCoreApplication::sendEvent(frame.get(), &tipEnds);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->currentMessage(), idle);

    // A message with a 10 ms timeout is replaced by the idle prompt once it expires, well within
    // the 5 s wait.
    bar->showMessage(QStringLiteral("3 items found"), 10);
    EXPECT_TRUE(test::waitUntil([&] { return bar->currentMessage() == idle; }, std::chrono::seconds(5)));
}

TEST_F(MainWindowTest, ClosingOrMinimisingHidesThePanelAndClassicModeHidesTheBars) {
    frame->showPanel();
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    // Closing hides the window and records the panel as hidden in the stored status.
    EXPECT_EQ(frame->status().mainPanelVisible, 0U);
    frame->showPanel();
    EXPECT_TRUE(frame->isVisible());

    frame->executeCommand(command::kClassicMode);
    EXPECT_TRUE(frame->classicMode());
    EXPECT_FALSE(frame->toolBar(command::kMainToolbar).isVisible());
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->actions().action(command::kClassicMode)->isChecked());
    // Toggling classic mode again brings the bars back, shown here by the search toolbar.
    frame->executeCommand(command::kClassicMode);
    EXPECT_TRUE(frame->toolBar(command::kSearchToolbar).isVisible());
}

TEST_F(MainWindowTest, TheSearchBoxSearchesOnEnterAndTheGrabToggleShowsThePanel) {
    test::buildTree(mv::test::mutableTree(document), {"Alpha", "Gamma"});
    frame->searchBox().setText(QStringLiteral("gam"));
    // Return starts the search. Posted events are delivered next so the result is in place before
    // the check. "gam" finds "Gamma", so case is ignored.
    QTest::keyClick(&frame->searchBox(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(frame.get());
    ASSERT_NE(document.tree().currentItem(), nullptr);
    EXPECT_EQ(document.tree().currentItem()->title(), QStringLiteral("Gamma"));

    frame->hidePanel();
    // A grab request to toggle the panel shows it while it is hidden.
    foundation::postGrabRequest(frame.get(), foundation::GrabRequest::TogglePanel);
    QCoreApplication::sendPostedEvents(frame.get());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainWindowTest, ExitSavesTheDatabaseAndTheWindowState) {
    addLink("A");
    ASSERT_TRUE(doc().saveTo(programFile("exit.mvd")));
    addLink("B");
    frame->executeCommand(command::kHotItemsView);
    // Exit writes both the modified database (two items) and the window status, including the
    // chosen hot-items tab.
    frame->exitProgram();
    store::BookmarkDocument reread(&context->browsers());
    ASSERT_TRUE(reread.open(programFile("exit.mvd"), {}).ok());
    EXPECT_EQ(reread.tree().itemCount(), 2);
    const foundation::StatusBlock stored = foundation::StatusBlock::load(context->settings(), QSize(4000, 4000));
    EXPECT_EQ(stored.currentTab(), foundation::PanelTab::HotItems);
}

} // namespace
