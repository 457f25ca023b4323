// A real drag of the tree on an X server: Xvfb with the openbox window manager, the pointer
// moved by xdotool. The test starts the server and runs this same program as an X client for
// the part that shows the tree, because the rest of the tests draw off screen.
#include "panel/TreeWidgetSupport.h"
#include "store/TreeTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace mv;
using panel::TreeHitRegion;

namespace {

constexpr char kChildVariable[] = "MARKVAULT_X11_DRAG_CHILD";

bool runs(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Xvfb and openbox on a display of their own for the life of the object.
class PrivateDesktop {
public:
    PrivateDesktop() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xdpyinfo", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                problem_ =
                    QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(QLatin1String(tool));
                return;
            }
        }
        if (!startServer()) {
            problem_ = QStringLiteral("no X server could be started with Xvfb");
            return;
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), display_);
        environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
        windowManager_.setProcessEnvironment(environment_);
        quiet(windowManager_);
        windowManager_.start(QStringLiteral("openbox"), {});
        // openbox publishes its stacking list at the end of its start; a window shown earlier may
        // never be managed.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (runs(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("xprop -root _NET_CLIENT_LIST_STACKING | grep -q 'window id'")},
                     environment_)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        problem_ = QStringLiteral("openbox did not start on the X server");
    }

    ~PrivateDesktop() {
        for (QProcess* process : {&windowManager_, &server_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(3000);
                }
            }
        }
    }

    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Empty when the desktop is up; otherwise why it is not.
    const QString& problem() const { return problem_; }
    const QProcessEnvironment& environment() const { return environment_; }

private:
    // Nobody reads what the server and the window manager say; a full pipe would stop them.
    static void quiet(QProcess& process) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }

    bool startServer() {
        for (int number = 171; number < 200; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                continue;
            }
            display_ = QStringLiteral(":%1").arg(number);
            quiet(server_);
            server_.start(QStringLiteral("Xvfb"),
                          {display_, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_.waitForStarted(5000)) {
                return false;
            }
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), display_);
            for (int attempt = 0; attempt < 100 && server_.state() == QProcess::Running; ++attempt) {
                if (runs(QStringLiteral("xdpyinfo"), {}, environment)) {
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            server_.kill();
            server_.waitForFinished(3000); // another server may have taken the number meanwhile
        }
        return false;
    }

    QProcess server_;
    QProcess windowManager_;
    QString display_;
    QProcessEnvironment environment_;
    QString problem_;
};

TEST(TreeDragOnX11, ARealPointerDragMovesTheItems) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP() << "this is the X client's run";
    }
    test::ensureWidgets();
    const PrivateDesktop desktop;
    if (!desktop.problem().isEmpty()) {
        GTEST_SKIP() << desktop.problem().toStdString();
    }
    QProcessEnvironment environment = desktop.environment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess client;
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=TreeDragOnX11Client.*"), QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(client.waitForFinished(90000)) << "the X client did not finish";
    const QString output = QString::fromLocal8Bit(client.readAll());
    EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

class TreeDragOnX11Client : public test::TreeWidgetTest {
protected:
    QPoint onScreen(const std::string& title, TreeHitRegion region) {
        return viewport()->mapToGlobal(at(title, region));
    }
};

// Runs only as the X client started above.
TEST_F(TreeDragOnX11Client, DragsAndDrops) {
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP() << "started by TreeDragOnX11 on its own X server";
    }
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::qWait(300); // the window manager's placement settles
    test::setState(tree(), {"A1,B", "B", ""});
    QSignalSpy status(view.get(), &panel::CMultiTree::statusTextChanged);

    const QPoint from = onScreen("B", TreeHitRegion::Label);
    const QPoint to = onScreen("C", TreeHitRegion::Label);
    const auto point = [](const QPoint& at) { return QStringList{QString::number(at.x()), QString::number(at.y())}; };
    QStringList script{QStringLiteral("mousemove")};
    script << point(from) << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousedown")
           << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove")
           << point(from + QPoint(0, 15)) << QStringLiteral("sleep") << QStringLiteral("0.2")
           << QStringLiteral("mousemove") << point(to) << QStringLiteral("sleep") << QStringLiteral("0.2")
           << QStringLiteral("mousemove") << point(to + QPoint(1, 0)) << QStringLiteral("sleep")
           << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), script);
    ASSERT_TRUE(xdotool.waitForStarted(5000));
    // The tree sees the pointer through the event loop while xdotool moves it.
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, 5000);

    // Both marked items went into C, in their order, as the same items.
    EXPECT_EQ(test::shape(tree()), "A(A2),C(C1,A1,B),D");
    EXPECT_EQ(test::stateOf(tree()).focus, "A1");
    EXPECT_TRUE(item("C")->isExpanded());
    EXPECT_TRUE(document.isModified());
}

} // namespace
