/*
 * A frameless, always-on-top tool window of fixed kSize that draws the pixmap built by
 * floatPicture and turns mouse, drag and drop input into calls on the Hooks it was given. Every
 * hook is checked before it is called, so an empty one makes its gesture do nothing. showPicture
 * keeps the feedback and its pixmap, which paintEvent draws, while the window's outline comes once
 * from the resting picture in the constructor. A left press is remembered in pressedAt_, and
 * moving past the drag distance hands the move to the window manager.
 */
#include "capture/CFloatWnd.h"

#include "capture/DropInfo.h"
#include "foundation/AppContext.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace mv::capture {

using foundation::Text;

CFloatWnd::CFloatWnd(foundation::AppContext& context, Hooks hooks)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), context_(context),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("floatWindow"));
    setWindowTitle(QStringLiteral("Markvault Lite"));
    setFixedSize(kSize);
    setAcceptDrops(true);
    // Showing the window does not take activation from the window the user was working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // This runs before setMask because the mask is taken from the pixmap it sets.
    showPicture(std::nullopt);
    // The outline of the resting picture; the feedback pictures share it.
    setMask(pictureMask(pixmap_));
    retranslate();
}

void CFloatWnd::showPicture(std::optional<GrabFeedback> feedback) {
    picture_ = feedback;
    pixmap_ = floatPicture(feedback);
    update();
}

void CFloatWnd::applyTransparency(std::uint32_t alpha) {
    // For example, 128 gives an opacity of about 0.50, and 300 falls outside the range and gives
    // 1.0.
    setWindowOpacity(alpha <= 255 ? static_cast<double>(alpha) / 255.0 : 1.0);
}

void CFloatWnd::retranslate() {
    setToolTip(QStringLiteral("%1\n\n%2\n%3\n%4\n%5")
                   .arg(QStringLiteral("Markvault Lite"), context_.text(Text::TooltipFloatGrab),
                        context_.text(Text::TooltipFloatOpen), context_.text(Text::TooltipFloatMove),
                        context_.text(Text::TooltipFloatMenu)));
}

void CFloatWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void CFloatWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
    }
}

void CFloatWnd::mouseMoveEvent(QMouseEvent* event) {
    // Only moves made while the left button is held after a recorded press can start a move.
    if (!pressedAt_ || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // Clearing the press makes it start at most one system move, and it is also cleared on
    // release.
    pressedAt_.reset();
    // The window manager moves the window: it knows the screen's edges and other windows.
    if (windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
    }
}

void CFloatWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_.reset();
    }
    if (event->button() != Qt::RightButton || !hooks_.fillMenu) {
        return;
    }
    QMenu menu(this);
    hooks_.fillMenu(menu);
    // The menu opens below the window's left edge, and exec blocks until it closes.
    menu.exec(mapToGlobal(rect().bottomLeft()));
}

void CFloatWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Ctrl with a left double click toggles the panel, and a plain left double click grabs.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (hooks_.togglePanel) {
            hooks_.togglePanel();
        }
    } else if (hooks_.grab) {
        hooks_.grab();
    }
}

void CFloatWnd::enterEvent(QEnterEvent*) {
    if (hooks_.hovered) {
        hooks_.hovered();
    }
}

void CFloatWnd::leaveEvent(QEvent*) {
    if (hooks_.left) {
        hooks_.left();
    }
}

void CFloatWnd::dragEnterEvent(QDragEnterEvent* event) {
    if (hooks_.dragEntered) {
        hooks_.dragEntered();
    }
    dragMoveEvent(event); // a drag enter is a drag move too
}

void CFloatWnd::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDrop(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void CFloatWnd::dropEvent(QDropEvent* event) {
    // A drop that does not parse, or that arrives while no dropped hook is set, is left
    // unaccepted.
    const std::optional<DropInfo> drop = parseDrop(*event->mimeData());
    if (!drop || !hooks_.dropped) {
        return;
    }
    event->acceptProposedAction();
    hooks_.dropped(*drop);
}

void CFloatWnd::keyPressEvent(QKeyEvent* event) {
    // Escape and Enter would close a dialog; here they simply do nothing.
    event->accept();
}

} // namespace mv::capture
