/*
 * Tests DialogCommands wired through hooks that record dialogs and prompts instead of running
 * them. Message boxes are noted and answered by a flag. Update checks and the online check talk to
 * the loopback test server supplied by DialogTest, or to a port where nothing listens. The tests
 * cover how update results are reported, a single running check, check dialogs hiding the windows,
 * and the hot-key prompt.
 */
#include "shell/DialogCommands.h"
#include "exchange/CheckDialog.h"
#include "exchange/DialogTestSupport.h"
#include "foundation/AppSettings.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/TreeCommandIds.h"
#include "store/ZipArchive.h"
#include "widgets/MessageBoxes.h"

#include "support/ClosedPort.h"

#include <QCoreApplication>
#include <QWidget>

using namespace mv;
using exchange::PromptKind;
using test::LoopbackResponse;
namespace command = panel::command;

namespace {

// Message boxes that are noted and answered as the test says.
class AnsweringMessages : public widgets::MessageBoxes {
public:
    bool show(widgets::MessageKind kind, const QString& text, QWidget*) override {
        shown.push_back({kind, text});
        // Only a Question takes the `yes` answer; every other kind reports true.
        return kind != widgets::MessageKind::Question || yes;
    }
    struct Shown {
        widgets::MessageKind kind;
        QString text;
    };
    std::vector<Shown> shown;
    bool yes = true;
};

// A reply is a zip with one entry "mvd" of 312 zero bytes, carrying major and minor at offsets 24
// and 25. The cases treat 1.0 as newer and 0.1 as not newer than the running program.
QByteArray updateReply(int major, int minor) {
    std::vector<std::uint8_t> block(312, 0);
    block[24] = static_cast<std::uint8_t>(major);
    block[25] = static_cast<std::uint8_t>(minor);
    const auto zip = store::buildZip({{"mvd", block}});
    return {reinterpret_cast<const char*>(zip->data()), static_cast<qsizetype>(zip->size())};
}

class DialogCommandsTest : public test::DialogTest {
protected:
    // The window is shown so the runModal hook can see it hidden. The settings point the update
    // site at the test server and the check host at loopback. Update checks are switched on.
    DialogCommandsTest() : view(document, *context, *icons, messages) {
        window.show();
        setSetting("update_site", server.url(QStringLiteral("/")));
        setSetting("check_host", QStringLiteral("127.0.0.1"));
        context->set().checkForUpdate = 1;
    }

    void setSetting(const char* key, const QVariant& value) {
        context->settings().writeString(QStringLiteral("Settings"), QString::fromLatin1(key), value.toString());
    }

    // The commands as the program wires them, with the dialogs noted instead of run.
    std::unique_ptr<shell::DialogCommands> makeCommands() {
        shell::DialogCommands::Hooks hooks;
        hooks.hotKeysAvailable = [this] { return hotKeys; };
        hooks.floatWindowVisible = [this] { return floatShown; };
        hooks.showFloatWindow = [this](bool visible) { floatShown = visible; };
        // Records the dialog's name and whether the window and the float window were both hidden
        // while it ran; the test then expects both back.
        hooks.runModal = [this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName());
            hiddenWhileOpen = !window.isVisible() && !floatShown;
        };
        hooks.promptDialog = [this](PromptKind kind) {
            prompts.push_back(kind);
            // Prompts are answered with the first flag true and the second false.
            return exchange::PromptAnswer{true, false};
        };
        return std::make_unique<shell::DialogCommands>(*context, document, view, *icons, messages, &window,
                                                       std::move(hooks));
    }

    // Runs one update check to its end and delivers its result.
    void checkForUpdate(shell::DialogCommands& commands, bool manual) {
        commands.startUpdateCheck(manual);
        // Waits for the check to end, then processes events so its queued result is delivered and
        // any message is shown.
        ASSERT_TRUE(test::waitFor([&commands] { return !commands.isUpdateCheckRunning(); }));
        QCoreApplication::processEvents();
    }

    AnsweringMessages messages;
    panel::CMarkvaultFormView view;
    QWidget window;
    bool hotKeys = true;
    bool floatShown = true;
    bool hiddenWhileOpen = false;
    QStringList dialogs;
    std::vector<PromptKind> prompts;
};

TEST_F(DialogCommandsTest, UpdateResultsAreToldAsTheCheckFoundThem) {
    const test::ClosedPort closed;
    const QString failed = QStringLiteral("Checking for updates failed: ");
    const QString upToDate = QStringLiteral("Your version of Markvault is up to date.");
    const QString offer = QStringLiteral("A new version is available: version 1.0 — do you want to download it?");
    const QString downloadPage = QStringLiteral("https://downloads.example.test/markvault/");
    setSetting("download_page", downloadPage);
    struct Case {
        const char* name;
        std::optional<LoopbackResponse> answer; // none: nobody listens
        bool manual;
        bool yes;
        QString told; // how the text begins; empty: nothing is shown
        bool pageOpened;
    };
    // From the rows: automatic checks stay silent when the program is up to date or the check
    // fails, while manual checks report both outcomes. An offer opens the download page only when
    // answered yes.
    const std::vector<Case> cases{
        {"newer, automatic, yes", LoopbackResponse{200, updateReply(1, 0)}, false, true, offer, true},
        {"newer, manual, no", LoopbackResponse{200, updateReply(1, 0)}, true, false, offer, false},
        {"same, manual", LoopbackResponse{200, updateReply(0, 1)}, true, true, upToDate, false},
        {"same, automatic", LoopbackResponse{200, updateReply(0, 1)}, false, true, {}, false},
        {"no server, manual", std::nullopt, true, true, failed, false},
        {"no server, automatic", std::nullopt, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.yes = c.yes;
        opened.clear();
        if (c.answer) {
            server.answer(QStringLiteral("/download/fup"), *c.answer);
            setSetting("update_site", server.url(QStringLiteral("/")));
        } else {
            // A port with no listener makes the request fail, which yields the "failed" text.
            setSetting("update_site", QStringLiteral("http://127.0.0.1:%1/").arg(closed.port()));
        }
        const auto commands = makeCommands();
        checkForUpdate(*commands, c.manual);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1U);
            EXPECT_TRUE(messages.shown[0].text.startsWith(c.told)) << messages.shown[0].text.toStdString();
            // The text has to be at least as long as its expected start.
            EXPECT_GT(messages.shown[0].text.size(), c.told.size() - 1);
        }
        EXPECT_EQ(opened, c.pageOpened ? QStringList{downloadPage} : QStringList{})
            << "the download page of the setting";
    }
}

TEST_F(DialogCommandsTest, OneUpdateCheckAtATimeAndNoneWhenSwitchedOff) {
    server.answer(QStringLiteral("/download/fup"), {200, updateReply(0, 1)});
    const auto commands = makeCommands();
    // With checks switched off, the command must not start one.
    context->set().checkForUpdate = 0;
    commands->run(command::kCheckForUpdate);
    EXPECT_FALSE(commands->isUpdateCheckRunning());

    context->set().checkForUpdate = 1;
    // Held answers keep the first check running, so the second run finds a check already running
    // and only one request reaches the server.
    server.holdAnswers(true);
    commands->run(command::kCheckForUpdate);
    commands->run(command::kCheckForUpdate);
    ASSERT_TRUE(test::waitFor([this] { return server.requests() == 1; }));
    server.holdAnswers(false);
    ASSERT_TRUE(test::waitFor([&commands] { return !commands->isUpdateCheckRunning(); }));
    QCoreApplication::processEvents();
    // Both runs together must show just one message.
    EXPECT_EQ(messages.shown.size(), 1U);
    checkForUpdate(*commands, true);
    EXPECT_EQ(server.requests(), 2) << "once the first check has ended, another may begin";
    EXPECT_EQ(messages.shown.size(), 2U);
}

TEST_F(DialogCommandsTest, TheCheckDialogsOpenAloneAndLeaveTheDatabaseModified) {
    const test::ClosedPort closed;
    struct Case {
        int command;
        bool online;
        const char* dialog; // none: not opened
    };
    const std::vector<Case> cases{
        {command::kFindBrokenLinks, true, "brokenLinksDialog"},
        {command::kFindBrokenLinks, false, nullptr},
        {command::kFindDuplicated, false, "duplicatesDialog"},
    };
    for (const Case& c : cases) {
        // Trace label: command times ten plus the online flag; a command numbered 5 that is online
        // gives 51.
        SCOPED_TRACE(c.command * 10 + static_cast<int>(c.online));
        messages.shown.clear();
        dialogs.clear();
        document.setModified(false);
        // check_port decides online or offline. Offline, the broken-links command shows a message,
        // opens no dialog and leaves the document unmodified. The duplicates check opens even
        // offline.
        setSetting("check_port", c.online ? server.port() : closed.port());
        const auto commands = makeCommands();
        EXPECT_TRUE(commands->run(c.command));
        if (c.dialog == nullptr) {
            EXPECT_TRUE(dialogs.isEmpty());
            ASSERT_EQ(messages.shown.size(), 1U);
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("Please connect to the Internet before checking."));
            EXPECT_FALSE(document.isModified());
            continue;
        }
        EXPECT_EQ(dialogs, QStringList{QString::fromLatin1(c.dialog)});
        EXPECT_TRUE(hiddenWhileOpen) << "the panel and the float window step aside";
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(floatShown);
        EXPECT_TRUE(document.isModified());
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(DialogCommandsTest, ADesktopWithoutHotKeysSaysSo) {
    // The unavailable prompt must appear only when the desktop has no hot keys.
    for (const bool available : {true, false}) {
        prompts.clear();
        hotKeys = available;
        makeCommands()->showHotKeysUnavailablePrompt();
        EXPECT_EQ(prompts,
                  available ? std::vector<PromptKind>{} : std::vector<PromptKind>{PromptKind::HotKeyUnavailable});
    }
}

} // namespace
