/*
 * Shows the program's icon in the desktop tray through QSystemTrayIcon and owns the icon's
 * right-click menu. The menu is filled by the constructor's callback each time it opens, unless a
 * modal window is up, in which case that window is raised and the menu closes. A click or double
 * click also raises a modal window first and otherwise asks for the panel through
 * showPanelRequested. The icon's picture follows the last grab's feedback. showWords puts a grab's
 * words in the tooltip until retranslate() rebuilds it from the current texts and hot-key names.
 */
#include "capture/CSystemTray.h"

#include "foundation/AppContext.h"
#include "options/HotKeyMatch.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace mv::capture {

using foundation::Text;

namespace {

QString grabKeyName(const foundation::SetBlock& set) {
    return options::hotKeyName(options::grabHotKey(set));
}

QString panelKeyName(const foundation::SetBlock& set) {
    return options::hotKeyName(options::panelHotKey(set));
}

} // namespace

CSystemTray::CSystemTray(foundation::AppContext& context, std::function<void(QMenu&)> fillMenu, QObject* parent)
    : QObject(parent), context_(context), fillMenu_(std::move(fillMenu)), menu_(std::make_unique<QMenu>()),
      icon_(std::make_unique<QSystemTrayIcon>(trayIcon(std::nullopt))) {
    icon_->setContextMenu(menu_.get());
    // The menu is built as it opens, so it shows the current language, hot keys and float window.
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
        if (raiseModalWindow()) {
            // A question or the link check waits for an answer: the menu's commands must wait too.
            QTimer::singleShot(0, menu_.get(), &QMenu::close);
            return;
        }
        // The callback receives the same QMenu object every time the menu opens.
        fillMenu_(*menu_);
    });
    connect(icon_.get(), &QSystemTrayIcon::activated, this, &CSystemTray::activate);
    // Sets the first tooltip from the current texts and hot keys.
    retranslate();
}

CSystemTray::~CSystemTray() = default;

void CSystemTray::activate(QSystemTrayIcon::ActivationReason reason) {
    // Only a left click or a double click counts; the context-menu and middle-click reasons are
    // ignored.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) {
        return;
    }
    if (!raiseModalWindow()) {
        Q_EMIT showPanelRequested();
    }
}

bool CSystemTray::raiseModalWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return false;
    }
    modal->show();
    modal->raise();
    modal->activateWindow();
    return true;
}

bool CSystemTray::addIcon() {
    // The icon object still exists when this returns false, so feedback and tooltip calls go on
    // working on a hidden icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    icon_->show();
    return true;
}

bool CSystemTray::isShown() const {
    return icon_->isVisible();
}

void CSystemTray::showFeedback(std::optional<GrabFeedback> feedback) {
    icon_->setIcon(trayIcon(feedback));
}

void CSystemTray::showWords(const QString& words) {
    icon_->setToolTip(words);
}

QString CSystemTray::shownTooltip() const {
    return icon_->toolTip();
}

QString CSystemTray::tooltip() const {
    const foundation::SetBlock& set = context_.set();
    // The result is the name, a blank line, then "grab text: key" and "open text: key" lines;
    // left(127) keeps at most its first 127 characters.
    return QStringLiteral("Markvault Lite\n\n%1: %2\n%3: %4")
        .arg(context_.text(Text::TooltipTrayGrab), grabKeyName(set), context_.text(Text::TooltipTrayOpen),
             panelKeyName(set))
        .left(127);
}

void CSystemTray::retranslate() {
    icon_->setToolTip(tooltip());
}

void CSystemTray::showFirstRunBalloon() {
    // Without a shown icon (addIcon failed or was never called) there is no balloon.
    if (!isShown()) {
        return;
    }
    const foundation::SetBlock& set = context_.set();
    const QString text =
        QStringLiteral("%1\n\n  %2\n  %3\n  %4\n\n%5 : %6")
            .arg(context_.text(Text::PanelSlogan), grabKeyName(set), context_.text(Text::PanelDoubleClickFloat),
                 context_.text(Text::PanelDragLink), context_.text(Text::PanelOpenMainPanel), panelKeyName(set));
    // kBalloonSeconds of 30 gives a 30000 ms timeout; the text is cut to 254 characters.
    icon_->showMessage(QStringLiteral("Markvault Lite"), text.left(254), QSystemTrayIcon::Information,
                       kBalloonSeconds * 1000);
}

} // namespace mv::capture
