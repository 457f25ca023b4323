/*
 * Clears and refills the menu each time it opens; each action calls `run` with its command id when
 * triggered. The first entry opens the panel, is the default action, and shows the panel hot key's
 * name in parentheses. The float window entry appears only for the tray and is checked when that
 * window is visible.
 */
#include "capture/PopupMenu.h"

#include "foundation/AppContext.h"
#include "options/HotKeyMatch.h"
#include "panel/TreeCommandIds.h"

#include <QMenu>

namespace mv::capture {

namespace command = panel::command;
using foundation::Text;

void fillPopupMenu(QMenu& menu, const foundation::AppContext& context, bool fromTray, bool floatWindowVisible,
                   const std::function<void(int)>& run) {
    // Removes the previous filling, so opening the menu again does not add its entries twice.
    menu.clear();
    auto add = [&](int id, const QString& text) {
        QAction* action = menu.addAction(text);
        // `run` is copied into the slot, and the menu is the connection's context, so the slot
        // ends with the menu.
        QObject::connect(action, &QAction::triggered, &menu, [run, id] { run(id); });
        return action;
    };
    const foundation::SetBlock& set = context.set();
    QAction* open = add(command::kOpenMainPanel, QStringLiteral("%1  (%2)")
                                                     .arg(context.text(Text::MenuOpenMarkvault),
                                                          options::hotKeyName(options::panelHotKey(set))));
    menu.setDefaultAction(open);
    if (fromTray) {
        QAction* floatWindow = add(command::kFloatWindow, context.text(Text::MenuFloatWindow));
        floatWindow->setCheckable(true);
        floatWindow->setChecked(floatWindowVisible);
        menu.addSeparator();
    }
    add(command::kSettings, context.text(Text::MenuSettings));
    add(command::kAbout, context.text(Text::MenuAbout));
    menu.addSeparator();
    add(command::kExit, context.text(Text::MenuExit));
}

} // namespace mv::capture
