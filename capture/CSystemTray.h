#pragma once

#include "capture/CapturePictures.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::capture {

// The program's icon in the notification area: a click shows the panel, the right button opens the
// short menu, the picture tells how the last grab went. Desktops without a tray simply show none.
class CSystemTray : public QObject {
    Q_OBJECT
public:
    static constexpr int kBalloonSeconds = 30;

    CSystemTray(foundation::AppContext& context, std::function<void(QMenu&)> fillMenu, QObject* parent = nullptr);
    ~CSystemTray() override;

    // False when the desktop has no tray to show it in.
    bool addIcon();
    bool isShown() const;
    void showFeedback(std::optional<GrabFeedback> feedback);
    // Words in place of the tooltip until retranslate() puts it back.
    void showWords(const QString& words);
    void showFirstRunBalloon();
    void retranslate();
    QString tooltip() const;
    // What the icon shows now: the tooltip, or a grab's words for a moment.
    QString shownTooltip() const;

    // A click on the icon. While a modal question or the link check waits for an answer, that
    // window comes to the front instead of the panel.
    void activate(QSystemTrayIcon::ActivationReason reason);
    static bool raiseModalWindow();

Q_SIGNALS:
    void showPanelRequested();

private:
    foundation::AppContext& context_;
    std::function<void(QMenu&)> fillMenu_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace mv::capture
