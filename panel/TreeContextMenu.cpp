/*
 * Builds the tree's two context menus once, one for an item and one for empty space, from fixed
 * entry tables. Each action carries its command id as data and its text id as a property. That
 * lets retranslate refresh every label, and lets the triggered handlers report the id through
 * commandChosen. The item menu also holds a browser submenu, owned by that menu and rebuilt from
 * the context's browser list on construction, retranslation and each popup.
 */
#include "panel/TreeContextMenu.h"

#include "foundation/AppContext.h"
#include "panel/TreeCommandIds.h"
#include "widgets/IconList.h"

#include <QMenu>

#include <array>

namespace mv::panel {
namespace {

using foundation::Text;

struct Entry {
    // Command 0 makes a separator, whose text is never read or tagged.
    int command; // 0: a separator
    Text text;
};

constexpr Entry kSeparator{0, Text::TreeMenuVisit};

// Entries up to the browser submenu, which comes before "Desktop shortcut". There is no "Set as
// home page": no browser start page of another program is ours to change.
constexpr std::array kItemEntries{
    Entry{command::kVisit, Text::TreeMenuVisit},
    Entry{command::kEdit, Text::TreeMenuEdit},
    Entry{command::kDelete, Text::TreeMenuDelete},
    Entry{command::kRename, Text::MenuRename},
    kSeparator,
    Entry{command::kCut, Text::MenuCut},
    Entry{command::kCopy, Text::MenuCopy},
    Entry{command::kCopyAddress, Text::MenuCopyAddress},
    kSeparator,
    Entry{command::kHot, Text::TreeMenuSignHot},
};
constexpr Entry kDesktopShortcut{command::kDesktopShortcut, Text::TreeMenuDesktopShortcut};

constexpr std::array kSpaceEntries{
    Entry{command::kUndo, Text::MenuUndo},
    Entry{command::kRedo, Text::MenuRedo},
    Entry{command::kPaste, Text::MenuPaste},
    kSeparator,
    Entry{command::kNewItem, Text::TreeMenuNewItem},
    Entry{command::kNewChildItem, Text::TreeMenuNewChildItem},
    Entry{command::kNewFolder, Text::MenuNewFolder},
    kSeparator,
    Entry{command::kFontSettings, Text::TreeMenuFontSettings},
    Entry{command::kExpandAll, Text::TreeMenuExpandAll},
    Entry{command::kCollapseAll, Text::TreeMenuCollapseAll},
};

// The keys the menus name, as the Edit menu does; the panel's keys carry the commands out.
QKeySequence keysOf(int command) {
    // A command with no key here gets an empty sequence, so its entry shows no shortcut.
    switch (command) {
    case command::kDelete:
        return QKeySequence(Qt::Key_Delete);
    case command::kRename:
        return QKeySequence(Qt::Key_F2);
    case command::kNewItem:
        return QKeySequence(Qt::Key_Insert);
    case command::kUndo:
        return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case command::kRedo:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    case command::kCut:
        return QKeySequence(Qt::CTRL | Qt::Key_X);
    case command::kCopy:
        return QKeySequence(Qt::CTRL | Qt::Key_C);
    case command::kPaste:
        return QKeySequence(Qt::CTRL | Qt::Key_V);
    default:
        return {};
    }
}

// Actions start without text; the caller tags them, and retranslate fills in the label.
QAction* addEntry(QMenu& menu, const Entry& entry) {
    if (entry.command == 0) {
        return menu.addSeparator();
    }
    QAction* action = menu.addAction(QString());
    action->setData(entry.command);
    action->setShortcut(keysOf(entry.command));
    // Shown only: the menu is open for one choice, and the keys are the panel's.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

// Each entry action keeps the text it shows as a property, so that retranslating finds it.
constexpr char kTextProperty[] = "markvaultText";

void tagText(QAction* action, Text text) {
    // The text id is stored as its integer value and cast back in retranslateMenu.
    action->setProperty(kTextProperty, static_cast<int>(text));
}

void retranslateMenu(QMenu& menu, const foundation::AppContext& context) {
    for (QAction* action : menu.actions()) {
        const QVariant text = action->property(kTextProperty);
        // Separators have no such property and are skipped. The browser entries live in the
        // submenu, not this list, so they are rebuilt rather than retranslated.
        if (text.isValid()) {
            action->setText(context.text(static_cast<Text>(text.toInt())));
        }
    }
}

} // namespace

TreeContextMenu::TreeContextMenu(const foundation::AppContext& context, const widgets::IconList& icons, QObject* parent)
    : QObject(parent), context_(context), icons_(icons), itemMenu_(std::make_unique<QMenu>()),
      spaceMenu_(std::make_unique<QMenu>()) {
    for (const Entry& entry : kItemEntries) {
        QAction* action = addEntry(*itemMenu_, entry);
        if (entry.command != 0) {
            tagText(action, entry.text);
        }
    }
    // The first entry, Visit, becomes the item menu's default action.
    itemMenu_->setDefaultAction(itemMenu_->actions().constFirst());
    // The browser submenu follows the table's last entry and comes before the desktop shortcut.
    // Its action is tagged so that its title follows the language.
    browserMenu_ = itemMenu_->addMenu(QString());
    tagText(browserMenu_->menuAction(), Text::TreeMenuChangeBrowser);
    tagText(addEntry(*itemMenu_, kDesktopShortcut), kDesktopShortcut.text);
    for (const Entry& entry : kSpaceEntries) {
        QAction* action = addEntry(*spaceMenu_, entry);
        if (entry.command != 0) {
            tagText(action, entry.text);
        }
    }
    // A submenu's entries are announced by the menu that holds it too.
    for (QMenu* menu : {itemMenu_.get(), spaceMenu_.get()}) {
        // Separators and the submenu's own action carry no data and are ignored; browser entries
        // carry their ids.
        connect(menu, &QMenu::triggered, this, [this](QAction* action) {
            if (action->data().isValid()) {
                Q_EMIT commandChosen(action->data().toInt());
            }
        });
    }
    // Labels can be filled only now, after every action has its text tag.
    retranslate();
    fillBrowsers();
}

TreeContextMenu::~TreeContextMenu() = default;

void TreeContextMenu::retranslate() {
    retranslateMenu(*itemMenu_, context_);
    retranslateMenu(*spaceMenu_, context_);
    // Browser labels come straight from the context, so the submenu is rebuilt to pick up the new
    // language.
    fillBrowsers();
}

void TreeContextMenu::fillBrowsers() {
    // Clearing first keeps entries from piling up, since this runs on construction, on each
    // retranslation and on each item popup.
    browserMenu_->clear();
    QAction* byDefault = browserMenu_->addAction(icons_.icon(foundation::kDefaultBrowserIcon),
                                                 context_.text(Text::TreeMenuDefaultBrowser));
    byDefault->setData(command::kDefaultBrowser);
    // Ids run from kFirstBrowser to kLastBrowser, which is 100 ids, so the 101st browser and any
    // after it get no entry.
    int command = command::kFirstBrowser;
    for (const foundation::BrowserMenuEntry& entry : context_.browsers().menuEntries()) {
        if (command > command::kLastBrowser) {
            break;
        }
        QAction* action = browserMenu_->addAction(icons_.icon(entry.browser.icon), entry.label);
        action->setData(command++);
    }
}

void TreeContextMenu::popupItemMenu(const QPoint& globalPosition) {
    // Refilled on every popup, so the list matches the browsers the context knows at that moment.
    fillBrowsers();
    itemMenu_->popup(globalPosition);
}

void TreeContextMenu::popupSpaceMenu(const QPoint& globalPosition) {
    // The space menu has no content that changes per popup, so it opens as built.
    spaceMenu_->popup(globalPosition);
}

} // namespace mv::panel
