#pragma once

#include "panel/TreeCommands.h"
#include "panel/TreeMouseMap.h"

#include <QTimer>
#include <QTreeView>

class QMimeData;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mv::exchange {
class BookmarkVisitor;
}
namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
struct BookmarkRecord;
} // namespace mv::store

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

class BookmarkTreeModel;
class TreeContextMenu;
class TreeDragController;
class TreeExpansion;
class TreeItemDelegate;
class TreeRubberBand;
class TreeSelection;

struct TreeHit {
    store::BookmarkItem* item = nullptr;
    TreeHitRegion region = TreeHitRegion::Nowhere;
    QRect label; // the item's label, in viewport coordinates
};

// The bookmark tree of the "All Items" tab: folders and links with marks of their own (several
// at once, independent of the focus), moved by drag and drop, edited in place, with the tree
// commands the panel view routes to it. Marks, focus, anchor and expansion are the tree's state
// in the document; this view shows them and turns the user's acts into changes of them.
class CMultiTree : public QTreeView {
    Q_OBJECT
public:
    // Shows the property sheet for the item; true when it was confirmed.
    using EditHook = std::function<bool(store::BookmarkItem* item)>;
    using VisitHook = std::function<void(store::BookmarkItem* item)>;

    static constexpr int kContextMenuDelayMs = 150;

    CMultiTree(store::BookmarkDocument& document, foundation::AppContext& context, const widgets::IconList& icons,
               QWidget* parent = nullptr);
    ~CMultiTree() override;

    // The property sheet; without one, Edit does nothing beyond reporting that an item was marked.
    void setEditHook(EditHook hook);
    // Opening a link; by default the browser registry opens it and the record is announced with
    // visited() for the last-visited list.
    void setVisitHook(VisitHook hook);

    // The bits of TreeCommandState (TreeCommandState.h).
    int commandState() const { return commandState_; }
    // The marked items among the shown ones, in display order.
    std::vector<store::BookmarkItem*> selectedItems() const;
    int selectedCount() const;
    BookmarkTreeModel& treeModel() const { return *model_; }
    QModelIndex indexOf(const store::BookmarkItem* item) const;
    // The item with this handle, unless it went meanwhile (handle 0 names none).
    store::BookmarkItem* itemFor(std::uint32_t handle) const;

    // What lies under a point of the viewport.
    TreeHit hitTest(const QPoint& position) const;
    // The icon and label of the item in the `shownRow`-th shown row, in viewport coordinates.
    QRect itemRect(const store::BookmarkItem* item, int shownRow) const;
    int uniformRowHeight() const;
    // Scrolls by lines (rows) or columns; negative goes up or left.
    void scrollLines(int lines);
    void scrollColumns(int columns);
    void scrollPageLeft();

    // A right click is waiting for the context menu to open.
    bool contextMenuPending() const { return contextMenuTimer_.isActive(); }
    // The selected-items status: "Selected items: 3", or empty for the frame's idle prompt.
    QString selectedItemsStatus() const;

    // The ids execute() runs.
    static bool isTreeCommand(int command);
    // Whether the pointer went far enough from a press for a drag or a band to start.
    static bool hasMoved(const QPoint& from, const QPoint& to);

public Q_SLOTS:
    // Runs one of the tree commands by its id; the result is that of the command, false for ids
    // that are not tree commands.
    bool execute(int command);
    // The tree commands; each returns whether it changed the database.
    bool newItem();
    bool newChildItem();
    bool newFolder();
    bool renameFocused();
    bool markAll();
    // The clipboard: the marked items (each with its children), or the focused link's address;
    // a paste goes after the focused item. Cut items stay until pasted here, then move.
    bool cutMarked();
    bool copyMarked();
    bool paste();
    bool copyAddress();
    bool editMarked();
    bool deleteMarked();
    bool expandAll();
    bool collapseAll();
    bool moveLeft();
    bool moveRight();
    bool moveUp();
    bool moveDown();
    // Visits the focused item.
    void visitFocused();
    // The next match after the focus, focused and scrolled to; none when nothing matches.
    store::BookmarkItem* findNext(const QString& text);
    // Gives the focus (and the mark) to an item, as the caret moves, and scrolls to it.
    void focusItem(store::BookmarkItem* item);
    void selectAll() override;
    void selectNone();
    void retranslate();

Q_SIGNALS:
    // A command for the panel view: keys and context-menu entries. The view routes tree commands
    // back to execute(); Hot, Search, browser entries and the rest are the view's or the frame's.
    void commandRequested(int command);
    // Nothing could be started to open the link at `address`.
    void linkNotOpened(const QString& address);
    void commandStateChanged(int state);
    // The marks or the focus changed.
    void marksChanged();
    // After a rubber band or a drag: "Selected items: N", or empty for the frame's idle prompt.
    void statusTextChanged(const QString& text);
    // Items were created or deleted: the reload-possible flag and the item count in the status line.
    void itemCountChanged();
    // A left or right click on the tree (a click on an item, or the end of a rubber band).
    void treeClicked(Qt::MouseButton button);
    // A link was opened; it belongs at the top of the last-visited list.
    void visited(const store::BookmarkRecord& record);
    // A new item, a move or a drop changed nothing because the items would have nested deeper
    // than the tree allows.
    void nestingLimitReached();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    // A press the tree waits on to become a click or a drag. The item is kept by handle: it may
    // go meanwhile.
    struct Press {
        std::uint32_t item;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QPoint position;
        TreePressAction action;
        bool wasFocused;
    };

    void connectTree();
    void pressItem(QMouseEvent* event, const TreeHit& hit, TreePressAction action);
    void finishClick(const Press& press, store::BookmarkItem* item);
    void bandEnded(Qt::MouseButton button);
    void doubleClick(const TreeHit& hit, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void toggleOrVisit();
    void toggleExpansion(store::BookmarkItem* item);
    void editItem(store::BookmarkItem* item);
    void startRename(store::BookmarkItem* item);
    void openContextMenu();
    void showTooltip(QHelpEvent* event);
    bool move(TreeCommands::Move direction);
    bool createAndRename(bool asChild, bool folder = false);
    void platformKey(QKeyEvent* event);
    // Expansion follows the tree's flags.
    void followExpansion(store::BookmarkItem* item);
    void followExpansionBelow(store::BookmarkItem* item);
    // Mirrors the tree's focus into the view's current index and announces the command state.
    void followFocus();
    // As followFocus, and repaints and announces the marks.
    void announce();
    void announceStatus();

    store::BookmarkDocument& document_;
    foundation::AppContext& context_;
    const widgets::IconList& icons_;
    BookmarkTreeModel* model_;
    TreeItemDelegate* delegate_;
    std::unique_ptr<TreeSelection> selection_;
    std::unique_ptr<TreeExpansion> expansion_;
    std::unique_ptr<TreeCommands> commands_;
    std::unique_ptr<exchange::BookmarkVisitor> visitor_;
    TreeRubberBand* rubberBand_;
    TreeDragController* drag_;
    TreeContextMenu* menus_;
    EditHook editHook_;
    VisitHook visitHook_;
    QTimer contextMenuTimer_;
    // The marked items without those below another marked one.
    std::vector<const store::BookmarkItem*> markedTopmost() const;

    QTimer renameTimer_;
    std::vector<std::uint32_t> cut_;
    const QMimeData* cutClipboard_ = nullptr; // what the cut put on the clipboard
    std::uint32_t renameCandidate_ = 0;       // a handle: the item may go before the timer fires
    std::optional<Press> press_;
    int commandState_ = 0;
    bool followingTree_ = false;
    bool mirroringFocus_ = false;
    bool navigating_ = false;
};

} // namespace mv::panel
