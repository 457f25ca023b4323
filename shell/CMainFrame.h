#pragma once

#include "foundation/AppMessage.h"
#include "foundation/SettingsBlocks.h"
#include "foundation/WebPages.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QMenu;
class QToolBar;

namespace mv::widgets {
class IconList;
} // namespace mv::widgets
namespace mv::panel {
class CMarkvaultFormView;
} // namespace mv::panel
namespace mv::store {
class BookmarkDocument;
class UndoHistory;
} // namespace mv::store

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

class AboutDialog;
class CMarkvaultDoc;
class CommandActions;
class ExchangeCommands;
class FirstStartImport;

// The program's one window: a small panel that stays on top and has no taskbar button, holding the
// panel view, the Main / Edit / Search toolbars, the menus and the status bar. Closing or minimising
// hides it; only Exit ends the program. The program's private messages arrive here as events and go
// to one handler each.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // What the capture layer does with a grab request (kind, target window); none until it exists.
    using GrabHandler = std::function<void(foundation::GrabRequest request, std::intptr_t target)>;
    // The tray icon and the float window, once they exist; the frame runs without them.
    struct DesktopPresence {
        std::function<bool()> addTrayIcon;
        std::function<void(bool visible)> showFloatWindow;
        std::function<bool()> floatWindowVisible;
        std::function<void()> firstRunGreeting;
        // The end of start-up: the docking controller starts watching the panel; `docked`: it was
        // docked at the last exit, and docks again.
        std::function<void(bool docked)> attachDocking;
        std::function<bool()> isDocked;
        // The panel was shown on purpose: a docked one slides in, and stays until the user is done.
        std::function<void()> shown;
        // Where a docked panel shows when it slides in; none while it is not docked.
        std::function<std::optional<QRect>()> dockedGeometry;
    };

    static constexpr int kIntroductionDelayMs = 600; // timer 7
    // How long the window manager may take to frame a shown window before its title bar is checked.
    static constexpr int kFrameSettleMs = 300;
    static constexpr QSize kMinimumClientSize{200, 218};

    CMainFrame(foundation::AppContext& context, store::BookmarkDocument& document, const widgets::IconList& icons,
               widgets::MessageBoxes& messages, QWidget* parent = nullptr);
    ~CMainFrame() override;

    panel::CMarkvaultFormView& view() { return *view_; }
    CMarkvaultDoc& doc() { return *doc_; }
    // The open database's changes, for Undo and Redo.
    store::UndoHistory& history() { return *history_; }
    CommandActions& actions() { return *actions_; }
    store::BookmarkDocument& document() { return document_; }
    ExchangeCommands& exchangeCommands() { return *exchange_; }
    QLineEdit& searchBox() { return *searchBox_; }
    QToolBar& toolBar(int command) const;
    const foundation::StatusBlock& status() const { return status_; }
    foundation::StatusBlock& status() { return status_; }

    void setGrabHandler(GrabHandler handler) { grab_ = std::move(handler); }
    void setDesktopPresence(DesktopPresence presence) { presence_ = std::move(presence); }

    // Start-up: the splash that leads to the post-start step, and the first-run actions.
    void openSplash(std::chrono::milliseconds duration);
    void setFirstRunPending() { introductionPending_ = true; }
    void startFirstStartImport();

    // Runs a command of the menus, toolbars, keys or context menus.
    void executeCommand(int command);
    void updateCommandStates();

    void showPanel();
    void hidePanel();
    void togglePanel();
    // Slid out of sight at a screen edge.
    bool isDocked() const;
    bool classicMode() const { return status_.classicMode != 0; }
    void setClassicMode(bool classic);

    // The private messages.
    void onPostStart(std::uintptr_t wParam);
    void onHandOver(const QString& commandLine);
    void onSearchKeepFocus();
    void onGrabRequest(foundation::GrabRequest request, std::intptr_t target);

    // Exit: the document, the last-visited list, the window state and the settings are saved, then
    // the program ends. A session end saves the same without ending.
    void exitProgram();
    void saveEverything();

    QString idlePrompt() const;
    QString titleText() const;

Q_SIGNALS:
    // Settings, Find duplicated, Find broken link, Check for update and the Language and Skins
    // submenus: the commands that open a window of their own or change every window.
    void dialogCommandRequested(int command);
    // The post-start step has shown the frame: the automatic update check may begin.
    void postStartReached();
    // Start-up is over (after the first-run introduction, if any): the panel is in place.
    void startUpFinished();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBars();
    QToolBar* makeToolBar(const QString& name, int iconSize, std::initializer_list<int> commands);
    void fillRecentFiles();
    void retranslate();
    void refreshTitle();
    void finishIntroduction();
    // Brings the whole window, title bar included, onto a screen there is now.
    void keepOnScreen();
    void commonEnding();
    void storeWindowState();
    bool runFrameCommand(int command);
    bool runEditCommand(int command);
    // Undo and Redo name the step they take.
    void nameUndoSteps();
    bool runToolsCommand(int command);
    bool runViewCommand(int command);
    void openWebPage(foundation::WebPage page);
    void showAbout();
    void showStatus(const QString& text);

    foundation::AppContext& context_;
    store::BookmarkDocument& document_;
    widgets::MessageBoxes& messages_;
    foundation::StatusBlock status_;
    panel::CMarkvaultFormView* view_;
    CommandActions* actions_;
    std::unique_ptr<store::UndoHistory> history_;
    std::unique_ptr<CMarkvaultDoc> doc_;
    std::unique_ptr<ExchangeCommands> exchange_;
    std::unique_ptr<FirstStartImport> firstImport_;
    QLineEdit* searchBox_ = nullptr;
    QToolBar* mainBar_ = nullptr;
    QToolBar* editBar_ = nullptr;
    QToolBar* searchBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* skinsMenu_ = nullptr;
    QMenu* importMenu_ = nullptr;
    QMenu* toolbarMenu_ = nullptr;
    QMenu* importPopup_ = nullptr;
    QAction* lastListButton_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    QPointer<AboutDialog> splash_;
    QTimer introductionDelay_;
    GrabHandler grab_;
    DesktopPresence presence_;
    bool introductionPending_ = false;
    bool exiting_ = false;
};

} // namespace mv::shell
