/*
 * Connects the main frame to the grab controller, the tray icon, the docking controller and a
 * float window that is created on first use. Hot keys, float-window clicks and drops post grab
 * requests to the frame, and the frame calls handleGrab with them. When a grab finishes, the
 * result is shown as pictures, a sound, tooltip words and an optional notification, and the
 * single-shot feedback timer later restores the resting pictures and tooltips. remembered_ holds
 * the window that was active when the pointer first came over a program window while the program
 * lacked the focus. It is cleared again when the pointer leaves or when the program loses the
 * focus.
 */
#include "capture/CaptureSession.h"

#include "capture/CFloatWnd.h"
#include "capture/CSystemTray.h"
#include "capture/DockingController.h"
#include "capture/GrabController.h"
#include "capture/PopupMenu.h"
#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "options/HotKeyMatch.h"
#include "options/SoundEffects.h"
#include "platform/PageReader.h"
#include "platform/RawKeys.h"
#include "shell/CMainFrame.h"
#include "shell/CMarkvaultDoc.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace mv::capture {
namespace {

using exchange::IntakeOutcome;
using foundation::GrabRequest;

QString grabOutcomeText(const foundation::LocalisedTexts& texts, IntakeOutcome outcome, const QString& title) {
    switch (outcome) {
    case IntakeOutcome::Added:
        return texts.text(foundation::Text::MessageGrabAdded).arg(title);
    case IntakeOutcome::AlreadyPresent:
        return texts.text(foundation::Text::MessageGrabAlreadySaved).arg(title);
    case IntakeOutcome::NotABrowser:
        return texts.text(foundation::Text::MessageGrabNotABrowser);
    case IntakeOutcome::Failed:
        break;
    }
    return texts.text(foundation::Text::MessageGrabFailed);
}

std::optional<GrabFeedback> feedbackOf(std::optional<IntakeOutcome> outcome) {
    if (!outcome) {
        return std::nullopt;
    }
    switch (*outcome) {
    case IntakeOutcome::Added:
        return GrabFeedback::Added;
    case IntakeOutcome::AlreadyPresent:
        return GrabFeedback::AlreadyPresent;
    case IntakeOutcome::NotABrowser:
    case IntakeOutcome::Failed:
        break;
    }
    return GrabFeedback::Failed;
}

options::SoundEvent soundOf(IntakeOutcome outcome) {
    switch (outcome) {
    case IntakeOutcome::Added:
        return options::SoundEvent::GrabSuccess;
    case IntakeOutcome::AlreadyPresent:
        return options::SoundEvent::GrabSame;
    case IntakeOutcome::NotABrowser:
    case IntakeOutcome::Failed:
        break;
    }
    return options::SoundEvent::GrabFailed;
}

} // namespace

CaptureSession::Platform CaptureSession::Platform::system() {
    return {platform::DesktopWindows::x11(), platform::PageReader::atspi(), platform::RawKeys::x11(),
            platform::DesktopNotifications::sessionBus()};
}

CaptureSession::CaptureSession(foundation::AppContext& context, shell::CMainFrame& frame,
                               widgets::MessageBoxes& messages, Platform platform)
    : context_(context), frame_(frame), messages_(messages), platform_(std::move(platform)) {
    // platform_ is already moved in at this point, and the controller gets its raw pointers.
    // grabs_ is declared after platform_, so it is destroyed before the objects those pointers
    // refer to.
    grabs_ = std::make_unique<GrabController>(context, frame.view(), frame.doc(), frame.document(), messages,
                                              platform_.windows.get(), platform_.pages.get(), &frame);
    // The pictures and the sound come first, then the words for the same outcome.
    grabs_->setFinished([this](IntakeOutcome outcome, const QString& title) {
        showFeedback(outcome);
        tellOutcome(outcome, title);
    });
    // The tray's menu is built with fromTray set to true; the float window's menu passes false.
    tray_ = std::make_unique<CSystemTray>(context, [this](QMenu& menu) { fillMenu(menu, true); });
    connect(tray_.get(), &CSystemTray::showPanelRequested, &frame, &shell::CMainFrame::showPanel);
    docking_ = std::make_unique<DockingController>(frame, [this](DockingController::Sound sound) {
        // The names of the two events describe the panel as the user sees it: out of sight or back.
        playSound(sound == DockingController::Sound::SlidingOut ? options::SoundEvent::SlideIn
                                                                : options::SoundEvent::SlideOut);
    });

    // Single shot: 1360 ms after the last start it puts the pictures back at rest.
    feedback_.setSingleShot(true);
    feedback_.setInterval(kFeedbackMs);
    connect(&feedback_, &QTimer::timeout, this, [this] {
        showFeedback(std::nullopt);
        retranslate(); // the tooltips name the hot keys again
    });
    // Repeats every 125 ms until hoverTick finds the pointer outside the frame.
    hoverWatch_.setInterval(kHoverWatchMs);
    connect(&hoverWatch_, &QTimer::timeout, this, &CaptureSession::hoverTick);

    // handleGrab acts only on Window and LastDrop requests; other requests do nothing here.
    frame.setGrabHandler([this](GrabRequest request, std::intptr_t target) { handleGrab(request, target); });
    shell::CMainFrame::DesktopPresence presence;
    presence.addTrayIcon = [this] { return tray_->addIcon(); };
    presence.showFloatWindow = [this](bool visible) { setFloatWindowVisible(visible); };
    presence.floatWindowVisible = [this] { return floatWindowVisible(); };
    // On a first run the balloon is shown together with the float window.
    presence.firstRunGreeting = [this] {
        tray_->showFirstRunBalloon();
        setFloatWindowVisible(true);
    };
    presence.attachDocking = [this](bool docked) { docking_->attach(docked); };
    presence.isDocked = [this] { return docking_->isDocked(); };
    presence.shown = [this] { docking_->shown(); };
    presence.dockedGeometry = [this] { return docking_->dockedGeometry(); };
    frame.setDesktopPresence(std::move(presence));

    frame.setAcceptDrops(true);
    frame.installEventFilter(this);
    // applicationStateChanged reports only changes, so the current state is read once here.
    active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { applicationActivated(state == Qt::ApplicationActive); });
    connect(&context_, &foundation::AppContext::textsChanged, this, &CaptureSession::retranslate);
    // keys is null where the desktop offers no raw key input; hot keys then never fire and
    // hotKeysAvailable() is false.
    if (platform_.keys) {
        connect(platform_.keys.get(), &platform::RawKeys::keyPressed, this, &CaptureSession::keyPressed);
    }
}

CaptureSession::~CaptureSession() {
    // Copies the float window's last geometry into the frame's status.
    storeFloatWindow();
}

// Grabs --------------------------------------------------------------------------------------------

void CaptureSession::handleGrab(GrabRequest request, std::intptr_t target) {
    if (request == GrabRequest::Window) {
        // A target of 0 falls back to remembered_, which may itself be 0.
        grabs_->grabWindow(target != 0 ? static_cast<platform::WindowId>(target) : remembered_);
    } else if (request == GrabRequest::LastDrop && drop_) {
        // The drop is copied and cleared before the grab, so each drop is grabbed at most once. A
        // LastDrop request with no stored drop does nothing.
        const DropInfo drop = *drop_;
        drop_.reset();
        grabs_->grabDrop(drop);
    }
}

void CaptureSession::showFeedback(std::optional<IntakeOutcome> outcome) {
    // A missing outcome gives the resting pictures; NotABrowser and Failed both show the Failed
    // picture.
    const std::optional<GrabFeedback> feedback = feedbackOf(outcome);
    if (float_) {
        float_->showPicture(feedback);
    }
    tray_->showFeedback(feedback);
    // Only a real outcome plays a sound and starts the timer. start() restarts a running timer, so
    // a second grab within 1360 ms extends the display.
    if (outcome) {
        playSound(soundOf(*outcome));
        feedback_.start();
    }
}

void CaptureSession::tellOutcome(IntakeOutcome outcome, const QString& title) {
    const QString words = grabOutcomeText(context_.texts(), outcome, title);
    tray_->showWords(words);
    if (float_) {
        float_->setToolTip(words);
    }
    // Notifies only when the option is nonzero and the desktop has a notification service.
    if (platform_.notifications && context_.set().notifyOnGrab != 0) {
        platform_.notifications->notify(words, QString());
    }
}

void CaptureSession::playSound(options::SoundEvent event) {
    // A SoundEffects object is built from the current settings on every call, and the event is
    // passed as its int value.
    options::SoundEffects(context_.settings(), context_.paths(), context_.sound()).play(static_cast<int>(event));
}

// Hot keys -----------------------------------------------------------------------------------------

void CaptureSession::keyPressed(std::uint32_t virtualKey, bool shift, bool control, bool alt) {
    const foundation::SetBlock& set = context_.set();
    const options::KeyPress press{virtualKey, shift, control, alt};
    // The last argument tells the matcher whether a hot-key edit is capturing; the Capture case
    // calls keyCapture_.
    switch (options::hotKeyAction(press, options::grabHotKey(set), options::panelHotKey(set), keyCapture_ != nullptr)) {
    case options::HotKeyAction::Grab: {
        // The window active at the moment of the key press. It is 0 without window access, and
        // handleGrab then uses remembered_.
        const platform::WindowId window = platform_.windows ? platform_.windows->activeWindow() : 0;
        foundation::postGrabRequest(&frame_, GrabRequest::Window, static_cast<std::intptr_t>(window));
        break;
    }
    case options::HotKeyAction::TogglePanel:
        foundation::postGrabRequest(&frame_, GrabRequest::TogglePanel);
        break;
    case options::HotKeyAction::Capture:
        keyCapture_(virtualKey, shift, control, alt);
        break;
    case options::HotKeyAction::None:
        break;
    }
}

// Float window -------------------------------------------------------------------------------------

void CaptureSession::ensureFloatWindow() {
    // Created on the first show and kept afterwards, hidden rather than destroyed.
    if (float_) {
        return;
    }
    CFloatWnd::Hooks hooks;
    hooks.grab = [this] {
        // remembered_ is read when the click happens, not when the window is created.
        foundation::postGrabRequest(&frame_, GrabRequest::Window, static_cast<std::intptr_t>(remembered_));
    };
    hooks.togglePanel = [this] {
        // A hidden or docked panel is shown; a panel visible and undocked is hidden.
        if (!frame_.isVisible() || frame_.isDocked()) {
            frame_.showPanel();
        } else {
            frame_.hidePanel();
        }
    };
    hooks.fillMenu = [this](QMenu& menu) { fillMenu(menu, false); };
    hooks.hovered = [this] { pointerCameOver(true); };
    hooks.left = [this] { pointerLeftFloatWindow(); };
    hooks.dropped = [this](const DropInfo& drop) { takeDrop(drop); };
    hooks.dragEntered = [this] { dragEntered(); };
    float_ = std::make_unique<CFloatWnd>(context_, std::move(hooks));
    // Only the stored top-left is used; the window keeps its own size.
    float_->move(frame_.status().floatWindowRect.toQRect().topLeft());
    float_->applyTransparency(context_.set().floatTransparency);
    // Lets eventFilter see the window's moves and store its geometry.
    float_->installEventFilter(this);
}

void CaptureSession::setFloatWindowVisible(bool visible) {
    if (visible) {
        ensureFloatWindow();
        float_->show();
        float_->raise();
    } else if (float_) {
        float_->hide();
    }
    // The status flag is written even when hiding a float window that was never created.
    frame_.status().floatWindowVisible = visible ? 1 : 0;
    frame_.updateCommandStates();
}

bool CaptureSession::floatWindowVisible() const {
    return float_ && float_->isVisible();
}

void CaptureSession::storeFloatWindow() {
    if (float_) {
        frame_.status().floatWindowRect = foundation::StoredRect::fromQRect(float_->geometry());
    }
}

void CaptureSession::fillMenu(QMenu& menu, bool fromTray) {
    // The chosen menu entries are run through the frame's executeCommand with their ids.
    fillPopupMenu(menu, context_, fromTray, floatWindowVisible(), [this](int id) { frame_.executeCommand(id); });
}

void CaptureSession::retranslate() {
    tray_->retranslate();
    if (float_) {
        float_->retranslate();
    }
}

// Drops on the panel and the float window ---------------------------------------------------------

void CaptureSession::dragEntered() {
    // The window active when a drag comes in, recorded as the coming drop's source.
    dragSource_ = platform_.windows ? platform_.windows->activeWindow() : 0;
}

void CaptureSession::takeDrop(const DropInfo& drop) {
    // Only one drop is kept: a newer drop replaces one not yet handled. The source is consumed so
    // the next drop starts from 0.
    drop_ = drop;
    drop_->sourceWindow = dragSource_;
    dragSource_ = 0;
    foundation::postGrabRequest(&frame_, GrabRequest::LastDrop, static_cast<std::intptr_t>(drop_->sourceWindow));
}

bool CaptureSession::eventFilter(QObject* watched, QEvent* event) {
    // A move of the float window is stored at once; because the float window is not the frame, the
    // event then goes to the base filter.
    if (watched == float_.get() && event->type() == QEvent::Move) {
        storeFloatWindow();
    }
    if (watched != &frame_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Enter:
        pointerCameOver(false);
        break;
    case QEvent::DragEnter:
        dragEntered();
        [[fallthrough]]; // a drag enter is a drag move too
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning true consumes the event after accepting it; data that is not accepted lets the
        // event go on.
        if (acceptsDrop(*drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Data that parseDrop cannot read leaves the event to the frame's default handling.
        if (const std::optional<DropInfo> parsed = parseDrop(*drop->mimeData())) {
            drop->acceptProposedAction();
            takeDrop(*parsed);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The remembered target window ----------------------------------------------------------------------

void CaptureSession::pointerCameOver(bool overFloatWindow) {
    // Only while the program lacks the focus, nothing is remembered yet and windows can be read.
    // The first window seen stays until it is cleared.
    if (active_ || remembered_ != 0 || !platform_.windows) {
        return;
    }
    remembered_ = platform_.windows->activeWindow();
    if (!overFloatWindow) {
        // The frame has no leave hook here, so its pointer is polled every 125 ms; the float
        // window reports leaving through its own hook.
        hoverWatch_.start();
    }
}

void CaptureSession::pointerLeftFloatWindow() {
    if (!active_) {
        remembered_ = 0;
    }
}

void CaptureSession::hoverTick() {
    // The frame plus a one-pixel margin; a pointer on the border still counts as inside.
    if (frame_.frameGeometry().adjusted(-1, -1, 1, 1).contains(QCursor::pos())) {
        return;
    }
    hoverWatch_.stop();
    // If the program gained the focus meanwhile, the remembered window is kept.
    if (!active_) {
        remembered_ = 0;
    }
}

void CaptureSession::applicationActivated(bool active) {
    active_ = active;
    if (active) {
        hoverWatch_.stop();
    } else {
        // Losing the focus forgets the window, so the next approach records whichever window is
        // active then.
        remembered_ = 0;
    }
}

} // namespace mv::capture
