/*
 * Registers one custom event type and posts queued events of it to a receiver.
 */
#include "foundation/AppMessage.h"

#include <QCoreApplication>

namespace mv::foundation {

QEvent::Type AppMessageEvent::eventType() {
    // Registered on the first call only; every later call returns the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postAppMessage(QObject* receiver, int message, std::uintptr_t wParam, std::intptr_t lParam, QVariant payload) {
    QCoreApplication::postEvent(receiver, new AppMessageEvent(message, wParam, lParam, std::move(payload)));
}

} // namespace mv::foundation
