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
// A panel docks only at an edge the user dragged it to (a resize that reaches an edge does not
// dock it), and only once the user is done with it: after being shown it stays until the pointer
// has been over it and left it, or until the program lost the keyboard focus it had; while the
// program has the focus, the panel never slides away from under the user's typing.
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
    // How long a panel docked at the last exit waits for the window manager to frame it.
    static constexpr int kFramingWaitMs = 3000;
    enum class Sound { SlidingOut, SlidingIn };

    DockingController(QWidget& frame, std::function<void(Sound)> play, QObject* parent = nullptr);

    // Starts watching for the pointer to leave the panel. `docked`: the panel was docked at the
    // last exit and is back at that edge; it docks again at once.
    void attach(bool docked = false);
    // Whether the program has the keyboard focus; by default, whether one of its windows is active.
    void setFocusProbe(std::function<bool()> focused) { focused_ = std::move(focused); }
    DockSide side() const { return side_; }
    bool isDocked() const { return side_ != DockSide::None; }
    bool isSliding() const { return slideOut_.isActive() || slideIn_.isActive(); }
    // The panel is shown on purpose (tray, hot key, float window, a second start): a docked panel
    // slides back in, and either way it stays until the user is done with it.
    void shown();
    // The pointer touched the strip: the panel slides back in.
    void slideIn();
    // Whether the panel sits at an edge it docks at (it was dragged there); docked or not.
    bool isAtDockingEdge() const { return dockable_ || isDocked(); }
    // The panel's place (window without frame) when shown at the edge it docks at, whether it is
    // slid out now or shown there; none while it docks nowhere.
    std::optional<QRect> dockedGeometry() const;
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
    // Follows what the user did to the panel since the last look: a drag to an edge makes it dock
    // there, a resize does not.
    void noteUserChange(const QRect& frame);
    bool hasFocus() const;
    void dockWhenFramed();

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
    std::optional<QRect> lastSeen_;
    std::optional<QRect> shownGeometry_;
    std::function<bool()> focused_;
    bool attached_ = false;
    bool dockable_ = false;
    // The user is done with the shown panel: the pointer was over it, or the focus went elsewhere.
    bool released_ = false;
    bool hadFocus_ = false;
    bool dockPending_ = false; // docked at the last exit, waiting for the frame
    int pendingTicks_ = 0;
};

} // namespace mv::capture
