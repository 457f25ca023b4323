// The Language and Skins submenus, and the hot-key edits fed by the capture session, on the
// program's windows as they are wired at start.
#include "capture/CFloatWnd.h"
#include "capture/CSystemTray.h"
#include "capture/CaptureSession.h"
#include "foundation/AppSettings.h"
#include "foundation/TextCatalogue.h"
#include "options/CHotKeyEdit.h"
#include "options/HotKeyName.h"
#include "options/RecordingContext.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeCommandIds.h"
#include "shell/CMainFrame.h"
#include "shell/CommandActions.h"
#include "shell/DialogCommands.h"
#include "shell/Skins.h"
#include "store/BookmarkDocument.h"
#include "support/FakePlatform.h"
#include "support/OddFiles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QMenuBar>
#include <QTabBar>

#include <map>

using namespace mv;
using exchange::PromptKind;
using foundation::Text;
namespace command = panel::command;

namespace {

// Settings section that holds both remembered paths: "ini_path" for the language file and
// "urf_path" for the skin.
const QString kSettings = QStringLiteral("Settings");

class AppearanceTest : public testing::Test {
protected:
    // The comma expression readies the widgets before the context is built; document and icons
    // read from context, so context must stay declared above them for member initialisation order.
    AppearanceTest()
        : context((test::ensureWidgets(), test::recordingContext(home, recorded))), document(&context->browsers()),
          icons(context->browsers()) {
        QDir().mkpath(context->programFolder());
        frame = std::make_unique<shell::CMainFrame>(*context, document, icons, messages);
        // A raw pointer is kept before ownership moves into CaptureSession, so tests can feed
        // desktop key presses through it while capture lives.
        auto rawKeys = std::make_unique<test::FakeRawKeys>();
        keys = rawKeys.get();
        capture = std::make_unique<capture::CaptureSession>(
            *context, *frame, messages,
            capture::CaptureSession::Platform{std::make_unique<test::FakeDesktopWindows>(),
                                              std::make_unique<test::FakePageReader>(), std::move(rawKeys), nullptr});
        // The hooks send key capture to the session and modal dialogs to the replaceable runModal.
        // Prompts are recorded and answered with both flags false, and the file chooser records
        // its start folder and filters and returns chosenFile.
        shell::DialogCommands::Hooks hooks;
        hooks.setKeyCapture = [this](options::KeyConsumer consumer) { capture->setKeyCapture(std::move(consumer)); };
        hooks.hotKeysAvailable = [this] { return capture->hotKeysAvailable(); };
        hooks.runModal = [this](QDialog& dialog) { runModal(dialog); };
        hooks.promptDialog = [this](PromptKind kind) {
            prompts.push_back(kind);
            return exchange::PromptAnswer{false, false};
        };
        hooks.chooseFile = [this](QWidget*, const QString& start, const QStringList& filters) {
            chooserStart = start;
            chooserFilters = filters;
            return chosenFile;
        };
        dialogs = std::make_unique<shell::DialogCommands>(*context, document, frame->view(), icons, messages,
                                                          frame.get(), std::move(hooks));
        // Menu commands that need dialogs reach DialogCommands::run through this signal, as in the
        // running program.
        QObject::connect(frame.get(), &shell::CMainFrame::dialogCommandRequested, dialogs.get(),
                         &shell::DialogCommands::run);
        // The skins are applied as at start; with no stored skin path this yields the built-in
        // skin and the panel's own sheet.
        shell::applyStoredSkin(*context);
        shell::applyPanelSkin(*frame);
    }

    // The application style sheet is global and outlives the fixture, so clearing it keeps one
    // test's skin out of the next.
    ~AppearanceTest() override { qApp->setStyleSheet(QString()); }

    QString programFile(const QString& relative) const { return context->programFolder() + relative; }
    QString stored(const char* key) const {
        return context->settings().readString(kSettings, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // Index into the menu bar's actions: the tests take 0 as File and 2 as Tools.
    QString menuTitle(int index) const { return frame->menuBar()->actions().at(index)->text(); }

    test::TestHome home;
    test::RecordedServices recorded;
    std::unique_ptr<foundation::AppContext> context;
    test::RecordingMessages messages;
    store::BookmarkDocument document;
    widgets::IconList icons;
    std::unique_ptr<shell::CMainFrame> frame;
    test::FakeRawKeys* keys = nullptr;
    std::unique_ptr<capture::CaptureSession> capture;
    std::unique_ptr<shell::DialogCommands> dialogs;
    // By default a dialog returns at once without being shown; tests replace this to act inside
    // it.
    std::function<void(QDialog&)> runModal = [](QDialog&) {};
    std::vector<PromptKind> prompts;
    QString chooserStart;
    QStringList chooserFilters;
    // Left empty, the chooser returns nothing, which the cancel test relies on.
    QString chosenFile;
};

// Languages ------------------------------------------------------------------------------------------

TEST_F(AppearanceTest, ALoadedLanguageReachesEveryOpenWindowAndMissingTextsStayBuiltIn) {
    // The float window is shown so that its tooltip exists to be checked.
    capture->setFloatWindowVisible(true);
    const std::vector<Text> translated{Text::MenuFile,         Text::MenuSettings,     Text::TooltipAbout,
                                       Text::PanelTabHotItems, Text::TooltipFloatGrab, Text::TooltipTrayGrab};
    std::map<QString, QByteArray> sections;
    // Each translated text becomes "key=X<id>" under its own section, for example id 7 gives "X7",
    // so a text taken from the file is easy to tell apart. The map gathers the lines so each
    // section header is written once.
    for (const Text id : translated) {
        const foundation::TextEntry& entry = foundation::textEntry(id);
        sections[foundation::sectionName(entry.section)] +=
            foundation::textKey(entry).toUtf8() + "=X" + QByteArray::number(static_cast<int>(id)) + "\n";
    }
    QByteArray file;
    for (const auto& [section, lines] : sections) {
        file += "[" + section.toUtf8() + "]\n" + lines;
    }
    // The file is written under the program folder's Language folder, so the stored path comes out
    // relative.
    chosenFile = home.writeFile(QStringLiteral("Markvault/Language/test.ini"), file);
    const auto ours = [](Text id) { return QStringLiteral("X%1").arg(static_cast<int>(id)); };

    frame->executeCommand(command::kLanguageLoad);
    EXPECT_EQ(chooserStart, programFile(QStringLiteral("Language/")));
    EXPECT_EQ(chooserFilters.first(), QStringLiteral("Markvault Language File(*.ini)"));
    EXPECT_EQ(stored("ini_path"), QStringLiteral("Language/test.ini")) << "relative to the program folder";

    EXPECT_EQ(menuTitle(0), ours(Text::MenuFile));
    EXPECT_EQ(frame->actions().action(command::kSettings)->text(), ours(Text::MenuSettings));
    EXPECT_EQ(frame->actions().action(command::kAbout)->toolTip(), ours(Text::TooltipAbout)) << "toolbar tips";
    EXPECT_TRUE(frame->view().tabBar().tabText(1).contains(ours(Text::PanelTabHotItems)));
    EXPECT_TRUE(capture->floatWindow()->toolTip().contains(ours(Text::TooltipFloatGrab)));
    EXPECT_TRUE(capture->tray().tooltip().contains(ours(Text::TooltipTrayGrab)));
    // Texts the file lacks must fall back to the built-in text in the system's language.
    const int language = foundation::systemLanguageId();
    EXPECT_EQ(menuTitle(2), foundation::builtInText(Text::MenuTools, language)) << "not in the file: built in";
    EXPECT_TRUE(capture->floatWindow()->toolTip().contains(foundation::builtInText(Text::TooltipFloatOpen, language)));

    // Choosing the default language removes the stored entry and restores the built-in texts in
    // every open window.
    frame->executeCommand(command::kLanguageDefault);
    EXPECT_EQ(menuTitle(0), foundation::builtInText(Text::MenuFile, language));
    EXPECT_FALSE(capture->floatWindow()->toolTip().contains(ours(Text::TooltipFloatGrab)));
    EXPECT_EQ(stored("ini_path"), QStringLiteral("<none>")) << "the entry goes";
}

TEST_F(AppearanceTest, ACancelledLanguageDialogChangesNothing) {
    // No chosenFile is set, so the chooser returns nothing, as a cancelled dialog would.
    const QString before = menuTitle(0);
    frame->executeCommand(command::kLanguageLoad);
    EXPECT_EQ(menuTitle(0), before);
    EXPECT_EQ(stored("ini_path"), QStringLiteral("<none>"));
}

// Row: the menu command, the notice it must show first, and the end of the address it must open.
struct DownloadCase {
    int command;
    PromptKind prompt;
    const char* page;
};

void PrintTo(const DownloadCase& value, std::ostream* out) {
    *out << value.page;
}

class DownloadPages : public AppearanceTest, public testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadPages, TheNoticeComesFirstThenThePageOpensWhateverTheAnswer) {
    const DownloadCase& c = GetParam();
    frame->executeCommand(c.command);
    // The prompt hook answers false, yet the page must still open once.
    ASSERT_EQ(prompts, std::vector<PromptKind>{c.prompt});
    ASSERT_EQ(recorded.opened.size(), 1U);
    EXPECT_TRUE(recorded.opened.back().endsWith(QString::fromLatin1(c.page))) << recorded.opened.back().toStdString();

    // Writing 1 under Settings\Prompt, keyed by the prompt's number, switches that notice off for
    // the second run.
    context->settings().writeInt(QStringLiteral("Settings\\Prompt"), QString::number(static_cast<int>(c.prompt)), 1);
    frame->executeCommand(c.command);
    EXPECT_EQ(prompts.size(), 1U) << "a notice switched off is not shown again";
    EXPECT_EQ(recorded.opened.size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Table, DownloadPages,
                         testing::Values(DownloadCase{command::kLanguageMore, PromptKind::MoreLanguages,
                                                      "/languages.html"},
                                         DownloadCase{command::kSkinMore, PromptKind::MoreSkins, "/skins.html"}));

// Skins ----------------------------------------------------------------------------------------------

TEST_F(AppearanceTest, ALoadedSkinReplacesTheBuiltInOnesAndIsRemembered) {
    // The skin shipped in the source tree is read, and it must be non-empty so that loading it can
    // be told apart from the built-in skin.
    const QByteArray dark = test::readFile(QStringLiteral(MARKVAULT_SOURCE_DIR "/skins/dark.qss"));
    ASSERT_FALSE(dark.isEmpty());
    chosenFile = home.writeFile(QStringLiteral("Markvault/skins/dark.qss"), dark);
    // Under the built-in skin the frame carries its own panel sheet; a loaded skin must clear it.
    EXPECT_EQ(frame->styleSheet(), shell::builtInPanelSkin()) << "the panel's own sheet under the built-in skin";

    frame->executeCommand(command::kSkinLoad);
    EXPECT_EQ(chooserStart, programFile(QStringLiteral("skins/")));
    EXPECT_EQ(chooserFilters.first(), QStringLiteral("Qt style sheets (*.qss)"));
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(dark));
    EXPECT_EQ(frame->styleSheet(), QString()) << "nothing stands between the loaded skin and the panel";
    EXPECT_EQ(stored("urf_path"), QStringLiteral("skins/dark.qss"));
    EXPECT_TRUE(messages.shown.empty());

    // The application sheet is cleared and the stored skin applied again, as at the next start,
    // which reads urf_path back.
    qApp->setStyleSheet(QString());
    shell::applyStoredSkin(*context);
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(dark)) << "the next start";

    // The default skin stores urf_path as an empty value rather than removing it.
    frame->executeCommand(command::kSkinDefault);
    EXPECT_EQ(qApp->styleSheet(), shell::builtInSkin());
    EXPECT_EQ(frame->styleSheet(), shell::builtInPanelSkin());
    EXPECT_EQ(stored("urf_path"), QString()) << "kept as an empty value";
}

TEST_F(AppearanceTest, ASheetThatFailsToLoadFallsBackToTheBuiltInSkinWithAMessage) {
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // The three failures are an unclosed brace, binary bytes, and a file that is never written.
    const std::vector<Bad> files{{"broken.qss", "QWidget { color: red;"},
                                 {"picture.qss", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
                                 {"missing.qss", {}}};
    for (const Bad& bad : files) {
        // Each round starts from a non-built-in application sheet and no panel sheet, so the
        // fallback is visible in both.
        qApp->setStyleSheet(QStringLiteral("QWidget { color: blue; }"));
        frame->setStyleSheet(QString());
        const QString relative = QStringLiteral("skins/") + QString::fromLatin1(bad.name);
        // Empty bytes mean no file is written, and the chooser returns the path of a file that
        // does not exist.
        chosenFile = bad.bytes.isEmpty() ? programFile(relative)
                                         : home.writeFile(QStringLiteral("Markvault/") + relative, bad.bytes);
        // The messages are cleared per round, so exactly one warning must come from each file.
        messages.shown.clear();
        frame->executeCommand(command::kSkinLoad);
        EXPECT_EQ(qApp->styleSheet(), shell::builtInSkin()) << bad.name;
        EXPECT_EQ(frame->styleSheet(), shell::builtInPanelSkin());
        EXPECT_EQ(stored("urf_path"), QString());
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown.back().kind, widgets::MessageKind::Warning);
        EXPECT_TRUE(messages.shown.back().text.startsWith(context->text(Text::MessageSkinLoadFailed)));
    }
}

// The stored path first names a missing file and then a file with an unclosed brace; both cases
// must start the built-in skin.
TEST_F(AppearanceTest, ARememberedSkinThatBrokeMeanwhileStartsTheBuiltInOne) {
    context->settings().writeString(kSettings, QStringLiteral("urf_path"), QStringLiteral("skins/gone.qss"));
    shell::applyStoredSkin(*context);
    EXPECT_EQ(qApp->styleSheet(), shell::builtInSkin());
    home.writeFile(QStringLiteral("Markvault/skins/gone.qss"), "QLabel {");
    shell::applyStoredSkin(*context);
    EXPECT_EQ(qApp->styleSheet(), shell::builtInSkin());
}

TEST_F(AppearanceTest, ARememberedSkinThatIsNoRegularFileStartsTheBuiltInOneWithoutWaiting) {
    test::OddFiles odd(home);
    for (const test::Oddity oddity : test::kEveryOddity) {
        // Each oddity that OddFiles can make gets its own skin path, kept apart by the oddity's
        // number.
        const QString relative = QStringLiteral("skins/odd-%1.qss").arg(static_cast<int>(oddity));
        ASSERT_FALSE(odd.make(oddity, QStringLiteral("Markvault/") + relative).isEmpty()) << test::oddityName(oddity);
        qApp->setStyleSheet(QStringLiteral("QWidget { color: blue; }"));
        context->settings().writeString(kSettings, QStringLiteral("urf_path"), relative);
        shell::applyStoredSkin(*context);
        EXPECT_EQ(qApp->styleSheet(), shell::builtInSkin()) << test::oddityName(oddity);
    }
}

// Hot keys -------------------------------------------------------------------------------------------

TEST_F(AppearanceTest, AFocusedHotKeyEditTakesTheDesktopsKeyPresses) {
    // Acts inside the settings dialog. FocusIn is sent straight to the edit, because the dialog
    // need not become the active window. The key presses then come from the fake desktop keys, not
    // from Qt.
    runModal = [this](QDialog& dialog) {
        dialog.show();
        auto* grab = dialog.findChild<options::CHotKeyEdit*>(QStringLiteral("grabHotKey"));
        ASSERT_NE(grab, nullptr);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(grab, &in);
        keys->press(0x74, false, true, false); // Ctrl + F5 anywhere on the desktop
        EXPECT_EQ(grab->text(), QStringLiteral("Ctrl + F5"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(grab, &out);
        // After FocusOut, Ctrl+A from the desktop must leave the edit's text as it was.
        keys->press(0x41, false, true, false);
        EXPECT_EQ(grab->text(), QStringLiteral("Ctrl + F5")) << "no longer focused: the keys are hot keys again";
        dialog.accept();
    };
    frame->executeCommand(command::kSettings);
    // Accepting the dialog stores the edited key as the grab hot key, with the control flag, 0 in
    // the middle field, and key 0x74.
    EXPECT_EQ(options::grabHotKey(context->set()), (options::HotKey{options::kVkControl, 0, 0x74}));
}

} // namespace
