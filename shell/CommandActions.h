#pragma once

#include "foundation/TextCatalogue.h"

#include <QObject>
#include <map>

class QAction;
class QWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::shell {

// One action per command id, shared by the menus, the toolbars and the keys, with the texts of the
// current language. Triggering any of them reports its id.
class CommandActions : public QObject {
    Q_OBJECT
public:
    CommandActions(const foundation::AppContext& context, QWidget* owner);

    QAction* action(int command) const;
    // Texts and tooltips of the current language.
    void retranslate();
    // The tooltip of a toolbar button; "Markvault" when the command has none.
    QString tooltip(int command) const;

Q_SIGNALS:
    void triggered(int command);

private:
    void make(int command, QWidget* owner);

    const foundation::AppContext& context_;
    std::map<int, QAction*> actions_;
};

} // namespace mv::shell
