#pragma once

#include "foundation/SettingsBlocks.h"
#include "panel/CommandEnabling.h"

#include <QFont>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTabBar;

namespace mv::exchange {
class BookmarkVisitor;
struct IntakeResult;
} // namespace mv::exchange
namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
class LastVisitList;
struct BookmarkRecord;
} // namespace mv::store

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

class CDragAndDropListBox;
class CMultiTree;
class HotListModel;
class LastVisitModel;

// The panel: the bookmark tree, the hot list and the last-visited list under a tab strip. It routes
// the bookmark commands to the control that shows, searches the tree, keeps the item count for the
// frame's status text, stores the last-visited list and the fonts, and is where captured links
// enter the database.
class CMarkvaultFormView : public QWidget {
    Q_OBJECT
public:
    using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;

    CMarkvaultFormView(store::BookmarkDocument& document, foundation::AppContext& context,
                       const widgets::IconList& icons, widgets::MessageBoxes& messages, QWidget* parent = nullptr);
    ~CMarkvaultFormView() override;

    void setFontChooser(FontChooser chooser) { chooseFont_ = std::move(chooser); }
    // The frame's search box; the search reads it and gives it the focus.
    void setSearchBox(QLineEdit* box) { searchBox_ = box; }

    // Tabs, fonts, the stored tab, texts and the last-visited list; once.
    void initialUpdate();
    // At exit: the last-visited list and the tab that shows.
    void storeState();

    CMultiTree& tree() { return *tree_; }
    CDragAndDropListBox& hotList() { return *hotList_; }
    CDragAndDropListBox& lastList() { return *lastList_; }
    QTabBar& tabBar() { return *tabs_; }
    QLabel& linkCaption() { return *caption_; }
    HotListModel& hotModel() { return *hotModel_; }
    store::LastVisitList& lastVisited() { return *lastVisited_; }

    foundation::PanelTab currentTab() const;
    void showTab(foundation::PanelTab tab);

    PanelState state() const;
    CommandAvailability availability(int command) const;
    // Runs one of the panel's commands on the control of the current tab; false when the command is
    // not the panel's.
    bool execute(int command);

    // "%d %s": the number of items in the tree.
    QString statusText() const;
    void updateStatusText();

    // Finds the next match of the search box's text; the focus goes to the tree when asked.
    void search(bool moveFocus);
    // The Hot command; the number of rows it added.
    int markHot();
    // The browser of the browser menu's entry `position` for the marked items and everything below.
    void assignBrowser(int position);
    void addToLastVisited(const store::BookmarkRecord& record);
    // Tells the user that nothing could be started to open `address`.
    void tellLinkNotOpened(const QString& address);
    void saveLastVisited();
    void loadLastVisited();

    // What became of a page that entered the database: an added one is selected, with the focus,
    // and heads the last-visited list; when it was kept above the folder it belonged in, the user
    // is told which folder holds it.
    void showTakenPage(const exchange::IntakeResult& result);
    // A ".url" file dropped or handed over.
    void addUrlShortcut(const QString& path);

    // A new database: no items, no hot rows; the sample link on a Chinese interface.
    void resetPanel();
    // The options' list counts: the hot and last-visited lists show that many rows. Rows past a
    // lowered count are hidden, not deleted: they are saved with the database and come back when
    // the count grows again.
    void applyListCounts();
    // True when an unnamed database need not be written: nothing in it but the sample link.
    bool isEmpty() const;
    bool reloadPossible() const { return reloadPossible_; }
    void setReloadPossible(bool possible);

    // The font dialog for the control of the current tab.
    bool chooseFont();
    void retranslate();

Q_SIGNALS:
    void statusTextChanged(const QString& text);
    // The frame's status line shows this (selected items), or its idle prompt when empty.
    void statusMessage(const QString& text);
    // Enabling or check marks may have changed.
    void commandStateChanged();
    // A command the panel's controls asked for that the frame runs (Settings, Grab, ...).
    void frameCommandRequested(int command);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Fonts;
    void connectControls();
    void applyLayout();
    QWidget* controlOf(foundation::PanelTab tab) const;
    QString fontKey(foundation::PanelTab tab) const;
    void applyStoredFont(foundation::PanelTab tab);
    void routeTreeCommand(int command);
    bool executeOnList(int command);
    CDragAndDropListBox* currentList() const;
    // The property sheet for the item; true when it closed with OK and the record changed.
    bool editItem(store::BookmarkItem* item);
    void visitFocusedOrEdit();
    void writeDesktopShortcut();
    void listChanged();

    store::BookmarkDocument& document_;
    foundation::AppContext& context_;
    const widgets::IconList& icons_;
    widgets::MessageBoxes& messages_;
    std::unique_ptr<store::LastVisitList> lastVisited_;
    std::unique_ptr<exchange::BookmarkVisitor> hotVisitor_;
    CMultiTree* tree_;
    HotListModel* hotModel_;
    LastVisitModel* lastModel_;
    CDragAndDropListBox* hotList_;
    CDragAndDropListBox* lastList_;
    QTabBar* tabs_;
    QLabel* caption_;
    QLineEdit* searchBox_ = nullptr;
    FontChooser chooseFont_;
    bool initialised_ = false;
    bool reloadPossible_ = false;
};

} // namespace mv::panel
