#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QPoint;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

// The two context menus of the bookmark tree: one for an item, one for the rest of the tree.
// Every entry is an action carrying its command id; a chosen entry is announced by that id.
class TreeContextMenu : public QObject {
    Q_OBJECT
public:
    TreeContextMenu(const foundation::AppContext& context, const widgets::IconList& icons, QObject* parent = nullptr);
    ~TreeContextMenu() override;

    // Opens without blocking; the browser entries are read from the registry each time.
    void popupItemMenu(const QPoint& globalPosition);
    void popupSpaceMenu(const QPoint& globalPosition);
    void retranslate();

    QMenu& itemMenu() { return *itemMenu_; }
    QMenu& spaceMenu() { return *spaceMenu_; }

Q_SIGNALS:
    void commandChosen(int command);

private:
    void fillBrowsers();

    const foundation::AppContext& context_;
    const widgets::IconList& icons_;
    std::unique_ptr<QMenu> itemMenu_;
    std::unique_ptr<QMenu> spaceMenu_;
    QMenu* browserMenu_ = nullptr;
};

} // namespace mv::panel
