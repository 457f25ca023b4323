// The desktop's windows, pointer and keys as the program sees them on a real X server: a private
// Xvfb, with openbox where a window manager matters, and a second process showing a window.
#include "platform/DesktopWindows.h"
#include "platform/RawKeys.h"

#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/XvfbDesktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace mv;
using platform::WindowId;

namespace {

constexpr std::uint32_t kShift = 0x10;
constexpr std::uint32_t kCtrl = 0x11;
constexpr std::uint32_t kAlt = 0x12;

// How long the desktop and the other program may take to answer.
constexpr std::chrono::seconds kPatience{5};

// Another program's window: this test program started again as a plain X client.
class ForeignWindow {
public:
    ForeignWindow(const test::XvfbDesktop& desktop, const char* kind) {
        QProcessEnvironment environment = desktop.environment();
        environment.insert(QStringLiteral("MARKVAULT_X11_WINDOW_CHILD"), QString::fromLatin1(kind));
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {});
        if (process_.waitForStarted() && test::waitUntil([this] { return process_.canReadLine(); }, kPatience)) {
            id_ = process_.readLine().trimmed().toULongLong();
        }
    }
    ~ForeignWindow() { end(); }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    WindowId id() const { return id_; }
    qint64 pid() const { return process_.processId(); }

    // Key presses its window received so far.
    int keysReceived() {
        while (process_.canReadLine()) {
            if (process_.readLine().startsWith("key ")) {
                ++keys_;
            }
        }
        return keys_;
    }

    void end() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    WindowId id_ = 0;
    int keys_ = 0;
};

class OnX11 : public testing::Test {
protected:
    explicit OnX11(bool windowManager = true) : desktop_({windowManager, false}) {}

    void SetUp() override {
        if (!desktop_.problem().isEmpty()) {
            GTEST_SKIP() << desktop_.problem().toStdString();
        }
        desktop_.enter();
        windows_ = platform::DesktopWindows::x11();
        ASSERT_NE(windows_, nullptr);
    }

    bool xdotool(const QStringList& arguments) { return desktop_.run(QStringLiteral("xdotool"), arguments); }

    // Activates another program's window, asking again while a window manager that is still
    // settling takes the focus back.
    bool activate(WindowId window) {
        return test::waitUntil(
            [&] {
                if (windows_->activeWindow() == window) {
                    return true;
                }
                xdotool({QStringLiteral("windowactivate"), QString::number(window)});
                return false;
            },
            kPatience);
    }

    test::TestHome home_;
    test::XvfbDesktop desktop_;
    std::unique_ptr<platform::DesktopWindows> windows_;
};

using DesktopWindowsOnX11 = OnX11;

TEST_F(DesktopWindowsOnX11, TheActivatedWindowOfAnotherProgramIsActiveWithItsProcess) {
    ForeignWindow window(desktop_, "announced");
    ASSERT_NE(window.id(), 0U);
    EXPECT_TRUE(activate(window.id())) << "active: " << windows_->activeWindow() << ", shown: " << window.id();

    const platform::WindowProcess process = windows_->processOf(window.id());
    EXPECT_EQ(process.pid, window.pid());
    EXPECT_EQ(process.executable, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(process.title, QStringLiteral("Grab target \u2014 \u6293\u53d6")) << "the UTF-8 title, not WM_NAME";
}

TEST_F(DesktopWindowsOnX11, AWindowThatDoesNotTellItsProcessIsTracedThroughTheServer) {
    ForeignWindow window(desktop_, "plain");
    ASSERT_NE(window.id(), 0U);
    const platform::WindowProcess process = windows_->processOf(window.id());
    EXPECT_EQ(process.pid, window.pid());
    EXPECT_FALSE(process.executable.isEmpty());
    EXPECT_EQ(process.title, QStringLiteral("Caf\u00e9 plain"));
}

TEST_F(DesktopWindowsOnX11, AWindowThatClosedHasNoProcessAndDoesNotEndTheProgram) {
    ForeignWindow window(desktop_, "announced");
    ASSERT_NE(window.id(), 0U);
    const WindowId gone = window.id();
    window.end();
    const platform::WindowProcess process = windows_->processOf(gone);
    EXPECT_EQ(process.pid, 0);
    EXPECT_TRUE(process.executable.isEmpty());
    EXPECT_TRUE(process.title.isEmpty());
    EXPECT_EQ(windows_->processOf(0).pid, 0);
    // The connection is still good after the server's errors.
    ForeignWindow other(desktop_, "plain");
    ASSERT_NE(other.id(), 0U);
    EXPECT_EQ(windows_->processOf(other.id()).pid, other.pid());
}

class DesktopWindowsWithoutWindowManager : public OnX11 {
protected:
    DesktopWindowsWithoutWindowManager() : OnX11(false) {}
};

TEST_F(DesktopWindowsWithoutWindowManager, TheWindowWithTheKeyboardFocusIsActive) {
    EXPECT_EQ(windows_->activeWindow(), 0U) << "nothing has the focus yet";
    ForeignWindow window(desktop_, "announced");
    ASSERT_NE(window.id(), 0U);
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.id())}));
    EXPECT_EQ(windows_->activeWindow(), window.id());
}

TEST(DesktopWindows, NeedAnXDisplay) {
    {
        const test::ScopedEnvironment environment({{"DISPLAY", QByteArray()}, {"WAYLAND_DISPLAY", QByteArray()}});
        EXPECT_EQ(platform::DesktopWindows::x11(), nullptr);
        EXPECT_EQ(platform::RawKeys::x11(), nullptr);
    }
    const test::ScopedEnvironment environment({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}});
    EXPECT_EQ(platform::DesktopWindows::x11(), nullptr) << "a Wayland session";
    EXPECT_EQ(platform::RawKeys::x11(), nullptr) << "a Wayland session";
}

struct Press {
    std::uint32_t virtualKey;
    bool shift;
    bool control;
    bool alt;
    friend bool operator==(const Press&, const Press&) = default;
};

void PrintTo(const Press& press, std::ostream* out) {
    *out << std::hex << "0x" << press.virtualKey << (press.shift ? " Shift" : "") << (press.control ? " Ctrl" : "")
         << (press.alt ? " Alt" : "");
}

using RawKeysOnX11 = OnX11;

TEST_F(RawKeysOnX11, KeysPressedInAnotherProgramAreSeenAndStillReachIt) {
    ForeignWindow window(desktop_, "announced");
    ASSERT_NE(window.id(), 0U);
    ASSERT_TRUE(activate(window.id()));
    const auto keys = platform::RawKeys::x11();
    ASSERT_NE(keys, nullptr);
    std::vector<Press> presses;
    QObject::connect(keys.get(), &platform::RawKeys::keyPressed,
                     [&](std::uint32_t key, bool shift, bool control, bool alt) {
                         presses.push_back({key, shift, control, alt});
                     });

    struct Case {
        const char* keys; // as xdotool names them
        std::vector<Press> expected;
    };
    const Case cases[] = {
        {"ctrl+grave", {{kCtrl, false, true, false}, {0xC0, false, true, false}}},
        {"F5", {{0x74, false, false, false}}}, // the modifiers were let go
        {"shift+a", {{kShift, true, false, false}, {0x41, true, false, false}}},
        {"alt+Return", {{kAlt, false, false, true}, {0x0D, false, false, true}}},
        {"ctrl+shift+Delete", {{kCtrl, false, true, false}, {kShift, true, true, false}, {0x2E, true, true, false}}},
        {"KP_Add", {{0x6B, false, false, false}}},
        {"Escape", {{0x1B, false, false, false}}},
    };
    int received = 0;
    for (const Case& c : cases) {
        presses.clear();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(c.keys)}));
        EXPECT_TRUE(test::waitUntil([&] { return presses.size() >= c.expected.size(); }, kPatience)) << c.keys;
        EXPECT_EQ(presses, c.expected) << c.keys;
        // Nothing was taken away from the program with the focus.
        received += static_cast<int>(c.expected.size());
        EXPECT_TRUE(test::waitUntil([&] { return window.keysReceived() >= received; }, kPatience)) << c.keys;
    }
}

} // namespace
