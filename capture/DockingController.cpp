#include "capture/DockingController.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace mv::capture {
namespace {

// The edge of a docked panel: a bare window beyond the window manager's reach that brings the
// panel back when the pointer touches it.
class DockStrip : public QWidget {
public:
    explicit DockStrip(std::function<void()> touched)
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
          touched_(std::move(touched)) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);
    }

protected:
    void enterEvent(QEnterEvent*) override { touched_(); }

private:
    std::function<void()> touched_;
};

} // namespace

DockingController::DockingController(QWidget& frame, std::function<void(Sound)> play, QObject* parent)
    : QObject(parent), frame_(&frame), play_(std::move(play)) {
    leaveWatch_.setInterval(kLeaveWatchMs);
    slideOut_.setInterval(kSlideMs);
    slideIn_.setInterval(kSlideMs);
    connect(&leaveWatch_, &QTimer::timeout, this, &DockingController::watchTick);
    connect(&slideOut_, &QTimer::timeout, this, &DockingController::slideOutTick);
    connect(&slideIn_, &QTimer::timeout, this, &DockingController::slideInTick);
}

void DockingController::attach(bool docked) {
    attached_ = true;
    if (frame_ != nullptr) {
        lastSeen_ = frameRect();
    }
    // The window manager frames the panel only after it is shown: it docks once its frame is seen
    // at the edge it was docked at.
    dockPending_ = docked;
    pendingTicks_ = 0;
    if (!leaveWatch_.isActive()) {
        leaveWatch_.start();
    }
}

bool DockingController::hasFocus() const {
    return focused_ ? focused_() : QApplication::activeWindow() != nullptr;
}

void DockingController::noteUserChange(const QRect& frame) {
    if (lastSeen_ && frame != *lastSeen_) {
        const DockSide side = DockGeometry::sideOf(frame, screenSize());
        if (frame.size() == lastSeen_->size()) {
            dockable_ = side != DockSide::None;
        } else {
            // A resize keeps an edge the panel was dragged to, but reaching a new one docks nothing.
            dockable_ = dockable_ && side == DockGeometry::sideOf(*lastSeen_, screenSize());
        }
    }
    lastSeen_ = frame;
}

void DockingController::dockWhenFramed() {
    if (DockGeometry::sideOf(frameRect(), screenSize()) != DockSide::None) {
        dockPending_ = false;
        dockable_ = true;
        lastSeen_ = frameRect();
        slideOut();
    } else if (++pendingTicks_ * kLeaveWatchMs >= kFramingWaitMs) {
        dockPending_ = false; // it was put elsewhere meanwhile: it stays where it is
        lastSeen_ = frameRect();
    }
}

std::optional<QRect> DockingController::dockedGeometry() const {
    if (isDocked()) {
        return shownGeometry_;
    }
    // Shown at an edge it docks at (slid in for the user): it docks again at the next start.
    if (dockable_ && frame_ != nullptr && frame_->isVisible()) {
        return frame_->geometry();
    }
    return std::nullopt;
}

QSize DockingController::screenSize() const {
    const QScreen* screen =
        frame_ != nullptr && frame_->screen() != nullptr ? frame_->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize();
}

QRect DockingController::frameRect() const {
    return frame_ != nullptr ? frame_->frameGeometry() : QRect();
}

void DockingController::moveFrame(const QPoint& topLeft) {
    frame_->move(topLeft);
}

void DockingController::watchTick() {
    if (frame_ == nullptr || !frame_->isVisible()) {
        return;
    }
    const QRect rect = frameRect().adjusted(-1, -1, 1, 1);
    const bool pointerInside = rect.contains(QCursor::pos());
    if (isDocked()) {
        if (isSliding()) {
            return;
        }
        // Where the window manager let the panel rest; when it is elsewhere later, the user moved it.
        if (!restingPlace_) {
            restingPlace_ = frameRect().topLeft();
        } else if ((frameRect().topLeft() - *restingPlace_).manhattanLength() > DockGeometry::kEdgeSlack) {
            forget();
            return;
        }
        // The strip left on screen: touching it brings the panel back.
        if (pointerInside) {
            slideIn();
        }
        return;
    }
    if (dockPending_) {
        dockWhenFramed();
        return;
    }
    noteUserChange(frameRect());
    const bool focused = hasFocus();
    if (pointerInside || (hadFocus_ && !focused)) {
        released_ = true;
    }
    hadFocus_ = focused;
    if (!pointerInside && released_ && !focused && dockable_) {
        slideOut();
    }
}

void DockingController::slideOut() {
    if (isSliding() || frame_->isMaximized()) {
        return;
    }
    const QSize screen = screenSize();
    const QRect rect = frameRect();
    if (DockGeometry::isOffScreen(rect, screen)) {
        moveFrame(QPoint((screen.width() - rect.width()) / 2, (screen.height() - rect.height()) / 2));
        return;
    }
    const DockSide side = DockGeometry::sideOf(rect, screen);
    if (side == DockSide::None) {
        return;
    }
    side_ = side;
    shownGeometry_ = frame_->geometry();
    play_(Sound::SlidingOut);
    slideOut_.start();
}

bool DockingController::stepTowards(const QPoint& target) {
    const QPoint next = DockGeometry::step(frameRect().topLeft(), target);
    moveFrame(next);
    return next == target;
}

void DockingController::slideOutTick() {
    if (stepTowards(DockGeometry::hiddenPosition(frameRect(), side_, screenSize()))) {
        slideOut_.stop();
        restingPlace_.reset();
        showStrip();
    }
}

void DockingController::showStrip() {
    if (!strip_) {
        strip_ = std::make_unique<DockStrip>([this] { slideIn(); });
    }
    // Where the panel would lie had the window manager let it go all the way.
    QRect docked = frameRect();
    docked.moveTopLeft(DockGeometry::hiddenPosition(docked, side_, screenSize()));
    strip_->setGeometry(DockGeometry::visibleStrip(docked, side_, screenSize()));
    strip_->show();
    strip_->raise();
    frame_->hide();
}

void DockingController::hideStrip() {
    if (strip_) {
        strip_->hide();
    }
}

void DockingController::shown() {
    released_ = false;
    hadFocus_ = hasFocus();
    slideIn();
}

void DockingController::slideIn() {
    if (!isDocked() || isSliding()) {
        return;
    }
    play_(Sound::SlidingIn);
    hideStrip();
    if (!frame_->isVisible()) {
        // Brought back by the pointer, it does not take the focus from the program the user is in.
        const bool quiet = frame_->testAttribute(Qt::WA_ShowWithoutActivating);
        frame_->setAttribute(Qt::WA_ShowWithoutActivating);
        frame_->show();
        frame_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        frame_->raise();
    }
    slideIn_.start();
}

void DockingController::slideInTick() {
    if (stepTowards(DockGeometry::shownPosition(frameRect(), side_, screenSize()))) {
        slideIn_.stop();
        side_ = DockSide::None;
        lastSeen_ = frameRect();
        if (attached_) {
            leaveWatch_.start();
        }
    }
}

void DockingController::forget() {
    if (isSliding()) {
        return;
    }
    hideStrip();
    side_ = DockSide::None;
    lastSeen_ = frameRect();
    dockable_ = DockGeometry::sideOf(frameRect(), screenSize()) != DockSide::None;
    if (attached_) {
        leaveWatch_.start();
    }
}

} // namespace mv::capture
