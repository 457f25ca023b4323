#pragma once

#include "exchange/CheckList.h"
#include "exchange/PromptSwitch.h"
#include "options/CHotKeyEdit.h"
#include "platform/HttpClient.h"
#include "shell/UpdateCheck.h"
#include "widgets/OpenFileChooser.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace mv::exchange {
class BookmarkVisitor;
}
namespace mv::widgets {
class IconList;
} // namespace mv::widgets
namespace mv::panel {
class CMarkvaultFormView;
} // namespace mv::panel
namespace mv::store {
class BookmarkDocument;
}

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::foundation {
class AppMessageEvent;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// The commands of the menus that open a window of their own: Settings, Check for update, Find
// duplicated, Find broken link, and the Language and Skins submenus; the update check's result;
// and the notice at start that this desktop has no hot keys.
class DialogCommands : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The global hot-key source hands its key presses to a hot-key edit while it has the focus.
        options::KeyCaptureRouter setKeyCapture;
        std::function<bool()> hotKeysAvailable;
        // The float window: its transparency (alpha 0-255), and whether it shows.
        std::function<void(std::uint32_t alpha)> applyTransparency;
        std::function<bool()> floatWindowVisible;
        std::function<void(bool visible)> showFloatWindow;

        // Tests answer these; the defaults are the real dialogs.
        std::function<void(QDialog&)> runModal;
        exchange::PromptAsker promptDialog;
        widgets::OpenFileChooser chooseFile;
        platform::HttpTimeouts checkTimeouts{};
        QString executable; // empty: this program
    };

    DialogCommands(foundation::AppContext& context, store::BookmarkDocument& document, panel::CMarkvaultFormView& view,
                   const widgets::IconList& icons, widgets::MessageBoxes& messages, QWidget* window, Hooks hooks);
    ~DialogCommands() override;
    DialogCommands(const DialogCommands&) = delete;
    DialogCommands& operator=(const DialogCommands&) = delete;

    // One of the commands above; false for any other.
    bool run(int command);

    // The check asked for with "Check for update" (manual) or at start (automatic); nothing
    // happens when the option is off or a check is under way. The result arrives as
    // WM_UPDATE_RESULT at this object, which shows it.
    void startUpdateCheck(bool manual);
    void onUpdateResult(const foundation::AppMessageEvent& message);
    bool isUpdateCheckRunning() const;

    void showHotKeysUnavailablePrompt();
    exchange::PromptSwitch& prompts() { return prompts_; }

protected:
    bool event(QEvent* event) override;

private:
    void openSettings();
    void applyWindowOptions();
    void openCheckDialog(exchange::CheckMode mode);
    void runModal(QDialog& dialog);

    foundation::AppContext& context_;
    store::BookmarkDocument& document_;
    panel::CMarkvaultFormView& view_;
    const widgets::IconList& icons_;
    widgets::MessageBoxes& messages_;
    QWidget* window_;
    Hooks hooks_;
    exchange::PromptSwitch prompts_;
    std::unique_ptr<exchange::BookmarkVisitor> visitor_;
    std::unique_ptr<UpdateChecker> updates_;
    bool manualUpdateCheck_ = false;
};

} // namespace mv::shell
