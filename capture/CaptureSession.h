#pragma once

#include "capture/CapturePictures.h"
#include "capture/DropInfo.h"
#include "exchange/PageIntake.h"
#include "foundation/AppMessage.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopWindows.h"
#include "platform/PageReader.h"
#include "platform/RawKeys.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace mv::options {
enum class SoundEvent;
}
namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets
namespace mv::shell {
class CMainFrame;
} // namespace mv::shell

namespace mv::capture {

class CFloatWnd;
class CSystemTray;
class DockingController;
class GrabController;

// The program's presence on the desktop beside its panel: the tray icon, the float window, the
// docking at screen edges, the global hot keys, links dropped on its windows, and the grabs they
// all lead to, with their feedback.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kFeedbackMs = 1360;  // timer 9
    static constexpr int kHoverWatchMs = 125; // timer 6

    struct Platform {
        std::unique_ptr<platform::DesktopWindows> windows;
        std::unique_ptr<platform::PageReader> pages;
        std::unique_ptr<platform::RawKeys> keys;
        std::unique_ptr<platform::DesktopNotifications> notifications;
        // The desktop's own: X11, AT-SPI, XInput 2, the notification service; each none where the
        // desktop lacks it.
        static Platform system();
    };

    CaptureSession(foundation::AppContext& context, shell::CMainFrame& frame, widgets::MessageBoxes& messages,
                   Platform platform);
    ~CaptureSession() override;

    // The frame's grab requests: a window (0: the remembered one), or the last drop.
    void handleGrab(foundation::GrabRequest request, std::intptr_t target);
    void showFeedback(std::optional<exchange::IntakeOutcome> outcome);
    // Says in words what a grab did: in the tray icon's and the float window's tooltips while the
    // feedback shows, and in a desktop notification when the options ask for one.
    void tellOutcome(exchange::IntakeOutcome outcome, const QString& title);

    CFloatWnd* floatWindow() const { return float_.get(); }
    void setFloatWindowVisible(bool visible);
    bool floatWindowVisible() const;
    CSystemTray& tray() { return *tray_; }
    DockingController& docking() { return *docking_; }
    GrabController& grabs() { return *grabs_; }
    bool hotKeysAvailable() const { return platform_.keys != nullptr; }
    // While a hot-key edit has the focus, key presses go to it instead of being matched.
    using KeyCapture = std::function<void(std::uint32_t virtualKey, bool shift, bool control, bool alt)>;
    void setKeyCapture(KeyCapture capture) { keyCapture_ = std::move(capture); }
    platform::WindowId rememberedWindow() const { return remembered_; }
    // A grab's result is on show (pictures, tray icon) until the feedback time is up.
    bool feedbackShowing() const { return feedback_.isActive(); }
    // A drop on the panel or the float window, once its data is read.
    void drop(const DropInfo& drop) {
        dragEntered();
        takeDrop(drop);
    }

    // The remembered target window: the one the user worked in before reaching for the program.
    void pointerCameOver(bool overFloatWindow);
    void pointerLeftFloatWindow();
    // The desktop gave the focus to one of the program's windows, or took it away.
    void applicationActivated(bool active);

    void fillMenu(QMenu& menu, bool fromTray);
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureFloatWindow();
    void takeDrop(const DropInfo& drop);
    void dragEntered();
    void hoverTick();
    void keyPressed(std::uint32_t virtualKey, bool shift, bool control, bool alt);
    void storeFloatWindow();
    void playSound(options::SoundEvent event);

    foundation::AppContext& context_;
    shell::CMainFrame& frame_;
    widgets::MessageBoxes& messages_;
    Platform platform_;
    std::unique_ptr<GrabController> grabs_;
    std::unique_ptr<CSystemTray> tray_;
    std::unique_ptr<DockingController> docking_;
    std::unique_ptr<CFloatWnd> float_;
    QTimer feedback_;
    QTimer hoverWatch_;
    std::optional<DropInfo> drop_;
    platform::WindowId remembered_ = 0;
    platform::WindowId dragSource_ = 0;
    KeyCapture keyCapture_;
    // One of the program's windows has the focus: the user works in it, not in a browser.
    bool active_ = false;
};

} // namespace mv::capture
