#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace mv::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A notice is about the moment it describes: it goes after a few seconds unless the desktop keeps it.
constexpr int kExpireMs = 4000;

class BusNotifications : public DesktopNotifications {
public:
    explicit BusNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

    void notify(const QString& summary, const QString& body) override {
        // Not asked whether a service runs: the bus starts one that is installed but idle, and a
        // call nobody answers only comes back as an error that is let go.
        if (!bus_.isConnected()) {
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        call << QStringLiteral("Markvault Lite") << lastId_ << QStringLiteral("markvault") << summary << body
             << QStringList() << QVariantMap{{QStringLiteral("transient"), true}} << kExpireMs;
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), &receiver_);
        ++pending_;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &receiver_,
                         [this](QDBusPendingCallWatcher* done) {
                             const QDBusPendingReply<uint> reply = *done;
                             if (reply.isValid()) {
                                 lastId_ = reply.value();
                             }
                             --pending_;
                             done->deleteLater();
                         });
    }

    bool answerPending() const override { return pending_ > 0; }

private:
    QDBusConnection bus_;
    uint lastId_ = 0;
    int pending_ = 0;
    QObject receiver_;
};

} // namespace

std::unique_ptr<DesktopNotifications> DesktopNotifications::sessionBus() {
    return std::make_unique<BusNotifications>(QDBusConnection::sessionBus());
}

std::unique_ptr<DesktopNotifications> DesktopNotifications::onBus(const QString& address) {
    return std::make_unique<BusNotifications>(
        QDBusConnection::connectToBus(address, QStringLiteral("markvault-notifications")));
}

} // namespace mv::platform
