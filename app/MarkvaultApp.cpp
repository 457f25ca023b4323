#include "app/MarkvaultApp.h"
#include "shell/StartRequest.h"

#include "capture/CFloatWnd.h"
#include "capture/CaptureSession.h"
#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "foundation/AppSettings.h"
#include "foundation/LocalisedText.h"
#include "foundation/SettingsBlocks.h"
#include "panel/CMarkvaultFormView.h"
#include "platform/DesktopIntegration.h"
#include "platform/ProgramFolder.h"
#include "shell/AboutDialog.h"
#include "shell/AutoSave.h"
#include "shell/CInstanceChecker.h"
#include "shell/CMainFrame.h"
#include "shell/CMarkvaultDoc.h"
#include "shell/DialogCommands.h"
#include "shell/Skins.h"
#include "store/BookmarkDocument.h"
#include "store/DatabaseFile.h"
#include "widgets/IconList.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ProgramIcon.h"
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace mv::app {
namespace {

using shell::AboutDialog;
using shell::applyStoredSkin;
using shell::CInstanceChecker;
using shell::CMainFrame;
using shell::CMarkvaultDoc;
using shell::DialogCommands;
using shell::StartRequest;

constexpr int kExitFailure = 1;

bool canReachDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

int tellNoDisplay() {
    std::fputs("markvault: no display to show the window on (DISPLAY is not set).\n"
               "Start it inside a desktop session, or work with the database from the terminal:\n"
               "  markvault-cli --help\n",
               stderr);
    return kExitFailure;
}

// SIGTERM (a logout without a session manager, `kill`), SIGHUP (the terminal that started the
// program closed), SIGINT (Ctrl+C there) and SIGQUIT end the program as Exit does, saving what the
// user changed. A signal the program was started with ignored (nohup, a background job of a shell)
// stays ignored, as whoever started it asked. The handler only writes to a pipe; the event loop
// does the rest.
inline constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

class TerminationWatch {
public:
    explicit TerminationWatch(std::function<void()> onTerminate) : onTerminate_(std::move(onTerminate)) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_) != 0) {
            return;
        }
        writeEnd() = pipe_[0];
        notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char byte = 0;
            if (::read(pipe_[1], &byte, 1) == 1) {
                onTerminate_();
            }
        });
        struct sigaction action = {};
        action.sa_handler = [](int) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(writeEnd(), &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kEndingSignals) {
            struct sigaction before = {};
            if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN &&
                ::sigaction(signal, &action, nullptr) == 0) {
                handled_.push_back(signal);
            }
        }
    }
    ~TerminationWatch() {
        for (const int signal : handled_) {
            std::signal(signal, SIG_DFL);
        }
        notifier_.reset();
        for (const int fd : pipe_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        writeEnd() = -1;
    }
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

private:
    // A signal handler can reach nothing but a plain variable.
    static int& writeEnd() {
        static int fd = -1; // NOLINT: the one descriptor the signal handler may touch
        return fd;
    }
    std::function<void()> onTerminate_;
    std::vector<int> handled_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Qt ends the process with exit(1) when its connection to the display breaks (the X server or the
// compositor went away), from inside the event loop: the last chance to write what the user changed
// is an atexit handler. It touches no window, only the document and its file.
class DisplayLossSave {
public:
    explicit DisplayLossSave(CMarkvaultDoc& doc) {
        current() = &doc;
        [[maybe_unused]] static const bool registered = std::atexit([] {
                                                            if (CMarkvaultDoc* open = current()) {
                                                                current() = nullptr;
                                                                open->saveBeforeAbruptEnd();
                                                            }
                                                        }) == 0;
    }
    ~DisplayLossSave() { current() = nullptr; } // the event loop ended as it should
    DisplayLossSave(const DisplayLossSave&) = delete;
    DisplayLossSave& operator=(const DisplayLossSave&) = delete;

private:
    static CMarkvaultDoc*& current() {
        static CMarkvaultDoc* doc = nullptr; // NOLINT: an atexit handler reaches only a plain variable
        return doc;
    }
};

int closeRunningCopy() {
    CInstanceChecker checker;
    if (checker.isAnotherCopyRunning()) {
        checker.closeRunningCopy();
    }
    return 0;
}

int removeTraces() {
    platform::DesktopIntegration(platform::executablePath()).removeAllTraces(foundation::AppSettings::profileFolder());
    return 0;
}

// The dialogs reach the hot keys and the float window through the capture session.
DialogCommands::Hooks dialogHooks(capture::CaptureSession& capture) {
    DialogCommands::Hooks hooks;
    hooks.setKeyCapture = [&capture](options::KeyConsumer consumer) { capture.setKeyCapture(std::move(consumer)); };
    hooks.hotKeysAvailable = [&capture] { return capture.hotKeysAvailable(); };
    hooks.applyTransparency = [&capture](std::uint32_t alpha) {
        if (capture::CFloatWnd* floatWindow = capture.floatWindow()) {
            floatWindow->applyTransparency(alpha);
        }
    };
    hooks.floatWindowVisible = [&capture] { return capture.floatWindowVisible(); };
    hooks.showFloatWindow = [&capture](bool visible) { capture.setFloatWindowVisible(visible); };
    return hooks;
}

// The first start of this profile: "import" becomes 1 and the Favorites are imported. Starting with
// the desktop session stays off until the user turns it on in the options: a program does not put
// itself into the session unasked. Every start moves an older profile onto the changed defaults.
bool takeFirstStart(foundation::AppContext& context) {
    foundation::GeneralSettings general = foundation::GeneralSettings::load(context.settings());
    general.path = platform::executablePath();
    const bool first = general.importState == 0;
    if (first) {
        general.importState = 1;
    }
    foundation::updateOldDefaults(context.set(), general);
    general.save(context.settings());
    return first;
}

// The database a start opens: the one named on the command line, else the one open at the last
// exit when the option asks for it (on by default); empty for a new unnamed database.
QString databaseToOpen(const StartRequest& request, const foundation::AppContext& context) {
    if (!request.databasePath.isEmpty()) {
        return request.databasePath;
    }
    const foundation::GeneralSettings general = foundation::GeneralSettings::load(context.settings());
    return general.reopenLastDatabase ? general.lastDatabase : QString();
}

bool isProtected(const QString& path) {
    const std::optional<store::DatabaseHeader> header = store::DatabaseFile::readHeaderOf(path);
    return header && header->passwordSet == 1;
}

int runWindows(int& argc, char** argv, const StartRequest& request) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Markvault Lite"));
    // Every window of the program, dialogs included, shows the program's ribbon.
    QApplication::setWindowIcon(widgets::ribbonIcon());
    QApplication::setOrganizationName(QStringLiteral("Markvault"));
    // The panel hides instead of closing; only Exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    CInstanceChecker checker;
    if (checker.isAnotherCopyRunning()) {
        checker.handOverToRunningCopy(request.commandLine);
        return 0;
    }

    foundation::AppContext context;
    // Qt's own buttons and dialogs in Chinese where the program speaks Chinese; elsewhere English
    // throughout reads better than Qt's words in one language beside the program's in another.
    if (foundation::systemLanguageId() == foundation::kLanguageChinaChinese) {
        widgets::installQtTranslations(QLocale::system());
    }
    const bool firstStart = takeFirstStart(context);
    applyStoredSkin(context);
    platform::DesktopIntegration(platform::executablePath()).registerFileType();

    widgets::MessageBoxes messages;
    store::BookmarkDocument document(&context.browsers());
    widgets::IconList icons(context.browsers());
    CMainFrame frame(context, document, icons, messages);
    applyPanelSkin(frame);
    capture::CaptureSession capture(context, frame, messages, capture::CaptureSession::Platform::system());
    DialogCommands dialogs(context, document, frame.view(), icons, messages, &frame, dialogHooks(capture));
    QObject::connect(&frame, &CMainFrame::dialogCommandRequested, &dialogs, &DialogCommands::run);
    QObject::connect(&frame, &CMainFrame::postStartReached, &dialogs, [&dialogs] { dialogs.startUpdateCheck(false); });
    QObject::connect(&frame, &CMainFrame::startUpFinished, &dialogs, &DialogCommands::showHotKeysUnavailablePrompt);

    if (const QString path = databaseToOpen(request, context); !path.isEmpty()) {
        if (isProtected(path)) {
            // Its password is asked for once the splash is gone and the panel shows, not behind them.
            QObject::connect(
                &frame, &CMainFrame::postStartReached, &frame, [&frame, path] { frame.doc().openDocument(path); },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        } else {
            frame.doc().openDocument(path);
        }
    }
    if (firstStart) {
        frame.setFirstRunPending();
        frame.startFirstStartImport();
    }

    checker.publishThisCopy();
    QObject::connect(&checker, &CInstanceChecker::handedOver, &frame, [&frame](const QString& commandLine) {
        foundation::postAppMessage(&frame, foundation::WM_HANDOVER, 0, 0, commandLine);
    });
    QObject::connect(&checker, &CInstanceChecker::showPanelRequested, &frame, &CMainFrame::showPanel);
    QObject::connect(&checker, &CInstanceChecker::closeRequested, &frame, &CMainFrame::exitProgram);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &frame,
                     [&frame](QSessionManager&) { frame.saveEverything(); });
    const TerminationWatch termination([&frame] { frame.exitProgram(); });
    const DisplayLossSave displayLoss(frame.doc());
    const shell::AutoSave autoSave(document, [&frame] { frame.doc().saveChangesNow(); });

    frame.openSplash(std::chrono::milliseconds(AboutDialog::kSplashMs));
    return QApplication::exec();
}

} // namespace

int MarkvaultApp::run(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const StartRequest request = StartRequest::parse(arguments);
    if (request.kind == StartRequest::Kind::ShowHelp || request.kind == StartRequest::Kind::ShowVersion) {
        const QString text = request.kind == StartRequest::Kind::ShowHelp
                                 ? shell::startHelpText()
                                 : QStringLiteral("markvault %1\n").arg(QStringLiteral(MARKVAULT_VERSION));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (request.kind != StartRequest::Kind::Start) {
        const QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Markvault Lite"));
        return request.kind == StartRequest::Kind::CloseRunningCopy ? closeRunningCopy() : removeTraces();
    }
    {
        // A second start hands over and ends, with or without a display of its own.
        const QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Markvault Lite"));
        CInstanceChecker checker;
        if (checker.isAnotherCopyRunning()) {
            checker.handOverToRunningCopy(request.commandLine);
            return 0;
        }
    }
    if (!canReachDisplay()) {
        return tellNoDisplay();
    }
    return runWindows(argc, argv, request);
}

} // namespace mv::app
