#pragma once

#include "capture/DockGeometry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace mv::capture {

// Slides the panel out of sight when the pointer leaves it at a screen edge, leaving a strip of
// two pixels, and back in when the pointer touches that strip or the panel is shown.
//
// Window managers keep part of a decorated window on screen whatever the program asks (openbox
// about fifty pixels, others the whole title bar), so once the slide has gone as far as the
// window manager lets it, the panel is hidden and a bare strip of its own takes its place at
// the edge.
class DockingController : public QObject {
    Q_OBJECT
public:
    static constexpr int kLeaveWatchMs = 125; // timer 23
    static constexpr int kSlideMs = 20;       // timers 21 and 22
    enum class Sound { SlidingOut, SlidingIn };

    DockingController(QWidget& frame, std::function<void(Sound)> play, QObject* parent = nullptr);

    // Starts watching for the pointer to leave the panel.
    void attach();
    DockSide side() const { return side_; }
    bool isDocked() const { return side_ != DockSide::None; }
    bool isSliding() const { return slideOut_.isActive() || slideIn_.isActive(); }
    // The panel is shown: a docked panel slides back in.
    void slideIn();
    // The user moved the panel (seen by the leave watch): it is docked nowhere until the pointer
    // leaves it again.
    void forget();
    // One tick of each timer, for tests.
    void watchTick();
    void slideOutTick();
    void slideInTick();
    // The strip that stands for a docked panel; none while the panel shows.
    QWidget* strip() const { return strip_.get(); }

private:
    void slideOut();
    QSize screenSize() const;
    QRect frameRect() const;
    void moveFrame(const QPoint& topLeft);
    // Moves the frame one slide step towards `target`; true once it is there.
    bool stepTowards(const QPoint& target);

    void showStrip();
    void hideStrip();

    QPointer<QWidget> frame_;
    std::unique_ptr<QWidget> strip_;
    std::function<void(Sound)> play_;
    QTimer leaveWatch_;
    QTimer slideOut_;
    QTimer slideIn_;
    DockSide side_ = DockSide::None;
    std::optional<QPoint> restingPlace_;
    bool attached_ = false;
};

} // namespace mv::capture
