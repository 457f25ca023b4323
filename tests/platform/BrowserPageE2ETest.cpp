// A real browser on a private desktop (Xvfb, openbox, a session bus and the accessibility bus)
// shows pages from a loopback server; the program's platform layer finds its window and process
// and reads the page on display. Which browser is set by MARKVAULT_E2E_BROWSER (firefox-esr or
// chromium); the program exits 77 (skipped) when that browser or a desktop tool is missing.
#include "exchange/GrabBrowser.h"
#include "platform/DesktopWindows.h"
#include "platform/PageReader.h"

#include "support/LoopbackHttpServer.h"
#include "support/RealBrowser.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/XvfbDesktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include <csignal>
#include <unistd.h>

using namespace mv;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::waitUntil;

namespace {

constexpr char kBrowserVariable[] = "MARKVAULT_E2E_BROWSER";
constexpr int kSkip = 77;
constexpr auto kReadBudget = 1000ms;

QString browserProgram() {
    return qEnvironmentVariable(kBrowserVariable, QStringLiteral("firefox-esr"));
}

bool isChromium() {
    return test::RealBrowser::isChromium(browserProgram());
}

class BrowserPage : public testing::Test {
protected:
    void SetUp() override {
        server_.answer(QStringLiteral("/first.html"), {200, test::RealBrowser::titledPage("Markvault first page")});
        server_.answer(QStringLiteral("/second.html"), {200, test::RealBrowser::titledPage("Markvault second page")});
        server_.answerOthers({404});
        ASSERT_TRUE(desktop_.problem().isEmpty()) << desktop_.problem().toStdString();
        desktop_.enter();
        windows_ = platform::DesktopWindows::x11();
        ASSERT_NE(windows_, nullptr);
        reader_ = platform::PageReader::atspi();
        ASSERT_NE(reader_, nullptr) << "the accessibility bus of the private desktop";
    }

    bool xdotool(const QStringList& arguments) { return desktop_.run(QStringLiteral("xdotool"), arguments); }

    // The browser's window once it is active and shows the page titled `title`.
    std::optional<std::pair<platform::WindowId, platform::WindowProcess>> browserWindowShowing(const QString& title) {
        std::optional<std::pair<platform::WindowId, platform::WindowProcess>> found;
        waitUntil(
            [&] {
                const platform::WindowId active = windows_->activeWindow();
                platform::WindowProcess process = windows_->processOf(active);
                if (QFileInfo(process.executable).fileName() != QFileInfo(browserProgram()).fileName() &&
                    !process.executable.contains(browserProgram())) {
                    return false;
                }
                if (!process.title.contains(title)) {
                    return false;
                }
                found.emplace(active, std::move(process));
                return true;
            },
            60s);
        return found;
    }

    // Reads until the page titled `title` is read or the time is up; the last page read, none when
    // the last read found no page on display.
    std::optional<platform::BrowserPage> readUntil(qint64 pid, const QString& windowTitle, const QString& title) {
        std::optional<platform::BrowserPage> page;
        waitUntil(
            [&] {
                page = pageOf(reader_->readPage(pid, windowTitle, kReadBudget));
                return page && page->title == title;
            },
            20s);
        return page;
    }

    static std::optional<platform::BrowserPage> pageOf(const platform::PageRead& read) {
        return read.state == platform::PageRead::State::Ready ? std::optional(read.page) : std::nullopt;
    }

    // The window title while the page titled `title` is on display.
    QString windowTitleShowing(platform::WindowId window, const QString& title) {
        QString windowTitle;
        waitUntil(
            [&] {
                windowTitle = windows_->processOf(window).title;
                return windowTitle.contains(title);
            },
            20s);
        return windowTitle;
    }

    test::TestHome home_;
    test::LoopbackHttpServer server_;
    test::XvfbDesktop desktop_{{true, true}};
    std::unique_ptr<platform::DesktopWindows> windows_;
    std::unique_ptr<platform::PageReader> reader_;
};

TEST_F(BrowserPage, TheShownTabOfARealBrowserIsRead) {
    const QString first = QStringLiteral("Markvault first page");
    const QString second = QStringLiteral("Markvault second page");
    test::RealBrowser browser(browserProgram(), home_, desktop_, server_.url(QStringLiteral("/first.html")));
    ASSERT_TRUE(browser.started()) << browserProgram().toStdString();

    // The window in front belongs to a browser the grab recognises.
    const auto shown = browserWindowShowing(first);
    ASSERT_TRUE(shown.has_value()) << "no active window of the browser showing the page";
    const platform::WindowId window = shown->first;
    const platform::WindowProcess process = shown->second;
    const auto kind = exchange::grabBrowserFor(process.executable);
    ASSERT_TRUE(kind.has_value()) << process.executable.toStdString();
    EXPECT_EQ(kind->chromiumFamily, isChromium());

    auto page = readUntil(process.pid, process.title, first);
    ASSERT_TRUE(page.has_value()) << "no document read";
    EXPECT_EQ(page->title, first);
    EXPECT_EQ(page->address, server_.url(QStringLiteral("/first.html")));

    // What one read costs on a simple page, for the record (not a condition of the test).
    std::vector<double> costs;
    for (int n = 0; n < 20; ++n) {
        const auto start = Clock::now();
        const auto again = pageOf(reader_->readPage(process.pid, process.title, kReadBudget));
        costs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        EXPECT_TRUE(again && again->title == first);
    }
    std::sort(costs.begin(), costs.end());
    std::cout << "[measure] " << browserProgram().toStdString() << " readPage on a simple page: median "
              << costs[costs.size() / 2] << " ms, slowest " << costs.back() << " ms (20 reads)\n";
    RecordProperty("readPageMedianMs", std::to_string(costs[costs.size() / 2]));

    // A second tab, opened and shown, is the page read.
    ASSERT_TRUE(browser.openTab(server_.url(QStringLiteral("/second.html"))));
    QString windowTitle = windowTitleShowing(window, second);
    page = readUntil(process.pid, windowTitle, second);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->title, second);
    EXPECT_EQ(page->address, server_.url(QStringLiteral("/second.html")));

    // Back to the first tab: the first page again, though the second tab is still open.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Page_Up")}));
    windowTitle = windowTitleShowing(window, first);
    page = readUntil(process.pid, windowTitle, first);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->title, first);
    EXPECT_EQ(page->address, server_.url(QStringLiteral("/first.html")));

    // A browser window that is not active (the user reached for the program's own window) is
    // found by its title.
    ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(window)}));
    ASSERT_TRUE(waitUntil([&] { return windows_->activeWindow() != window; }, 10s));
    page = readUntil(process.pid, windowTitle, first);
    ASSERT_TRUE(page.has_value()) << "the inactive window found by its title";
    EXPECT_EQ(page->address, server_.url(QStringLiteral("/first.html")));
    EXPECT_FALSE(pageOf(reader_->readPage(process.pid, QStringLiteral("Some other window"), kReadBudget)))
        << "no window is active and none has that title";

    // A browser that does not answer costs the budget once, not once per call.
    ASSERT_EQ(::kill(static_cast<pid_t>(process.pid), SIGSTOP), 0);
    const auto start = Clock::now();
    const auto hung = pageOf(reader_->readPage(process.pid, windowTitle, kReadBudget));
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ::kill(static_cast<pid_t>(process.pid), SIGCONT);
    std::cout << "[measure] " << browserProgram().toStdString() << " readPage of a stopped browser: " << spent.count()
              << " ms with a budget of " << kReadBudget.count() << " ms\n";
    EXPECT_FALSE(hung.has_value());
    EXPECT_LT(spent, kReadBudget + 2s) << "the read waited far beyond its budget";
    page = readUntil(process.pid, windowTitle, first);
    ASSERT_TRUE(page.has_value()) << "the browser is read again once it answers";
    EXPECT_EQ(page->title, first);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // The build lists the tests on machines without the browsers too.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const QString browser = browserProgram();
    if (QStandardPaths::findExecutable(browser).isEmpty()) {
        std::cout << "SKIP: " << browser.toStdString() << " is not installed (scripts/install-deps installs it)\n";
        return kSkip;
    }
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::cout << "SKIP: " << tool << " is not installed (scripts/install-deps installs it)\n";
            return kSkip;
        }
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher"))) {
        std::cout << "SKIP: at-spi-bus-launcher is not installed (at-spi2-core)\n";
        return kSkip;
    }
    return RUN_ALL_TESTS();
}
