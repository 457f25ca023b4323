/*
 * Unpacks the link check's posted application messages on the receiver's thread and hands each to
 * the consumer; other event types and unknown messages go on to QObject::event.
 */
#include "exchange/CheckReceiver.h"

#include "foundation/AppMessage.h"
#include "store/BookmarkTree.h"

namespace mv::exchange {

bool CheckReceiver::event(QEvent* event) {
    if (event->type() != foundation::AppMessageEvent::eventType()) {
        return QObject::event(event);
    }
    const auto* message = static_cast<foundation::AppMessageEvent*>(event);
    switch (message->message()) {
    case foundation::WM_CHECK_ROW: {
        const auto row = message->payload().value<CheckRow>();
        // A row whose item has gone is still answered true, so the event counts as handled and is
        // not passed on.
        if (tree_ == nullptr || tree_->itemForHandle(row.handle) != nullptr) {
            consumer_.checkRow(row);
        }
        return true;
    }
    case foundation::WM_CHECK_LINE:
        consumer_.checkLine(static_cast<int>(message->wParam()), message->payload().toString());
        return true;
    case foundation::WM_CHECK_DONE:
        // The sound, when given, plays before the consumer sees the summary.
        if (playCheckEnd_) {
            playCheckEnd_();
        }
        consumer_.checkDone(message->payload().value<CheckTotals>());
        return true;
    default:
        return QObject::event(event);
    }
}

} // namespace mv::exchange
