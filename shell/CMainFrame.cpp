/*
 * The main panel window: it builds the menus and toolbars from the shared command actions, sends
 * every command id through executeCommand either to the view or to one of four run* groups, keeps
 * the title, status bar and command states current, and handles the posted app messages. Start-up
 * runs in steps: the constructor restores the stored rectangle, WM_POST_START places and shows the
 * panel, and commonEnding finishes, either at once or after the introduction delay on a first
 * start. The close box only hides the panel; exitProgram saves everything, then sets exiting_ so
 * that close and quit go through.
 */
#include "shell/CMainFrame.h"

#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "foundation/AppSettings.h"
#include "foundation/SettingsBlocks.h"
#include "foundation/WebPages.h"
#include "foundation/WindowPlacement.h"
#include "options/HotKeyMatch.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/TreeCommandIds.h"
#include "shell/AboutDialog.h"
#include "shell/CMarkvaultDoc.h"
#include "shell/CommandActions.h"
#include "shell/CommandIcons.h"
#include "shell/ExchangeCommands.h"
#include "shell/StartRequest.h"
#include "shell/UndoStepText.h"
#include "store/BookmarkDocument.h"
#include "store/UndoHistory.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace mv::shell {
namespace {

namespace command = panel::command;

// Upper width of the search box in pixels; buildToolBars sets its lower width to 80.
constexpr int kSearchBoxWidth = 265;

// Used only for the defaults of the stored window block; when there is no primary screen the
// defaults assume a 1024x768 desktop.
QSize desktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
}

// Full geometry of each screen, not the area left free of panels, in the order Qt lists the
// screens; placeOnScreens fits a rectangle against these.
QList<QRect> screenRects() {
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        rects.append(screen->geometry());
    }
    return rects;
}

// Section of the settings that holds the docked flag, which is written by storeWindowState and
// read back by commonEnding.
const QString kWindowSection = QStringLiteral("Settings");
// Whether the panel was docked at an edge at the last exit.
const QString kPanelDockedKey = QStringLiteral("panel_docked");

// Ids the view runs itself; executeCommand sends these to view_->execute and all others to the
// run* groups. The two ranges rely on the order of the id values, so any id placed between
// kNewItem and kMoveDown, or between kDefaultBrowser and kLastBrowser, also goes to the view.
bool isPanelCommand(int id) {
    return (id >= command::kNewItem && id <= command::kMoveDown) || id == command::kHot || id == command::kSearch ||
           id == command::kAllItemsView || id == command::kHotItemsView || id == command::kLastItemsView ||
           id == command::kVisit || id == command::kDesktopShortcut || id == command::kNewFolder ||
           id == command::kRename || id == command::kSelectAll || id == command::kCut || id == command::kCopy ||
           id == command::kPaste || id == command::kCopyAddress ||
           (id >= command::kDefaultBrowser && id <= command::kLastBrowser);
}

} // namespace

// A tool window that stays on top. The stored window block is loaded before anything else, because
// the rectangle, tab and classic mode below all come from it.
CMainFrame::CMainFrame(foundation::AppContext& context, store::BookmarkDocument& document,
                       const widgets::IconList& icons, widgets::MessageBoxes& messages, QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint), context_(context), document_(document),
      messages_(messages), status_(foundation::StatusBlock::load(context.settings(), desktopSize())),
      view_(new panel::CMarkvaultFormView(document, context, icons, messages, this)),
      actions_(new CommandActions(context, this)), history_(std::make_unique<store::UndoHistory>(document)) {
    setObjectName(QStringLiteral("mainFrame"));
    setCentralWidget(view_);
    setMinimumSize(kMinimumClientSize);
    // doc_ and exchange_ take *view_, so they can only be made once view_ exists.
    doc_ = std::make_unique<CMarkvaultDoc>(document, context, messages, *view_, this);
    exchange_ = std::make_unique<ExchangeCommands>(document, context, messages, *view_, this);

    // Toolbars come first because they create searchBox_, which setSearchBox needs, and buildMenus
    // calls fillRecentFiles, which needs doc_.
    buildToolBars();
    buildMenus();
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // A menu's or a toolbar button's tip, or a passing message, clears the bar when it ends; the
    // idle prompt comes back instead of an empty bar.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        // Only a cleared bar matters here; a non-empty message stays as it is.
        if (message.isEmpty()) {
            // The check waits for the event loop so that a message shown right after the clear,
            // such as the next tip, is not overwritten by the prompt.
            QTimer::singleShot(0, this, [this] {
                if (statusBar()->currentMessage().isEmpty()) {
                    statusBar()->showMessage(idlePrompt());
                }
            });
        }
    });
    view_->setSearchBox(searchBox_);
    view_->initialUpdate();
    view_->showTab(status_.currentTab());

    // Every command source, including the view's own requests for frame commands, ends up in
    // executeCommand, which refreshes the command states afterwards.
    connect(actions_, &CommandActions::triggered, this, &CMainFrame::executeCommand);
    connect(view_, &panel::CMarkvaultFormView::frameCommandRequested, this, &CMainFrame::executeCommand);
    connect(view_, &panel::CMarkvaultFormView::commandStateChanged, this, &CMainFrame::updateCommandStates);
    connect(view_, &panel::CMarkvaultFormView::statusTextChanged, this, &CMainFrame::refreshTitle);
    connect(view_, &panel::CMarkvaultFormView::statusMessage, this, &CMainFrame::showStatus);
    connect(&document_, &store::BookmarkDocument::modifiedChanged, this, &CMainFrame::updateCommandStates);
    connect(history_.get(), &store::UndoHistory::changed, this, &CMainFrame::nameUndoSteps);
    connect(doc_.get(), &CMarkvaultDoc::titleChanged, this, &CMainFrame::refreshTitle);
    connect(doc_.get(), &CMarkvaultDoc::recentFilesChanged, this, &CMainFrame::fillRecentFiles);
    connect(&context_, &foundation::AppContext::textsChanged, this, &CMainFrame::retranslate);

    // Started only by onPostStart while an introduction is pending, and fires finishIntroduction
    // exactly once per start.
    introductionDelay_.setSingleShot(true);
    introductionDelay_.setInterval(kIntroductionDelayMs);
    connect(&introductionDelay_, &QTimer::timeout, this, &CMainFrame::finishIntroduction);

    // Applies the stored classic mode to the bars, so toolbars hidden in that mode do not flash up
    // on the first show.
    setClassicMode(classicMode());
    retranslate();
    // The raw stored rectangle; onPostStart later fits it to the screens that are present then.
    setGeometry(status_.mainPanelRect.toQRect());
}

CMainFrame::~CMainFrame() = default;

// Menus and toolbars ---------------------------------------------------------------------------------

void CMainFrame::buildMenus() {
    // In each list a 0 stands for a separator; any other id is taken from actions_, so the same
    // QAction serves the menus and the toolbars.
    auto add = [this](QMenu* menu, std::initializer_list<int> commands) {
        for (const int id : commands) {
            if (id == 0) {
                menu->addSeparator();
            } else {
                menu->addAction(actions_->action(id));
            }
        }
    };
    fileMenu_ = menuBar()->addMenu(QString());
    add(fileMenu_, {command::kFileNew, command::kFileOpen, command::kSave, command::kFileSaveAs, command::kReload, 0,
                    command::kDatabaseProperty});
    // The recent entries are inserted before exitSeparator, so they sit between these two
    // separators in the order of their index.
    recentSeparator_ = fileMenu_->addSeparator();
    QAction* exitSeparator = fileMenu_->addSeparator();
    fileMenu_->addAction(actions_->action(command::kExit));
    // A fixed set of kCapacity entries is made once; fillRecentFiles only relabels them and shows
    // or hides them.
    for (int i = 0; i < options::RecentFiles::kCapacity; ++i) {
        auto* recent = new QAction(this);
        recent->setData(command::kRecentFirst + i);
        connect(recent, &QAction::triggered, this, [this, i] {
            // The index is checked against the list as it is at the time of the click, since the
            // list can have shrunk after the entry was labelled.
            if (i < doc_->recentFiles().size()) {
                doc_->openDocument(doc_->recentFiles().at(i));
            }
        });
        fileMenu_->insertAction(exitSeparator, recent);
        recentActions_.append(recent);
    }
    fillRecentFiles();

    editMenu_ = menuBar()->addMenu(QString());
    add(editMenu_, {command::kUndo, command::kRedo, 0, command::kCut, command::kCopy, command::kPaste,
                    command::kCopyAddress, command::kDelete, command::kRename, 0, command::kNewItem,
                    command::kNewFolder, 0, command::kSelectAll, command::kFind});

    toolsMenu_ = menuBar()->addMenu(QString());
    toolsMenu_->addAction(actions_->action(command::kSettings));
    languageMenu_ = toolsMenu_->addMenu(QString());
    add(languageMenu_, {command::kLanguageDefault, 0, command::kLanguageLoad, 0, command::kLanguageMore});
    skinsMenu_ = toolsMenu_->addMenu(QString());
    add(skinsMenu_, {command::kSkinDefault, 0, command::kSkinLoad, 0, command::kSkinMore});
    add(toolsMenu_, {0, command::kGrabLink, command::kCheckForUpdate, 0});
    importMenu_ = toolsMenu_->addMenu(QString());
    add(importMenu_, {command::kImportDatabase, command::kImportLastList, command::kImportHtml, 0, command::kImportIe});
    add(toolsMenu_, {command::kExport, 0, command::kFindDuplicated, command::kFindBrokenLinks});

    viewMenu_ = menuBar()->addMenu(QString());
    add(viewMenu_, {command::kStatusBar, command::kFloatWindow});
    toolbarMenu_ = viewMenu_->addMenu(QString());
    add(toolbarMenu_, {command::kMainToolbar, command::kEditToolbar, command::kSearchToolbar});
    add(viewMenu_,
        {0, command::kAllItemsView, command::kHotItemsView, command::kLastItemsView, 0, command::kClassicMode});

    helpMenu_ = menuBar()->addMenu(QString());
    add(helpMenu_, {command::kHelp, command::kLicense, command::kAbout});

    // Only the five top menus refresh the states on showing; the submenus are reached through
    // them, so their states are already current.
    for (QMenu* menu : {fileMenu_, editMenu_, toolsMenu_, viewMenu_, helpMenu_}) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
    }
}

// The icon is set on the shared action, so the same icon also appears beside that command in the
// menus; 0 in the list adds a separator.
QToolBar* CMainFrame::makeToolBar(const QString& name, int iconSize, std::initializer_list<int> commands) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(iconSize, iconSize));
    bar->setFloatable(false);
    for (const int id : commands) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = actions_->action(id);
        action->setIcon(commandIcon(id, *style()));
        bar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void CMainFrame::buildToolBars() {
    mainBar_ = makeToolBar(QStringLiteral("mainToolBar"), 22,
                           {command::kFileNew, command::kFileOpen, command::kSave, command::kImportButton,
                            command::kFindDuplicated, command::kFindBrokenLinks, command::kSettings, command::kAbout});
    // The Import button opens its menu below itself.
    importPopup_ = new QMenu(this);
    // A separate action, not the shared kImportLastList one, so that the popup can show its own
    // label (set in retranslate) while running the same command.
    lastListButton_ = new QAction(this);
    connect(lastListButton_, &QAction::triggered, this, [this] { executeCommand(command::kImportLastList); });
    importPopup_->addAction(actions_->action(command::kImportDatabase));
    importPopup_->addAction(lastListButton_);
    importPopup_->addAction(actions_->action(command::kImportHtml));
    importPopup_->addSeparator();
    importPopup_->addAction(actions_->action(command::kImportIe));
    // widgetForAction finds the button only because the action was already added to the bar; if no
    // QToolButton comes back, the button gets no popup.
    if (auto* button =
            qobject_cast<QToolButton*>(mainBar_->widgetForAction(actions_->action(command::kImportButton)))) {
        button->setMenu(importPopup_);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    // Each break places the next toolbar on a row of its own.
    addToolBarBreak();
    editBar_ = makeToolBar(QStringLiteral("editToolBar"), 16,
                           {command::kNewItem, command::kNewChildItem, command::kEdit, command::kDelete, 0,
                            command::kMoveUp, command::kMoveDown, command::kMoveLeft, command::kMoveRight, 0,
                            command::kHot, command::kFontSettings, command::kExpandAll, command::kCollapseAll});
    addToolBarBreak();
    searchBar_ = makeToolBar(QStringLiteral("searchToolBar"), 16, {command::kSearch});
    searchBox_ = new QLineEdit(searchBar_);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setMinimumWidth(80);
    searchBox_->setMaximumWidth(kSearchBoxWidth);
    searchBox_->setClearButtonEnabled(true);
    // Return, Enter and F3 in the box are handled in eventFilter.
    searchBox_->installEventFilter(this);
    searchBar_->addWidget(searchBox_);
}

// Any id other than the edit or search toolbar gives the main bar.
QToolBar& CMainFrame::toolBar(int id) const {
    switch (id) {
    case command::kEditToolbar:
        return *editBar_;
    case command::kSearchToolbar:
        return *searchBar_;
    default:
        return *mainBar_;
    }
}

// For example, with two recent files the first two entries read "&1 <path>" and "&2 <path>" in
// native separators, the rest are hidden, and the separator above them shows only while the list
// is not empty.
void CMainFrame::fillRecentFiles() {
    const QStringList& files = doc_->recentFiles();
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_.at(i);
        action->setVisible(i < files.size());
        if (i < files.size()) {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files.at(i))));
        }
    }
    recentSeparator_->setVisible(!files.isEmpty());
}

void CMainFrame::retranslate() {
    fileMenu_->setTitle(context_.text(foundation::Text::MenuFile));
    editMenu_->setTitle(context_.text(foundation::Text::MenuEdit));
    toolsMenu_->setTitle(context_.text(foundation::Text::MenuTools));
    viewMenu_->setTitle(context_.text(foundation::Text::MenuView));
    helpMenu_->setTitle(context_.text(foundation::Text::MenuHelp));
    languageMenu_->setTitle(context_.text(foundation::Text::MenuLanguage));
    skinsMenu_->setTitle(context_.text(foundation::Text::MenuSkins));
    importMenu_->setTitle(context_.text(foundation::Text::MenuImportFrom));
    toolbarMenu_->setTitle(context_.text(foundation::Text::MenuToolbar));
    lastListButton_->setText(context_.text(foundation::Text::MenuImportLastListButton));
    // nameUndoSteps runs after this, so its step-specific texts are the last ones set on Undo and
    // Redo.
    actions_->retranslate();
    nameUndoSteps();
    searchBox_->setPlaceholderText(context_.text(foundation::Text::PanelSearchPrompt));
    view_->retranslate();
    // An empty text brings back the idle prompt, now in the new language.
    showStatus(QString());
    refreshTitle();
}

void CMainFrame::updateCommandStates() {
    // Enabled and checked states come from the view for these ids; checked is applied only to
    // checkable actions.
    for (const int id :
         {command::kNewItem,       command::kNewChildItem, command::kNewFolder,    command::kRename,
          command::kSelectAll,     command::kCut,          command::kCopy,         command::kPaste,
          command::kCopyAddress,   command::kEdit,         command::kDelete,       command::kExpandAll,
          command::kCollapseAll,   command::kMoveLeft,     command::kMoveRight,    command::kMoveUp,
          command::kMoveDown,      command::kHot,          command::kAllItemsView, command::kHotItemsView,
          command::kLastItemsView, command::kReload}) {
        const panel::CommandAvailability state = view_->availability(id);
        QAction* action = actions_->action(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) {
            action->setChecked(state.checked);
        }
    }
    actions_->action(command::kSave)->setEnabled(document_.isModified());
    nameUndoSteps();
    // isVisibleTo(this) tells whether a bar would show within the frame, so the check marks stay
    // right even while the panel itself is hidden.
    actions_->action(command::kStatusBar)->setChecked(statusBar()->isVisibleTo(this));
    actions_->action(command::kMainToolbar)->setChecked(mainBar_->isVisibleTo(this));
    actions_->action(command::kEditToolbar)->setChecked(editBar_->isVisibleTo(this));
    actions_->action(command::kSearchToolbar)->setChecked(searchBar_->isVisibleTo(this));
    actions_->action(command::kClassicMode)->setChecked(classicMode());
    // Checked only when the hook exists and reports the float window as shown.
    actions_->action(command::kFloatWindow)->setChecked(presence_.floatWindowVisible && presence_.floatWindowVisible());
}

// Titles and status -----------------------------------------------------------------------------------

QString CMainFrame::titleText() const {
    // The window manager draws the caption, so the item count goes into the title.
    const QString path = document_.path();
    // For example, with no path and a view status text of "12 items" the title reads "Untitled -
    // Markvault Lite  [12 items]".
    const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QDir::toNativeSeparators(path);
    return QStringLiteral("%1 - Markvault Lite  [%2]").arg(name, view_->statusText());
}

void CMainFrame::refreshTitle() {
    setWindowTitle(titleText());
}

QString CMainFrame::idlePrompt() const {
    const foundation::SetBlock& set = context_.set();
    // Slogan, name of the grab hot key from the current settings block, then two usage hints,
    // joined by the separators in the pattern.
    return QStringLiteral("%1  :  %2  | %3 | %4")
        .arg(context_.text(foundation::Text::PanelSlogan), options::hotKeyName(options::grabHotKey(set)),
             context_.text(foundation::Text::PanelDoubleClickFloat), context_.text(foundation::Text::PanelDragLink));
}

void CMainFrame::showStatus(const QString& text) {
    statusBar()->showMessage(text.isEmpty() ? idlePrompt() : text);
}

// Commands ------------------------------------------------------------------------------------------

void CMainFrame::executeCommand(int id) {
    // The groups are tried in order and the first that returns true stops the chain; an id that
    // none handles returns at once without refreshing the states.
    if (isPanelCommand(id)) {
        view_->execute(id);
    } else if (!runFrameCommand(id) && !runEditCommand(id) && !runToolsCommand(id) && !runViewCommand(id)) {
        return;
    }
    updateCommandStates();
}

// True when the id belongs to this group; the same holds for the three other run* methods.
bool CMainFrame::runFrameCommand(int id) {
    switch (id) {
    case command::kFileNew:
        doc_->newDocument();
        return true;
    case command::kFileOpen:
        doc_->openCommand();
        return true;
    case command::kSave:
        doc_->saveCommand();
        return true;
    case command::kFileSaveAs:
        doc_->saveAsCommand();
        return true;
    case command::kReload:
        doc_->reload();
        return true;
    case command::kDatabaseProperty:
        doc_->propertyCommand();
        return true;
    case command::kExit:
        exitProgram();
        return true;
    case command::kOpenMainPanel:
        showPanel();
        return true;
    case command::kHelp:
        openWebPage(foundation::WebPage::Help);
        return true;
    case command::kLicense:
        openWebPage(foundation::WebPage::License);
        return true;
    case command::kAbout:
        showAbout();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::runEditCommand(int id) {
    switch (id) {
    case command::kUndo:
        history_->undo();
        return true;
    case command::kRedo:
        history_->redo();
        return true;
    // The panel is shown first, because a hidden window's box could not take the focus.
    case command::kFind:
        showPanel();
        searchBox_->setFocus();
        searchBox_->selectAll();
        return true;
    default:
        return false;
    }
}

// Enabled only when history has a step; otherwise the plain Undo and Redo texts are used, and if
// there is a step its name fills the %1 of the step text.
void CMainFrame::nameUndoSteps() {
    const std::optional<store::StepName> undo = history_->undoName();
    const std::optional<store::StepName> redo = history_->redoName();
    QAction* undoAction = actions_->action(command::kUndo);
    QAction* redoAction = actions_->action(command::kRedo);
    undoAction->setEnabled(undo.has_value());
    redoAction->setEnabled(redo.has_value());
    undoAction->setText(undo ? context_.text(foundation::Text::MenuUndoStep).arg(stepText(context_.texts(), *undo))
                             : context_.text(foundation::Text::MenuUndo));
    redoAction->setText(redo ? context_.text(foundation::Text::MenuRedoStep).arg(stepText(context_.texts(), *redo))
                             : context_.text(foundation::Text::MenuRedo));
}

bool CMainFrame::runToolsCommand(int id) {
    switch (id) {
    case command::kGrabLink:
        // Takes the same path as a WM_GRAB_URL message asking for a window grab, with target 0.
        onGrabRequest(foundation::GrabRequest::Window, 0);
        return true;
    case command::kImportDatabase:
        doc_->importDatabaseCommand();
        return true;
    case command::kImportLastList:
        exchange_->importLastList();
        return true;
    case command::kImportHtml:
        exchange_->importHtml();
        return true;
    case command::kImportIe:
        exchange_->importFavorites();
        return true;
    case command::kExport:
        exchange_->exportHtml();
        return true;
    case command::kSettings:
    case command::kCheckForUpdate:
    case command::kFindDuplicated:
    case command::kFindBrokenLinks:
    case command::kLanguageDefault:
    case command::kLanguageLoad:
    case command::kLanguageMore:
    case command::kSkinDefault:
    case command::kSkinLoad:
    case command::kSkinMore:
        // The frame runs none of these itself; whoever listens to the signal opens the matching
        // dialog.
        Q_EMIT dialogCommandRequested(id);
        return true;
    default:
        return false;
    }
}

bool CMainFrame::runViewCommand(int id) {
    switch (id) {
    case command::kStatusBar:
        // isVisibleTo is used so that toggling also works while the panel is hidden.
        statusBar()->setVisible(!statusBar()->isVisibleTo(this));
        return true;
    case command::kMainToolbar:
    case command::kEditToolbar:
    case command::kSearchToolbar:
        toolBar(id).setVisible(!toolBar(id).isVisibleTo(this));
        return true;
    case command::kClassicMode:
        setClassicMode(!classicMode());
        return true;
    case command::kFloatWindow:
        // Without both hooks nothing happens, but the id still counts as handled.
        if (presence_.showFloatWindow && presence_.floatWindowVisible) {
            presence_.showFloatWindow(!presence_.floatWindowVisible());
        }
        return true;
    default:
        return false;
    }
}

// Stored as 1 or 0 in the window block. Leaving classic mode shows all three toolbars and the
// status bar, whatever each one's state was before.
void CMainFrame::setClassicMode(bool classic) {
    status_.classicMode = classic ? 1 : 0;
    for (QWidget* bar : {static_cast<QWidget*>(mainBar_), static_cast<QWidget*>(editBar_),
                         static_cast<QWidget*>(searchBar_), static_cast<QWidget*>(statusBar())}) {
        bar->setVisible(!classic);
    }
    updateCommandStates();
}

void CMainFrame::openWebPage(foundation::WebPage page) {
    context_.shell().openAddress(foundation::shippedWebPage(page));
}

void CMainFrame::showAbout() {
    // The dialog deletes itself on closing, and open() makes it modal to the panel without
    // blocking this call.
    auto* about = new AboutDialog(context_, AboutDialog::Mode::About, this, this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void CMainFrame::openSplash(std::chrono::milliseconds duration) {
    // Only one splash at a time: a later call returns while one is still set.
    if (splash_) {
        return;
    }
    splash_ = new AboutDialog(context_, AboutDialog::Mode::Splash, this);
    splash_->setSplashDuration(duration);
    splash_->show();
}

// Panel ---------------------------------------------------------------------------------------------

void CMainFrame::showPanel() {
    // show() alone would leave a minimized window minimized.
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
    // Recorded so the next start, in onPostStart, knows whether the panel was visible.
    status_.mainPanelVisible = 1;
    if (presence_.shown) {
        presence_.shown();
    }
}

bool CMainFrame::isDocked() const {
    return presence_.isDocked && presence_.isDocked();
}

void CMainFrame::hidePanel() {
    hide();
    status_.mainPanelVisible = 0;
}

void CMainFrame::togglePanel() {
    // A visible panel that is docked is brought forward instead of hidden.
    if (isVisible() && !isDocked()) {
        hidePanel();
    } else {
        showPanel();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (exiting_) {
        event->accept();
        return;
    }
    // The close box only puts the panel away; Exit ends the program.
    event->ignore();
    hidePanel();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimizing is turned into hiding. The change waits for the event loop, outside the state
    // change itself, and the minimized flag is cleared so that the next showPanel starts from a
    // normal window; during exit nothing of this happens.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !exiting_) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hidePanel();
        });
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The search is posted as WM_SEARCH_KEEP_FOCUS instead of running now, so it runs from the
        // event loop via onSearchKeepFocus; the key is consumed either way.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            foundation::postAppMessage(this, foundation::WM_SEARCH_KEEP_FOCUS);
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            executeCommand(command::kSearch);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Messages --------------------------------------------------------------------------------------------

bool CMainFrame::event(QEvent* event) {
    // Only app messages are handled here; an unknown app message returns false.
    if (event->type() != foundation::AppMessageEvent::eventType()) {
        return QMainWindow::event(event);
    }
    const auto* message = static_cast<foundation::AppMessageEvent*>(event);
    switch (message->message()) {
    case foundation::WM_POST_START:
        onPostStart(message->wParam());
        return true;
    case foundation::WM_HANDOVER:
        onHandOver(message->payload().toString());
        return true;
    case foundation::WM_SEARCH_KEEP_FOCUS:
        onSearchKeepFocus();
        return true;
    case foundation::WM_GRAB_URL:
        onGrabRequest(static_cast<foundation::GrabRequest>(message->wParam()), message->lParam());
        return true;
    default:
        return false;
    }
}

void CMainFrame::onPostStart(std::uintptr_t wParam) {
    // A zero wParam leaves the start-up unfinished.
    if (wParam == 0) {
        return;
    }
    // The stored rectangle is fitted to the screens present now, which can differ from those at
    // the last exit.
    setGeometry(foundation::placeOnScreens(status_.mainPanelRect.toQRect(), screenRects()));
    Q_EMIT postStartReached();
    // No tray on this desktop is no reason to end; but then a panel hidden at the last exit shows,
    // or the program would start without a trace on the screen.
    const bool inTray = presence_.addTrayIcon && presence_.addTrayIcon();
    // A first start shows the panel and leaves the rest to finishIntroduction once the delay runs
    // out.
    if (introductionPending_) {
        showPanel();
        introductionDelay_.start();
        return;
    }
    // For example, a panel hidden at the last exit stays hidden when the tray icon was added, but
    // shows when it could not be.
    if (status_.mainPanelVisible != 0 || !inTray) {
        showPanel();
    }
    if (status_.floatWindowVisible != 0 && presence_.showFloatWindow) {
        presence_.showFloatWindow(true);
    }
    commonEnding();
}

// The first start leaves the panel where it is, in front of a user who has yet to find it: it
// docks only once the user drags it to an edge.
void CMainFrame::finishIntroduction() {
    // Cleared first, so that this introduction runs at most once.
    introductionPending_ = false;
    if (firstImport_) {
        firstImport_->release();
    }
    if (presence_.firstRunGreeting) {
        presence_.firstRunGreeting();
    }
    commonEnding();
}

// Reached either straight from onPostStart or after the introduction. The docked flag is the one
// storeWindowState wrote at the last exit.
void CMainFrame::commonEnding() {
    refreshTitle();
    Q_EMIT startUpFinished();
    const bool docked = context_.settings().readInt(kWindowSection, kPanelDockedKey, 0) != 0;
    // A hidden or docked panel is not moved; the check waits kFrameSettleMs so that the frame is
    // known.
    if (isVisible() && !docked) {
        // The window manager frames the window meanwhile; then its title bar can be checked.
        QTimer::singleShot(kFrameSettleMs, this, &CMainFrame::keepOnScreen);
    }
    if (presence_.attachDocking) {
        // The panel is attached docked only when it was docked and is now visible.
        presence_.attachDocking(docked && isVisible());
    }
}

// frameGeometry includes the title bar, so the check keeps that on a screen; the window moves only
// when placing changes its top-left corner.
void CMainFrame::keepOnScreen() {
    if (!isVisible() || isDocked()) {
        return;
    }
    const QRect frame = frameGeometry();
    const QRect placed = foundation::placeOnScreens(frame, screenRects());
    if (placed.topLeft() != frame.topLeft()) {
        move(placed.topLeft());
    }
}

void CMainFrame::onHandOver(const QString& commandLine) {
    // Only a database is opened: anything else would replace the open database by an empty one.
    if (const QString path = databasePathIn(commandLine); !path.isEmpty()) {
        // Only a path found by databasePathIn is opened; the panel shows whether or not one was
        // found.
        doc_->openFromAnotherInstance(path);
    }
    showPanel();
}

void CMainFrame::onSearchKeepFocus() {
    view_->search(false);
}

void CMainFrame::onGrabRequest(foundation::GrabRequest request, std::intptr_t target) {
    // Toggling the panel is handled here; any other request goes to grab_, and is dropped when no
    // grab_ is set.
    if (request == foundation::GrabRequest::TogglePanel) {
        togglePanel();
        return;
    }
    if (grab_) {
        grab_(request, target);
    }
}

void CMainFrame::startFirstStartImport() {
    // The import runs through exchange_ without questions, and its summary goes to an information
    // box; finishIntroduction or exitProgram releases it.
    firstImport_ =
        std::make_unique<FirstStartImport>([this] { return exchange_->importFavoritesSilently(); },
                                           [this](const QString& summary) { messages_.information(summary, this); });
    firstImport_->start();
}

// Exit ------------------------------------------------------------------------------------------------

void CMainFrame::storeWindowState() {
    // A docked panel is stored where it shows when it slides in, and comes back docked.
    const std::optional<QRect> docked = presence_.dockedGeometry ? presence_.dockedGeometry() : std::nullopt;
    // A docked geometry takes priority; without one the rectangle is stored only while the panel
    // is visible, so a hidden panel keeps the rectangle it had before.
    if (docked) {
        status_.mainPanelRect = foundation::StoredRect::fromQRect(*docked);
    } else if (isVisible()) {
        status_.mainPanelRect = foundation::StoredRect::fromQRect(geometry());
    }
    // Read back by commonEnding at the next start to attach the panel docked again.
    context_.settings().writeInt(kWindowSection, kPanelDockedKey, docked ? 1 : 0);
    status_.setCurrentTab(view_->currentTab());
    status_.save(context_.settings());
}

void CMainFrame::saveEverything() {
    // Saving the modified database comes first, so the path recorded below is the one after any
    // save.
    doc_->saveModified();
    // The next start opens what was open now. An unnamed empty database (say, the reopen's password
    // was cancelled) leaves the last one named, so the user's bookmarks are not lost from sight.
    if (!document_.path().isEmpty() || !view_->isEmpty()) {
        foundation::GeneralSettings general = foundation::GeneralSettings::load(context_.settings());
        general.lastDatabase = document_.path();
        general.save(context_.settings());
    }
    // View state, window state, then the settings file last, so that it holds everything written
    // above.
    view_->storeState();
    storeWindowState();
    context_.saveSettings();
}

void CMainFrame::exitProgram() {
    // A second Exit while one is running does nothing.
    if (exiting_) {
        return;
    }
    if (firstImport_) {
        firstImport_->release();
    }
    saveEverything();
    // Set only after saving and before close(), so that closeEvent accepts the close and
    // changeEvent no longer hides the panel.
    exiting_ = true;
    close();
    QCoreApplication::quit();
}

} // namespace mv::shell
