#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mv::widgets {

void centreOnScreen(QWidget& window) {
    // Uses the window's own screen, else the primary screen, and does nothing when there is
    // neither. The frame geometry includes the title bar, and availableGeometry leaves out the
    // panels.
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace mv::widgets
