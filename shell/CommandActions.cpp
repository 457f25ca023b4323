/*
 * Builds one QAction for each row of a fixed command table and reports any trigger as the
 * command's id through the triggered signal. Each action's checkability and keys are chosen by id,
 * and its texts come from the table's optional menu and tooltip ids, which retranslate() looks up
 * in the context's current language. Keys are added to the owner widget as window-wide or
 * application-wide shortcuts, except the keys the tree handles itself, which are only shown in the
 * menus. The constructor makes every action before the first retranslate(), because retranslate()
 * looks up each row's action with actions_.at.
 */
#include "shell/CommandActions.h"

#include "foundation/AppContext.h"
#include "panel/TreeCommandIds.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>

namespace mv::shell {
namespace {

namespace command = panel::command;
using enum foundation::Text;

// One command with its optional menu text and tooltip; an empty optional means the command has
// none, and the table's rows below supply both kinds.
struct Row {
    int command;
    std::optional<foundation::Text> text;
    std::optional<foundation::Text> tip;
};

// clang-format off
const std::array kRows{
    Row{command::kFileNew, MenuNew, TooltipNewDatabase},
    Row{command::kFileOpen, MenuOpen, TooltipOpenDatabase},
    Row{command::kSave, MenuSave, TooltipSave},
    Row{command::kFileSaveAs, MenuSaveAs, {}},
    Row{command::kReload, MenuReload, {}},
    Row{command::kDatabaseProperty, MenuDatabaseProperty, TooltipDatabaseProperty},
    Row{command::kExit, MenuExit, {}},
    Row{command::kSettings, MenuSettings, TooltipSettings},
    Row{command::kLanguageDefault, MenuLanguageDefault, {}},
    Row{command::kLanguageLoad, MenuLoadLanguageFile, {}},
    Row{command::kLanguageMore, MenuMoreLanguages, {}},
    Row{command::kSkinDefault, MenuDefaultSkin, {}},
    Row{command::kSkinLoad, MenuLoadSkin, {}},
    Row{command::kSkinMore, MenuMoreSkins, {}},
    Row{command::kGrabLink, MenuGrabLink, {}},
    Row{command::kCheckForUpdate, MenuCheckForUpdate, {}},
    Row{command::kImportDatabase, MenuImportDatabase, {}},
    Row{command::kImportLastList, MenuImportLastList, {}},
    Row{command::kImportHtml, MenuImportHtml, {}},
    Row{command::kImportIe, MenuIeSource, {}},
    Row{command::kExport, MenuExportTo, {}},
    Row{command::kImportButton, MenuImportFrom, TooltipImport},
    Row{command::kFindDuplicated, MenuFindDuplicated, TooltipFindDuplicated},
    Row{command::kFindBrokenLinks, MenuFindBrokenLinks, TooltipFindBrokenLinks},
    Row{command::kStatusBar, MenuStatusBar, {}},
    Row{command::kFloatWindow, MenuFloatWindow, {}},
    Row{command::kMainToolbar, MenuMainToolbar, {}},
    Row{command::kEditToolbar, MenuEditToolbar, {}},
    Row{command::kSearchToolbar, MenuSearchToolbar, {}},
    Row{command::kAllItemsView, MenuAllItems, {}},
    Row{command::kHotItemsView, MenuHotItems, {}},
    Row{command::kLastItemsView, MenuLastVisited, {}},
    Row{command::kClassicMode, MenuClassicMode, {}},
    Row{command::kHelp, MenuHelpTopics, {}},
    Row{command::kLicense, MenuLicense, {}},
    Row{command::kAbout, MenuAbout, TooltipAbout},
    Row{command::kOpenMainPanel, PanelOpenMainPanel, {}},
    Row{command::kNewItem, {}, TooltipNewItem},
    Row{command::kNewChildItem, {}, TooltipNewChildItem},
    Row{command::kEdit, {}, TooltipEdit},
    Row{command::kDelete, {}, TooltipDelete},
    Row{command::kMoveUp, {}, TooltipUp},
    Row{command::kMoveDown, {}, TooltipDown},
    Row{command::kMoveLeft, {}, TooltipLeft},
    Row{command::kMoveRight, {}, TooltipRight},
    Row{command::kHot, {}, TooltipSignHot},
    Row{command::kFontSettings, {}, TooltipFontSettings},
    Row{command::kExpandAll, {}, TooltipExpandAll},
    Row{command::kCollapseAll, {}, TooltipCollapseAll},
    Row{command::kSearch, {}, TooltipSearch},
    Row{command::kUndo, MenuUndo, {}},
    Row{command::kRedo, MenuRedo, {}},
    Row{command::kRename, MenuRename, {}},
    Row{command::kNewFolder, MenuNewFolder, {}},
    Row{command::kSelectAll, MenuSelectAll, {}},
    Row{command::kFind, MenuFind, {}},
    Row{command::kCut, MenuCut, {}},
    Row{command::kCopy, MenuCopy, {}},
    Row{command::kPaste, MenuPaste, {}},
    Row{command::kCopyAddress, MenuCopyAddress, {}},
};
// clang-format on

bool isCheckable(int id) {
    // The view, toolbar and mode toggles are the only checkable actions; every other id falls to
    // default and stays a plain action.
    switch (id) {
    case command::kStatusBar:
    case command::kFloatWindow:
    case command::kMainToolbar:
    case command::kEditToolbar:
    case command::kSearchToolbar:
    case command::kAllItemsView:
    case command::kHotItemsView:
    case command::kLastItemsView:
    case command::kClassicMode:
        return true;
    default:
        return false;
    }
}

// Linear search of kRows; the first row with the id wins, and an id not in the table gives
// nullptr.
const Row* rowOf(int id) {
    const auto* found = std::find_if(kRows.begin(), kRows.end(), [id](const Row& row) { return row.command == id; });
    return found == kRows.end() ? nullptr : found;
}

// The keys of the commands, all of them shown in the menus. Keys that mean something inside the
// panel's own controls (Delete in the search box, Ctrl+Z in a title being renamed) are the
// controls' while they have the focus.
QList<QKeySequence> shortcutsOf(int id) {
    // An empty list for any id not listed here means make() sets no shortcut at all; redo alone
    // gets two keys, Ctrl+Shift+Z and Ctrl+Y.
    switch (id) {
    case command::kFileNew:
        return {QKeySequence(Qt::CTRL | Qt::Key_N)};
    case command::kFileOpen:
        return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case command::kSave:
        return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case command::kUndo:
        return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case command::kRedo:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    case command::kRename:
        return {QKeySequence(Qt::Key_F2)};
    case command::kSelectAll:
        return {QKeySequence(Qt::CTRL | Qt::Key_A)};
    case command::kFind:
        return {QKeySequence(Qt::CTRL | Qt::Key_F)};
    case command::kDelete:
        return {QKeySequence(Qt::Key_Delete)};
    case command::kCut:
        return {QKeySequence(Qt::CTRL | Qt::Key_X)};
    case command::kCopy:
        return {QKeySequence(Qt::CTRL | Qt::Key_C)};
    case command::kPaste:
        return {QKeySequence(Qt::CTRL | Qt::Key_V)};
    case command::kNewItem:
        return {QKeySequence(Qt::Key_Insert)};
    default:
        return {};
    }
}

// Keys the tree already takes itself: the menus show them, but the action does not listen for them.
bool keyOfTheTree(int id) {
    // Delete and Insert are the only such keys here.
    return id == command::kDelete || id == command::kNewItem;
}

// Keys that work wherever the program's windows are; the rest only while the panel has the focus.
bool programWide(int id) {
    // Only new, open and save are application-wide; every other key is bound to the owner's
    // window.
    return id == command::kFileNew || id == command::kFileOpen || id == command::kSave;
}

} // namespace

// The QObject parent is the owner, so this object and all its actions are deleted with the owner
// widget.
CommandActions::CommandActions(const foundation::AppContext& context, QWidget* owner)
    : QObject(owner), context_(context) {
    // One action per table row; actions_ is keyed by command id, so a later row with the same id
    // would take that id's map entry.
    for (const Row& row : kRows) {
        make(row.command, owner);
    }
    retranslate();
}

// Creates, configures and registers the action of one command; it is parented to the owner, which
// deletes it.
void CommandActions::make(int command, QWidget* owner) {
    auto* action = new QAction(owner);
    // The id rides in the action's data, so code holding only the QAction can tell which command
    // it is.
    action->setData(command);
    action->setCheckable(isCheckable(command));
    if (const QList<QKeySequence> keys = shortcutsOf(command); !keys.isEmpty()) {
        action->setShortcuts(keys);
        // With a widget shortcut and the action added to no widget, the key never fires through
        // the action; it only appears beside the menu text.
        if (keyOfTheTree(command)) {
            // Shown in the menus; the tree takes the key itself, where it means its own command.
            action->setShortcutContext(Qt::WidgetShortcut);
        } else {
            // The shortcut is live only once the action belongs to a widget, hence addAction on
            // the owner; a window shortcut fires while the owner's window is active, an
            // application one while any program window is.
            action->setShortcutContext(programWide(command) ? Qt::ApplicationShortcut : Qt::WindowShortcut);
            owner->addAction(action);
        }
    }
    // The id is captured by value, so every action reports its own command.
    connect(action, &QAction::triggered, this, [this, command] { Q_EMIT triggered(command); });
    actions_[command] = action;
}

// Nullptr for an id that has no action.
QAction* CommandActions::action(int id) const {
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

// Falls back to "Markvault" both when the row has no tip and when the catalogue gives an empty
// text; kExit, for example, has no tip and gets "Markvault".
QString CommandActions::tooltip(int id) const {
    const Row* row = rowOf(id);
    QString text;
    if (row != nullptr && row->tip) {
        text = context_.text(*row->tip);
    }
    return text.isEmpty() ? QStringLiteral("Markvault") : text;
}

// Called once by the constructor and again whenever the language changes; at() cannot miss, since
// the constructor made an action for every row.
void CommandActions::retranslate() {
    for (const Row& row : kRows) {
        QAction* action = actions_.at(row.command);
        const QString tip = tooltip(row.command);
        // A toolbar-only command such as kNewItem has no menu text, so its tooltip text becomes
        // its action text.
        action->setText(row.text ? context_.text(*row.text) : tip);
        // Tooltip and status tip are the same text, so hovering and the status bar say the same
        // thing.
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

} // namespace mv::shell
