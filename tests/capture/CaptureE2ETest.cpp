// The whole program on a private desktop (Xvfb, openbox, a session bus and the accessibility bus)
// beside a real browser showing pages from a loopback server: the grab hot key pressed with
// xdotool and a double click on the float window put the page on display into the open database,
// which is saved at once. The browser is set by MARKVAULT_E2E_BROWSER (firefox-esr or chromium);
// the program exits 77 (skipped) when that browser or a desktop tool is missing.
#include "support/LoopbackHttpServer.h"
#include "support/RealBrowser.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/XvfbDesktop.h"

#include <QCoreApplication>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

using namespace mv;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::waitUntil;

namespace {

constexpr int kSkip = 77;
const QByteArray kSlowTitle = "Markvault slow page";

QString browserProgram() {
    return qEnvironmentVariable("MARKVAULT_E2E_BROWSER", QStringLiteral("firefox-esr"));
}

class CaptureE2E : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"first", "second", "third"}) {
            server_.answer(QStringLiteral("/%1.html").arg(QLatin1String(name)),
                           {200, test::RealBrowser::titledPage("Markvault " + QByteArray(name) + " page")});
        }
        // The head, title and all, comes seconds before the body: the browser shows the title while
        // the page is still being built. Padded so that no browser waits for more before parsing.
        test::LoopbackResponse slow;
        slow.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + kSlowTitle + "</title></head><!--" +
                    QByteArray(2048, ' ') + "-->";
        slow.bodyEnd = "<body><h1>" + kSlowTitle + "</h1><p>A page to grab, at last.</p></body></html>";
        slow.bodyEndDelayMs = 2000;
        server_.answer(QStringLiteral("/slow.html"), slow);
        server_.answerOthers({404});
        ASSERT_TRUE(desktop_.problem().isEmpty()) << desktop_.problem().toStdString();
        // The update check at start asks a port where nobody listens: nothing leaves the machine.
        home_.writeFile(QStringLiteral(".config/Markvault/Markvault Lite.conf"),
                        "[Settings]\nupdate_site=http://127.0.0.1:9/\n");
        database_ = home_.path(QStringLiteral("links.mvd"));
        ASSERT_TRUE(cli({QStringLiteral("add"), database_, QStringLiteral("--title"), QStringLiteral("Kept"),
                         QStringLiteral("--url"), QStringLiteral("http://127.0.0.1/kept")}));
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.terminate();
            if (!program_.waitForFinished(10000)) {
                program_.kill();
                program_.waitForFinished(3000);
            }
        }
    }

    bool cli(const QStringList& arguments, QByteArray* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(desktop_.environment());
        process.start(QStringLiteral(MARKVAULT_CLI), arguments);
        if (!process.waitForFinished(20000)) {
            return false;
        }
        if (output != nullptr) {
            *output = process.readAllStandardOutput();
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // How often the database lists the bookmark "TITLE  <ADDRESS>"; -1 when it cannot be read.
    int countOf(const QString& title, const QString& address) {
        QByteArray listing;
        if (!cli({QStringLiteral("ls"), database_}, &listing)) {
            return -1;
        }
        return static_cast<int>(listing.count((title + QStringLiteral("  <") + address + QLatin1Char('>')).toUtf8()));
    }

    // The database's bookmarks without an address (every row of this test's database is a link).
    QList<QByteArray> addressLessRows() {
        QByteArray listing;
        if (!cli({QStringLiteral("ls"), database_}, &listing)) {
            return {QByteArrayLiteral("(the database could not be read)")};
        }
        QList<QByteArray> rows;
        for (const QByteArray& row : listing.split('\n')) {
            if (!row.trimmed().isEmpty() && !row.contains("  <")) {
                rows << row;
            }
        }
        return rows;
    }

    std::optional<QByteArray> xdotool(const QStringList& arguments) {
        return desktop_.output(QStringLiteral("xdotool"), arguments);
    }

    QString activeWindowName() {
        const auto name = xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
        return name ? QString::fromUtf8(name->trimmed()) : QString();
    }

    // The float window: the program's visible window of 40 by 40 pixels; its centre.
    std::optional<QPoint> floatWindowCentre() {
        const auto windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--pid"), QString::number(program_.processId())});
        if (!windows) {
            return std::nullopt;
        }
        for (const QByteArray& window : windows->split('\n')) {
            if (window.trimmed().isEmpty()) {
                continue;
            }
            const auto geometry =
                xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::fromLatin1(window)});
            if (!geometry) {
                continue;
            }
            QMap<QByteArray, int> values; // X, Y, WIDTH, HEIGHT, SCREEN, WINDOW
            for (const QByteArray& line : geometry->split('\n')) {
                if (const QList<QByteArray> pair = line.split('='); pair.size() == 2) {
                    values.insert(pair[0], pair[1].toInt());
                }
            }
            if (values.value("WIDTH") == 40 && values.value("HEIGHT") == 40) {
                return QPoint(values.value("X") + 20, values.value("Y") + 20);
            }
        }
        return std::nullopt;
    }

    void startProgram() {
        program_.setProcessEnvironment(desktop_.environment());
        program_.setStandardOutputFile(QProcess::nullDevice());
        program_.setStandardErrorFile(home_.path(QStringLiteral("markvault.log")));
        program_.start(QStringLiteral(MARKVAULT_PROGRAM), {database_});
        ASSERT_TRUE(program_.waitForStarted(10000));
        ASSERT_TRUE(waitUntil([&] { return floatWindowCentre().has_value(); }, 30s)) << "the float window did not show";
    }

    // Presses the grab hot key (Ctrl+`, the default) and waits for the page to be saved; the time
    // from the key to the saved database, for the record.
    void grabByHotKey(const QString& title, const QString& address) {
        const auto start = Clock::now();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+grave")}));
        ASSERT_TRUE(waitUntil([&] { return countOf(title, address) == 1; }, 15s))
            << "the database does not hold " << title.toStdString();
        std::cout << "[measure] " << browserProgram().toStdString() << " hot key to saved database: "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()
                  << " ms (polled through markvault-cli)\n";
    }

    bool waitForActiveBrowserShowing(const QString& title) {
        return waitUntil([&] { return activeWindowName().contains(title); }, 60s);
    }

    test::TestHome home_;
    test::LoopbackHttpServer server_;
    test::XvfbDesktop desktop_{{true, true}};
    QString database_;
    QProcess program_;
};

TEST_F(CaptureE2E, HotKeyAndFloatWindowGrabTheShownPageOfARealBrowser) {
    const QString first = QStringLiteral("Markvault first page");
    const QString second = QStringLiteral("Markvault second page");
    const QString third = QStringLiteral("Markvault third page");
    ASSERT_NO_FATAL_FAILURE(startProgram());
    test::RealBrowser browser(browserProgram(), home_, desktop_, server_.url(QStringLiteral("/first.html")));
    ASSERT_TRUE(browser.started()) << browserProgram().toStdString();
    ASSERT_TRUE(waitForActiveBrowserShowing(first)) << "no active browser window showing the page";

    ASSERT_NO_FATAL_FAILURE(grabByHotKey(first, server_.url(QStringLiteral("/first.html"))));

    // The same page again stays one bookmark.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+grave")}));
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(countOf(first, server_.url(QStringLiteral("/first.html"))), 1);

    // The shown tab is the one grabbed.
    ASSERT_TRUE(browser.openTab(server_.url(QStringLiteral("/second.html"))));
    ASSERT_TRUE(waitForActiveBrowserShowing(second));
    ASSERT_NO_FATAL_FAILURE(grabByHotKey(second, server_.url(QStringLiteral("/second.html"))));

    // A page whose title shows while its body is still on the way: the key pressed at once is
    // answered with that page once it is there, and never with a bookmark without its address.
    const QString slowTitle = QString::fromUtf8(kSlowTitle);
    const QString slowAddress = server_.url(QStringLiteral("/slow.html"));
    ASSERT_TRUE(browser.openTab(slowAddress));
    ASSERT_TRUE(waitForActiveBrowserShowing(slowTitle));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+grave")}));
    QList<QByteArray> addressLess;
    EXPECT_TRUE(waitUntil(
        [&] {
            addressLess << addressLessRows();
            return countOf(slowTitle, slowAddress) == 1;
        },
        15s))
        << "the page that came slowly was not grabbed";
    EXPECT_TRUE(addressLess.isEmpty()) << addressLess.join('\n').toStdString();

    // A double click on the float window grabs the window the user worked in before.
    ASSERT_TRUE(browser.openTab(server_.url(QStringLiteral("/third.html"))));
    ASSERT_TRUE(waitForActiveBrowserShowing(third));
    const auto centre = floatWindowCentre();
    ASSERT_TRUE(centre.has_value());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre->x()), QString::number(centre->y())}));
    std::this_thread::sleep_for(500ms); // the pointer over the float window remembers the browser
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return countOf(third, server_.url(QStringLiteral("/third.html"))) == 1; }, 15s))
        << "the double click did not grab the browser's page";

    // Nothing else changed: the bookmark that was there and each page once.
    EXPECT_EQ(countOf(QStringLiteral("Kept"), QStringLiteral("http://127.0.0.1/kept")), 1);
    EXPECT_EQ(countOf(first, server_.url(QStringLiteral("/first.html"))), 1);
    EXPECT_EQ(countOf(second, server_.url(QStringLiteral("/second.html"))), 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const QString browser = browserProgram();
    for (const QString& tool : {browser, QStringLiteral("xdotool")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::cout << "SKIP: " << tool.toStdString() << " is not installed (scripts/install-deps installs it)\n";
            return kSkip;
        }
    }
    return RUN_ALL_TESTS();
}
