// The notices reach a notification service over a real D-Bus: a private bus daemon, and a service
// on it that answers as the desktop's would.
#include "platform/DesktopNotifications.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct Notice {
    QString application;
    uint replaces;
    QString summary;
    QString body;
    int timeout;
};

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<Notice> notices;

public Q_SLOTS:
    uint Notify(const QString& application, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(icon)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        notices.push_back({application, replaces, summary, body, timeout});
        return 40 + static_cast<uint>(notices.size());
    }
};

TEST(DesktopNotifications, NoticesReachTheServiceAndReplaceTheOneBefore) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps installs it)";
    }
    int argc = 1;
    char name[] = "notifications";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();

    NotificationService service;
    QDBusConnection serviceBus = QDBusConnection::connectToBus(address, QStringLiteral("service"));
    ASSERT_TRUE(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    const auto notifications = mv::platform::DesktopNotifications::onBus(address);
    notifications->notify(QStringLiteral("Added: Debian"), QString());
    ASSERT_TRUE(mv::test::waitUntil([&] { return service.notices.size() == 1; }, 10s));
    EXPECT_EQ(service.notices[0].application, QStringLiteral("Markvault Lite"));
    EXPECT_EQ(service.notices[0].summary, QStringLiteral("Added: Debian"));
    EXPECT_EQ(service.notices[0].replaces, 0U);
    EXPECT_GT(service.notices[0].timeout, 0) << "a notice about a moment goes by itself";

    // The answer's id arrives asynchronously; the next notice replaces the first.
    ASSERT_TRUE(mv::test::waitUntil([&] { return !notifications->answerPending(); }, 10s));
    notifications->notify(QStringLiteral("Already saved: Debian"), QString());
    ASSERT_TRUE(mv::test::waitUntil([&] { return service.notices.size() == 2; }, 10s));
    EXPECT_EQ(service.notices[1].replaces, 41U);

    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    daemon.kill();
    daemon.waitForFinished();
}

} // namespace

#include "DesktopNotificationsTest.moc"
