#pragma once

#include <QString>

#include <memory>

namespace mv::platform {

// Short notices in the desktop's own notification bubbles.
class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;
    // Shows `summary` with `body` under it, replacing the notice this object showed before, so
    // that quick grabs do not pile up. Nothing happens where the desktop runs no notification
    // service; the call never waits for one.
    virtual void notify(const QString& summary, const QString& body) = 0;
    // A notice is on its way: the service has not answered it yet.
    virtual bool answerPending() const { return false; }

    // The freedesktop.org notification service (org.freedesktop.Notifications) on the session bus,
    // or on the bus at `address`.
    static std::unique_ptr<DesktopNotifications> sessionBus();
    static std::unique_ptr<DesktopNotifications> onBus(const QString& address);
};

} // namespace mv::platform
