// A real drag of the tree on an X server: Xvfb with the openbox window manager, the pointer
// moved by xdotool. The test starts the server and runs this same program as an X client for
// the part that shows the tree, because the rest of the tests draw off screen.
#include "panel/TreeWidgetSupport.h"
#include "store/TreeTestSupport.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/XvfbDesktop.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

using namespace mv;
using panel::TreeHitRegion;

namespace {

constexpr char kChildVariable[] = "MARKVAULT_X11_DRAG_CHILD";

TEST(TreeDragOnX11, ARealPointerDragMovesTheItems) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP() << "this is the X client's run";
    }
    test::ensureWidgets();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
    }
    const test::TestHome home;
    const test::XvfbDesktop desktop({});
    if (!desktop.problem().isEmpty()) {
        GTEST_SKIP() << desktop.problem().toStdString();
    }
    // openbox publishes its stacking list at the end of its start; a window shown earlier may
    // never be managed.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto stacking = desktop.output(
                QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
            return stacking && stacking->contains("window id");
        },
        std::chrono::seconds(10)));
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
    // The frame comes with the window manager's placement: the positions below hold from then on.
    QTRY_VERIFY_WITH_TIMEOUT(!view->windowHandle()->frameMargins().isNull(), 5000);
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
