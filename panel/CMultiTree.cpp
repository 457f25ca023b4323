/*
 * A QTreeView over the document's bookmark tree, in which the marks and the focused item live in
 * the tree (through TreeSelection) while the view's own selection stays empty and its current row
 * only mirrors the tree's focus. Commands come in by id and are looked up in kTreeCommands, whose
 * entries call member functions that work through TreeCommands and the document. Mouse presses are
 * held in press_ until the release makes them a click or a movement past the drag distance makes
 * them a drag; empty space starts a rubber band. After each change to marks or focus, announce()
 * moves the view's current row, repaints and emits marksChanged. Signals from the model keep the
 * view's expansion in step with the tree's.
 */
#include "panel/CMultiTree.h"

#include "exchange/BookmarkClipboard.h"
#include "exchange/BookmarkVisitor.h"
#include "foundation/AppContext.h"
#include "panel/BookmarkTreeModel.h"
#include "panel/ShownItems.h"
#include "panel/TooltipTexts.h"
#include "panel/TreeBranchPainter.h"
#include "panel/TreeCommandIds.h"
#include "panel/TreeCommandState.h"
#include "panel/TreeContextMenu.h"
#include "panel/TreeDragController.h"
#include "panel/TreeExpansion.h"
#include "panel/TreeItemDelegate.h"
#include "panel/TreeKeyMap.h"
#include "panel/TreeRubberBand.h"
#include "panel/TreeSelection.h"
#include "store/BookmarkDocument.h"
#include "widgets/IconList.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace mv::panel {

using store::BookmarkItem;

namespace {

// Titles are edited in place through the tree view's own editing, which asks the model whether
// an item may be edited; the rename itself goes to the document, never through setData().
class RenamableTreeModel final : public BookmarkTreeModel {
public:
    using BookmarkTreeModel::BookmarkTreeModel;
    // Each valid index gets ItemIsEditable on top of the base flags; the view's edit() refuses
    // items without it, and with NoEditTriggers set it is only startRename that calls edit().
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return BookmarkTreeModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
};

// One entry of the command table: the command id and the member that runs it, which returns
// whether it did something.
struct CommandRoute {
    int command;
    bool (CMultiTree::*run)();
};

// Both isTreeCommand and execute search this table, so an entry added here is recognised and
// routed at once; if an id appeared twice, execute would run only the first.
constexpr std::array kTreeCommands{
    CommandRoute{command::kNewItem, &CMultiTree::newItem},
    CommandRoute{command::kNewChildItem, &CMultiTree::newChildItem},
    CommandRoute{command::kNewFolder, &CMultiTree::newFolder},
    CommandRoute{command::kRename, &CMultiTree::renameFocused},
    CommandRoute{command::kSelectAll, &CMultiTree::markAll},
    CommandRoute{command::kCut, &CMultiTree::cutMarked},
    CommandRoute{command::kCopy, &CMultiTree::copyMarked},
    CommandRoute{command::kPaste, &CMultiTree::paste},
    CommandRoute{command::kCopyAddress, &CMultiTree::copyAddress},
    CommandRoute{command::kEdit, &CMultiTree::editMarked},
    CommandRoute{command::kDelete, &CMultiTree::deleteMarked},
    CommandRoute{command::kExpandAll, &CMultiTree::expandAll},
    CommandRoute{command::kCollapseAll, &CMultiTree::collapseAll},
    CommandRoute{command::kMoveLeft, &CMultiTree::moveLeft},
    CommandRoute{command::kMoveRight, &CMultiTree::moveRight},
    CommandRoute{command::kMoveUp, &CMultiTree::moveUp},
    CommandRoute{command::kMoveDown, &CMultiTree::moveDown},
};

} // namespace

// The helpers are built on one another: the expansion uses the selection, the commands use both,
// and the drag controller gets the document, all three and the delegate.
CMultiTree::CMultiTree(store::BookmarkDocument& document, foundation::AppContext& context,
                       const widgets::IconList& icons, QWidget* parent)
    : QTreeView(parent), document_(document), context_(context), icons_(icons),
      model_(new RenamableTreeModel(document.tree(), this)),
      delegate_(new TreeItemDelegate(document.tree(), *model_, icons, this)),
      selection_(std::make_unique<TreeSelection>(document.tree(), document.viewState())),
      expansion_(std::make_unique<TreeExpansion>(document.viewState(), *selection_)),
      commands_(std::make_unique<TreeCommands>(document, *selection_, *expansion_)),
      rubberBand_(new TreeRubberBand(*this, document.tree(), document.viewState())),
      drag_(new TreeDragController(*this, {document, *selection_, *expansion_, *delegate_, icons, context})),
      menus_(new TreeContextMenu(context, icons, this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    // Every row is as high as the first, so that a long expanded tree is never measured row by row.
    setUniformRowHeights(true);
    // The marks live in the tree; the view's own selection stays empty.
    setSelectionMode(QAbstractItemView::NoSelection);
    // The view never opens an editor by itself; a rename starts only from the rename command, a
    // new item or a slow second click.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double clicks are decided by treeDoubleClick in mouseDoubleClickEvent, not by the view.
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(true);
    setAnimated(false);
    // Dragging is run by TreeDragController from the mouse events, not by Qt's item drag and drop.
    setDragEnabled(false);
    setAcceptDrops(false);
    setIconSize(QSize(16, 16));
    // Moves without a button reach mouseMoveEvent, which stops a pending rename when the pointer
    // leaves the item and passes the move on for hot tracking.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // The visitor reports back through three hooks: it can ask for the item's sheet through
    // editItem, it emits visited after a visit, and it emits linkNotOpened when nothing could open
    // the address.
    visitor_ = std::make_unique<exchange::BookmarkVisitor>(
        document, context.browsers(), context.shell(),
        exchange::BookmarkVisitor::Hooks{[this](BookmarkItem* item) { editItem(item); },
                                         [this](const store::BookmarkRecord& record) { Q_EMIT visited(record); },
                                         [this](const QString& address) { Q_EMIT linkNotOpened(address); }});
    // The default visit goes to this tree's own visitor; setVisitHook replaces it.
    visitHook_ = [this](BookmarkItem* item) { visitor_->visit(item); };
    // The in-place editor's text goes to TreeCommands::rename, so the model's setData is never
    // used for titles.
    delegate_->setRenameHook([this](BookmarkItem* item, const QString& text) { commands_->rename(item, text); });

    // The context menu opens only after a delay, started after a right click or a right-button
    // band; a double click stops it first.
    contextMenuTimer_.setSingleShot(true);
    contextMenuTimer_.setInterval(kContextMenuDelayMs);
    connect(&contextMenuTimer_, &QTimer::timeout, this, &CMultiTree::openContextMenu);
    renameTimer_.setSingleShot(true);
    // A second click on the focused label waits one double-click interval, so that a real double
    // click can cancel the rename before the editor opens.
    renameTimer_.setInterval(QApplication::doubleClickInterval());
    connect(&renameTimer_, &QTimer::timeout, this, [this] {
        // The item is looked up again by handle because the tree may have changed during the wait;
        // a removed item or the root gives no rename.
        if (BookmarkItem* item = itemFor(renameCandidate_)) {
            startRename(item);
        }
    });
    // Menu choices leave as commandRequested, the same way key commands do, so the receiver runs
    // them.
    connect(menus_, &TreeContextMenu::commandChosen, this, &CMultiTree::commandRequested);
    connect(&context, &foundation::AppContext::textsChanged, this, &CMultiTree::retranslate);
    connect(rubberBand_, &TreeRubberBand::marksChanged, this, &CMultiTree::announce);
    connect(drag_, &TreeDragController::marksChanged, this, &CMultiTree::announce);
    connect(drag_, &TreeDragController::nestingLimitReached, this, &CMultiTree::nestingLimitReached);
    // A refused move from a command is reported with the same signal as one refused during a drag.
    commands_->setNestingLimitHook([this] { Q_EMIT nestingLimitReached(); });
    connectTree();
    // The view starts with every folder expanded or collapsed as the tree stores it, and the
    // current row and command state are set once.
    followExpansionBelow(document.tree().root());
    announce();
}

CMultiTree::~CMultiTree() = default;

void CMultiTree::connectTree() {
    const store::BookmarkTree& tree = document_.tree();
    // An expansion made by the user is written back to the tree; one made while following the tree
    // is skipped so that nothing echoes back.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!followingTree_) {
            expansion_->setExpanded(model_->itemAt(index), true);
        }
    });
    // A collapse takes the marks below the folder, whoever collapsed it.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // No followingTree_ check here: a collapse the view made while following the tree writes
        // the same value back, and announce repaints the marks the collapse may have removed.
        expansion_->setExpanded(model_->itemAt(index), false);
        announce();
    });
    // A change to one item, such as its expansion flag, is copied to the view for that item alone.
    connect(&tree, &store::BookmarkTree::itemChanged, this, &CMultiTree::followExpansion);
    // After a reset the whole tree is followed again from the root, and the current row is placed
    // anew.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        followExpansionBelow(document_.tree().root());
        followFocus();
    });
    // The parent is followed too, since gaining its first child may make a stored expansion
    // visible; then each inserted subtree is followed.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        BookmarkItem* parentItem = model_->itemAt(parent);
        followExpansion(parentItem);
        for (int row = first; row <= last; ++row) {
            followExpansionBelow(parentItem->child(row));
        }
        followFocus();
    });
    // The destination row counts children before the move, so the moved item now sits at row or
    // row - 1; both are followed, bounded by the child count. Example: moving the first of four
    // children to row 3 leaves it at row 2.
    connect(model_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination, int row) {
                BookmarkItem* parentItem = model_->itemAt(destination);
                followExpansion(parentItem);
                // The row counted the destination's children before the move.
                for (int at = std::max(0, row - 1); at <= row && at < parentItem->childCount(); ++at) {
                    followExpansionBelow(parentItem->child(at));
                }
                followFocus();
            });
    // Rows come and go one by one in large changes; the marks are announced by the act that made
    // the change, once.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &CMultiTree::followFocus);
}

void CMultiTree::setEditHook(EditHook hook) {
    editHook_ = std::move(hook);
}

void CMultiTree::setVisitHook(VisitHook hook) {
    visitHook_ = std::move(hook);
}

std::vector<BookmarkItem*> CMultiTree::selectedItems() const {
    return selection_->marked();
}

int CMultiTree::selectedCount() const {
    return selection_->markedCount();
}

QModelIndex CMultiTree::indexOf(const BookmarkItem* item) const {
    return model_->indexOf(item);
}

// Empty when nothing is marked; with three marked items it is the translated label, a space and
// "3".
QString CMultiTree::selectedItemsStatus() const {
    const int count = selectedCount();
    if (count == 0) {
        return {};
    }
    return context_.text(foundation::Text::PanelSelectedItems) + QLatin1Char(' ') + QString::number(count);
}

// ---- geometry

int CMultiTree::uniformRowHeight() const {
    // Every row uses this height, matching setUniformRowHeights, so drawing and hit testing agree.
    return TreeItemDelegate::rowHeight(fontMetrics());
}

// Points outside the viewport or below the last row give an empty hit. Example with indentation 20
// and an item area starting at x 60: x 45 on a folder is Button, x 30 is Indent, x between 60 and
// the label's left is Icon, on the label is Label, and past it is Right.
TreeHit CMultiTree::hitTest(const QPoint& position) const {
    if (!viewport()->rect().contains(position)) {
        return {};
    }
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) {
        return {};
    }
    TreeHit hit;
    hit.item = model_->itemAt(index);
    const QRect itemArea = visualRect(index);
    // The label rectangle comes from the same layout the delegate paints, so a hit on the label
    // matches what the user sees.
    hit.label = TreeItemDelegate::layout(itemArea, fontMetrics(), hit.item->title()).label;
    if (position.x() < itemArea.left()) {
        const bool onButton = position.x() >= itemArea.left() - indentation() && hit.item->childCount() > 0;
        hit.region = onButton ? TreeHitRegion::Button : TreeHitRegion::Indent;
    } else if (position.x() < hit.label.left()) {
        hit.region = TreeHitRegion::Icon;
    } else {
        hit.region = position.x() <= hit.label.right() ? TreeHitRegion::Label : TreeHitRegion::Right;
    }
    return hit;
}

// The rectangle is computed from depth and shown row, without asking the view; depth + 1 indents
// leave room for the root decoration. Example: shown row 10, vertical scroll value 4 and row
// height 18 give top 108.
QRect CMultiTree::itemRect(const BookmarkItem* item, int shownRow) const {
    const int rowHeight = uniformRowHeight();
    const int left = indentation() * (item->depth() + 1) - horizontalScrollBar()->value();
    const int top = (shownRow - verticalScrollBar()->value()) * rowHeight;
    const QRect area(left, top, std::max(0, viewport()->width() - left), rowHeight);
    const TreeItemDelegate::Layout parts = TreeItemDelegate::layout(area, fontMetrics(), item->title());
    return parts.icon.united(parts.label);
}

void CMultiTree::scrollLines(int lines) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}

void CMultiTree::scrollColumns(int columns) {
    // Columns are counted in the scroll bar's single steps, so three columns with a step of 20
    // move it by 60 pixels.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + columns * horizontalScrollBar()->singleStep());
}

void CMultiTree::scrollPageLeft() {
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

// Either axis alone is enough: with a distance of 10, a move from (0,0) to (11,3) counts, but one
// to (10,10) does not.
bool CMultiTree::hasMoved(const QPoint& from, const QPoint& to) {
    const int distance = QApplication::startDragDistance();
    return std::abs(to.x() - from.x()) > distance || std::abs(to.y() - from.y()) > distance;
}

// ---- keeping the view in step with the tree

void CMultiTree::followExpansion(BookmarkItem* item) {
    // The root, null and items without children are skipped, because the view has nothing to
    // expand for them.
    if (item == nullptr || item->isRoot() || item->childCount() == 0) {
        return;
    }
    const QModelIndex index = model_->indexOf(item);
    if (isExpanded(index) != item->isExpanded()) {
        // followingTree_ is set only for the duration of setExpanded, so the expanded handler does
        // not write the same value back to the tree.
        const QScopedValueRollback following(followingTree_, true);
        setExpanded(index, item->isExpanded());
    }
}

void CMultiTree::followExpansionBelow(BookmarkItem* item) {
    if (item == nullptr) {
        return;
    }
    // Each folder that foldersOf gives for the item, from the item down, is followed in turn.
    for (BookmarkItem* folder : foldersOf(item)) {
        followExpansion(folder);
    }
}

// The current row is placed before the repaint and before marksChanged, so that both see the new
// focus.
void CMultiTree::announce() {
    followFocus();
    viewport()->update();
    Q_EMIT marksChanged();
}

// The tree's focus is copied to the view with NoUpdate, so the view's selection stays empty;
// mirroringFocus_ keeps currentChanged from moving the caret back.
void CMultiTree::followFocus() {
    BookmarkItem* focus = document_.tree().currentItem();
    const QModelIndex current = model_->indexOf(focus);
    if (currentIndex() != current) {
        const QScopedValueRollback mirroring(mirroringFocus_, true);
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    // commandStateChanged fires only when the state computed for the focus differs from the last
    // one sent.
    const int state = treeCommandState(focus);
    if (state != commandState_) {
        commandState_ = state;
        Q_EMIT commandStateChanged(state);
    }
}

void CMultiTree::announceStatus() {
    Q_EMIT statusTextChanged(selectedItemsStatus());
}

// Only a key passed to the view in platformKey sets navigating_, so only the view's navigation
// keys can move the tree's caret from here.
void CMultiTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // Only the view's own navigation keys move the caret from here; every other change of the
    // view's current row (rows removed, for one) is the view following the tree.
    if (mirroringFocus_ || !navigating_ || !current.isValid()) {
        return;
    }
    BookmarkItem* item = model_->itemAt(current);
    if (item != document_.tree().currentItem()) {
        selection_->moveCaret(item);
        announce();
    }
}

// ---- commands

bool CMultiTree::isTreeCommand(int command) {
    return std::any_of(kTreeCommands.begin(), kTreeCommands.end(),
                       [command](const CommandRoute& route) { return route.command == command; });
}

// False means either that the command is not in the table or that its member returned false;
// expandAll and collapseAll return false every time.
bool CMultiTree::execute(int command) {
    for (const CommandRoute& route : kTreeCommands) {
        if (route.command == command) {
            return (this->*route.run)();
        }
    }
    return false;
}

// A null result means the command created nothing; otherwise the new item is announced, counted
// and opened for renaming straight away.
bool CMultiTree::createAndRename(bool asChild, bool folder) {
    BookmarkItem* created = commands_->newItem(asChild, folder);
    if (created == nullptr) {
        return false;
    }
    announce();
    Q_EMIT itemCountChanged();
    startRename(created);
    return true;
}

bool CMultiTree::newItem() {
    return createAndRename(false);
}

bool CMultiTree::newChildItem() {
    return createAndRename(true);
}

bool CMultiTree::newFolder() {
    return createAndRename(false, true);
}

bool CMultiTree::renameFocused() {
    BookmarkItem* focus = document_.tree().currentItem();
    if (focus == nullptr) {
        return false;
    }
    startRename(focus);
    return true;
}

// Goes through this class's selectAll, which marks in the tree, not in the view's selection.
bool CMultiTree::markAll() {
    selectAll();
    return true;
}

// Keeps only marked items with no marked ancestor below the root. Example: with folder A and its
// child B both marked, only A stays; with B marked alone, B stays. The order follows marked().
std::vector<const BookmarkItem*> CMultiTree::markedTopmost() const {
    const std::vector<BookmarkItem*> marked = selection_->marked();
    const std::unordered_set<const BookmarkItem*> set(marked.begin(), marked.end());
    std::vector<const BookmarkItem*> topmost;
    for (const BookmarkItem* item : marked) {
        const BookmarkItem* above = item->parent();
        while (above != nullptr && !above->isRoot() && set.count(above) == 0) {
            above = above->parent();
        }
        if (above == nullptr || above->isRoot()) {
            topmost.push_back(item);
        }
    }
    return topmost;
}

bool CMultiTree::copyMarked() {
    const std::vector<const BookmarkItem*> items = markedTopmost();
    if (items.empty()) {
        return false;
    }
    // The clipboard takes ownership of the mime data; clearing cut_ turns any earlier cut into a
    // plain copy.
    QGuiApplication::clipboard()->setMimeData(exchange::copyItems(items).release());
    cut_.clear();
    return true;
}

bool CMultiTree::cutMarked() {
    if (!copyMarked()) {
        return false;
    }
    // The items stay until they are pasted: then they move, whole, with everything they hold.
    for (const BookmarkItem* item : markedTopmost()) {
        cut_.push_back(item->handle());
    }
    // The paste moves the items only while the clipboard still holds this same object; anything
    // copied in between makes the paste a copy.
    cutClipboard_ = QGuiApplication::clipboard()->mimeData();
    return true;
}

bool CMultiTree::paste() {
    const store::BookmarkTree& tree = document_.tree();
    BookmarkItem* focus = tree.currentItem();
    // Pasted items go just after the focused item in its parent; with no focus, row -1 places them
    // at the end of the root.
    BookmarkItem* parent = focus == nullptr ? tree.root() : focus->parent();
    const int row = focus == nullptr ? -1 : focus->row() + 1;
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (clipboard == nullptr) {
        return false;
    }
    std::vector<BookmarkItem*> moving;
    if (!cut_.empty() && clipboard == cutClipboard_) {
        for (const std::uint32_t handle : cut_) {
            // Handles of items deleted since the cut, and the root, are dropped.
            if (BookmarkItem* item = tree.itemForHandle(handle); item != nullptr && !item->isRoot()) {
                moving.push_back(item);
            }
        }
        // The cut is used once: a second paste of the same clipboard copies.
        cut_.clear();
    }
    if (!moving.empty()) {
        // A row past the last child gives no item to go before, which appends.
        const BookmarkItem* before = row >= 0 && row < parent->childCount() ? parent->child(row) : nullptr;
        if (!document_.moveItems(moving, parent, before)) {
            return false;
        }
    } else if (exchange::pasteItems(document_, *clipboard, parent, row) == 0) {
        return false;
    }
    Q_EMIT itemCountChanged();
    announce();
    return true;
}

bool CMultiTree::copyAddress() {
    const BookmarkItem* focus = document_.tree().currentItem();
    // Only an item with a record, and a non-empty address in it, can give an address.
    if (focus == nullptr || focus->record() == nullptr) {
        return false;
    }
    const QString address = store::slotText(focus->record()->address);
    if (address.isEmpty()) {
        return false;
    }
    QGuiApplication::clipboard()->setText(address);
    return true;
}

bool CMultiTree::editMarked() {
    const std::vector<BookmarkItem*> marked = selection_->marked();
    if (marked.empty()) {
        return false;
    }
    // Only the first marked item's sheet opens.
    editItem(marked.front());
    return true;
}

bool CMultiTree::deleteMarked() {
    const bool deleted = commands_->deleteMarked();
    if (deleted) {
        Q_EMIT itemCountChanged();
    }
    // Announced even when nothing was deleted, so that the marks and focus shown are up to date.
    announce();
    return deleted;
}

bool CMultiTree::expandAll() {
    // The view lays itself out once afterwards instead of following every item on its own.
    scheduleDelayedItemsLayout();
    commands_->expandAll();
    announce();
    return false;
}

bool CMultiTree::collapseAll() {
    scheduleDelayedItemsLayout();
    commands_->collapseAll();
    announce();
    return false;
}

bool CMultiTree::move(TreeCommands::Move direction) {
    const bool sideways = direction == TreeCommands::Move::Left || direction == TreeCommands::Move::Right;
    if (sideways) {
        // Painting stays off during a sideways move until the view has scrolled, so the
        // intermediate position is never drawn.
        setUpdatesEnabled(false);
    }
    const bool moved = commands_->move(direction);
    if (moved) {
        announce();
        scrollTo(currentIndex());
        if (sideways) {
            // After scrolling to the moved item, the view steps one page left.
            scrollPageLeft();
        }
    }
    if (sideways) {
        setUpdatesEnabled(true);
    }
    return moved;
}

bool CMultiTree::moveLeft() {
    return move(TreeCommands::Move::Left);
}

bool CMultiTree::moveRight() {
    return move(TreeCommands::Move::Right);
}

bool CMultiTree::moveUp() {
    return move(TreeCommands::Move::Up);
}

bool CMultiTree::moveDown() {
    return move(TreeCommands::Move::Down);
}

void CMultiTree::visitFocused() {
    if (BookmarkItem* focus = document_.tree().currentItem()) {
        visitHook_(focus);
    }
}

BookmarkItem* CMultiTree::findNext(const QString& text) {
    // The found item is announced and scrolled into view; null leaves the view as it was.
    BookmarkItem* found = commands_->findNext(text);
    if (found != nullptr) {
        announce();
        scrollTo(model_->indexOf(found));
    }
    return found;
}

void CMultiTree::focusItem(BookmarkItem* item) {
    // Items of another tree and the root are ignored; the item's ancestors are opened before the
    // caret moves to it.
    if (!document_.tree().ownsItem(item) || item->isRoot()) {
        return;
    }
    expansion_->ensureShown(item);
    selection_->moveCaret(item);
    announce();
    scrollTo(model_->indexOf(item));
}

void CMultiTree::selectAll() {
    selection_->selectAll();
    announce();
}

void CMultiTree::selectNone() {
    selection_->selectNone();
    announce();
}

void CMultiTree::retranslate() {
    menus_->retranslate();
    viewport()->update();
}

void CMultiTree::editItem(BookmarkItem* item) {
    // Without an edit hook, nothing happens.
    if (editHook_ && item != nullptr) {
        editHook_(item);
    }
}

void CMultiTree::startRename(BookmarkItem* item) {
    const QModelIndex index = model_->indexOf(item);
    scrollTo(index);
    // edit() needs the editable flag that RenamableTreeModel gives every valid index.
    edit(index);
}

void CMultiTree::toggleExpansion(BookmarkItem* item) {
    // Items without children are ignored.
    if (item != nullptr && item->childCount() > 0) {
        expansion_->setExpanded(item, !item->isExpanded());
        announce();
    }
}

void CMultiTree::toggleOrVisit() {
    BookmarkItem* focus = document_.tree().currentItem();
    if (focus == nullptr) {
        return;
    }
    // An item with no children, folder or not, goes to the visit hook.
    if (focus->childCount() > 0) {
        toggleExpansion(focus);
    } else {
        visitHook_(focus);
    }
}

// ---- keys

void CMultiTree::platformKey(QKeyEvent* event) {
    announce(); // the view's current row starts where the tree's focus is
    // navigating_ is true only while the view handles the key, which lets currentChanged move the
    // caret.
    const QScopedValueRollback navigating(navigating_, true);
    QTreeView::keyPressEvent(event);
}

void CMultiTree::keyPressEvent(QKeyEvent* event) {
    // Keys are checked in order: an open editor, a drag, a rubber band, then the key table.
    if (state() == QAbstractItemView::EditingState) {
        event->ignore(); // keys the edit box left alone are not the tree's
        return;
    }
    if (drag_->isDragging()) {
        return; // a drag ends only with the left button
    }
    if (rubberBand_->isActive()) {
        if (event->key() == Qt::Key_Escape) {
            const Qt::MouseButton button = rubberBand_->button();
            rubberBand_->cancel();
            // A band cancelled with Escape still counts as a click of its button, so a right band
            // still opens the menu.
            bandEnded(button);
        }
        return;
    }
    const TreeKeyBinding binding = treeKeyBinding(event->key(), event->modifiers());
    switch (binding.action) {
    case TreeKeyAction::PostCommand:
        Q_EMIT commandRequested(binding.command);
        return;
    case TreeKeyAction::PostThenPlatform:
        // The command is sent first, then the view handles the same key.
        Q_EMIT commandRequested(binding.command);
        platformKey(event);
        return;
    case TreeKeyAction::LeaveToFrame:
        event->ignore();
        return;
    case TreeKeyAction::ToggleOrVisit:
        toggleOrVisit();
        return;
    case TreeKeyAction::SelectNone:
        selectNone();
        return;
    case TreeKeyAction::SelectAll:
        selectAll();
        return;
    case TreeKeyAction::FocusUp:
    case TreeKeyAction::FocusDown:
    case TreeKeyAction::ExtendUp:
    case TreeKeyAction::ExtendDown: {
        // Up and down step the caret; the Extend actions also extend the marks.
        const bool up = binding.action == TreeKeyAction::FocusUp || binding.action == TreeKeyAction::ExtendUp;
        const bool extend = binding.action == TreeKeyAction::ExtendUp || binding.action == TreeKeyAction::ExtendDown;
        selection_->step(up ? TreeSelection::Step::Up : TreeSelection::Step::Down, extend);
        announce();
        scrollTo(currentIndex());
        return;
    }
    case TreeKeyAction::Platform:
        platformKey(event);
        return;
    }
}

void CMultiTree::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update(); // marks look different with and without the focus
}

void CMultiTree::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    // Only a change of active window or a popup finishes the band, keeping its marks; other focus
    // losses leave it running.
    if (rubberBand_->isActive() &&
        (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)) {
        const Qt::MouseButton button = rubberBand_->button();
        rubberBand_->finish(); // another window took the mouse
        bandEnded(button);
    }
    viewport()->update();
}

// ---- mouse

void CMultiTree::mousePressEvent(QMouseEvent* event) {
    // Any press stops a pending rename, whatever follows.
    renameTimer_.stop();
    if (drag_->isDragging() || rubberBand_->isActive()) {
        return; // other buttons neither end nor disturb what the first one does
    }
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Every left press is noted for the drag controller with its time.
        drag_->notePress(static_cast<qint64>(event->timestamp()));
    }
    const TreeHit hit = hitTest(position);
    // treePressAction decides from the hit region, the button and the modifiers.
    const TreePressAction action = treePressAction(hit.region, event->button(), event->modifiers());
    switch (action) {
    case TreePressAction::None:
        return;
    case TreePressAction::ToggleExpansion:
        setFocus(Qt::MouseFocusReason);
        toggleExpansion(hit.item);
        return;
    case TreePressAction::RubberBand:
        setFocus(Qt::MouseFocusReason);
        rubberBand_->begin(position, event->button(), event->modifiers());
        return;
    case TreePressAction::Selection:
    case TreePressAction::PlatformClick:
        pressItem(event, hit, action);
        return;
    }
}

void CMultiTree::pressItem(QMouseEvent* event, const TreeHit& hit, TreePressAction action) {
    if (hit.item == nullptr) {
        return; // a press on an item's parts always names the item; nothing else gets here
    }
    // Read before selection_->press, which may move the focus; only a click on an item already
    // focused can lead to a rename.
    const bool wasFocused = hit.item == document_.tree().currentItem();
    if (action == TreePressAction::Selection) {
        selection_->press(hit.item, event->button(), event->modifiers());
        announce();
    }
    // The press keeps a handle, not the item, because the tree may change before the release or
    // the move.
    press_ =
        Press{hit.item->handle(), event->button(), event->modifiers(), event->position().toPoint(), action, wasFocused};
}

void CMultiTree::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    if (drag_->isDragging()) {
        drag_->move(position, global);
        return;
    }
    if (rubberBand_->isActive()) {
        rubberBand_->move(position);
        return;
    }
    // A held press turns into a drag once it moves past the drag distance; press_ is cleared so
    // the release is no longer a click.
    if (press_) {
        if (!hasMoved(press_->position, position)) {
            return;
        }
        const Press press = *press_;
        press_.reset();
        BookmarkItem* item = itemFor(press.item);
        if (item == nullptr) {
            return;
        }
        if (press.action == TreePressAction::Selection) {
            selection_->dragFrom(item);
            announce();
        }
        // Only the left button drags, and the controller may refuse; the first move is passed on
        // at once.
        if (press.button == Qt::LeftButton && drag_->begin(item, static_cast<qint64>(event->timestamp()), global)) {
            drag_->move(position, global);
        }
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        // The rename waits only while the pointer stays on the item that was clicked.
        if (renameTimer_.isActive() && hitTest(position).item != itemFor(renameCandidate_)) {
            renameTimer_.stop(); // the pointer left the item the click was on
        }
        QTreeView::mouseMoveEvent(event); // hot tracking
    }
}

void CMultiTree::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_->isDragging()) {
        if (event->button() == Qt::LeftButton) {
            drag_->drop();
            announce();
            announceStatus();
        }
        return;
    }
    if (rubberBand_->isActive()) {
        // Only the button that started the band ends it; left-button bands also send the status
        // text.
        if (event->button() == rubberBand_->button()) {
            rubberBand_->finish();
            bandEnded(event->button());
            if (event->button() == Qt::LeftButton) {
                announceStatus();
            }
        }
        return;
    }
    // A release of the pressed button completes the click, if the item still exists.
    if (press_ && event->button() == press_->button) {
        const Press press = *press_;
        press_.reset();
        if (BookmarkItem* item = itemFor(press.item)) {
            finishClick(press, item);
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        announceStatus(); // the end of a press that became a drag, moved or not
    }
}

BookmarkItem* CMultiTree::itemFor(std::uint32_t handle) const {
    BookmarkItem* item = document_.tree().itemForHandle(handle);
    return item != nullptr && !item->isRoot() ? item : nullptr;
}

void CMultiTree::bandEnded(Qt::MouseButton button) {
    // However a band ends, it counts as a click of its button.
    Q_EMIT treeClicked(button);
    if (button == Qt::RightButton) {
        contextMenuTimer_.start();
    }
}

// A Selection press is completed by TreeSelection; a platform click only moves the caret and may
// arm the rename when the item was focused beforehand and no modifier was held.
void CMultiTree::finishClick(const Press& press, BookmarkItem* item) {
    if (press.action == TreePressAction::Selection) {
        selection_->click(item, press.button, press.modifiers);
    } else {
        selection_->moveCaret(item);
        // A second, slow click on the focused item's label edits its title.
        if (press.wasFocused && press.modifiers == Qt::NoModifier) {
            renameCandidate_ = press.item;
            renameTimer_.start();
        }
    }
    setFocus(Qt::MouseFocusReason);
    announce();
    Q_EMIT treeClicked(press.button);
    if (press.button == Qt::RightButton) {
        contextMenuTimer_.start();
    }
}

void CMultiTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click's pending menu, rename and press are dropped, so the double click alone
    // decides.
    contextMenuTimer_.stop();
    renameTimer_.stop();
    press_.reset();
    if (drag_->isDragging() || rubberBand_->isActive()) {
        return;
    }
    doubleClick(hitTest(event->position().toPoint()), event->button(), event->modifiers());
}

void CMultiTree::doubleClick(const TreeHit& hit, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const TreeDoubleClick what = treeDoubleClick(hit.region, button, modifiers);
    // The handle is kept before acting because the sheet or the visit may remove the item.
    const std::uint32_t handle = hit.item != nullptr ? hit.item->handle() : 0;
    switch (what.action) {
    case TreeDoubleClickAction::Edit:
        editItem(hit.item);
        break;
    case TreeDoubleClickAction::Visit:
        visitHook_(hit.item);
        break;
    case TreeDoubleClickAction::ToggleExpansion:
        toggleExpansion(hit.item);
        break;
    case TreeDoubleClickAction::None:
        break;
    }
    // The sheet or the visit may have changed the tree meanwhile.
    BookmarkItem* item = itemFor(handle);
    // togglesFolder adds a toggle on top of the action, only for an item that still exists.
    if (what.togglesFolder && item != nullptr) {
        toggleExpansion(item);
    }
}

// ---- context menu and tooltips

void CMultiTree::openContextMenu() {
    // The menu is placed at the cursor when the delay ends, not where the click was.
    const QPoint global = QCursor::pos();
    const TreeHit hit = hitTest(viewport()->mapFromGlobal(global));
    activateWindow();
    // A hit on a label gives the item menu; anywhere else gives the menu for empty space.
    if (hit.region == TreeHitRegion::Label) {
        menus_->popupItemMenu(global);
    } else {
        menus_->popupSpaceMenu(global);
    }
}

void CMultiTree::showTooltip(QHelpEvent* event) {
    const TreeHit hit = hitTest(event->pos());
    // No tooltip over icons.
    if (hit.region == TreeHitRegion::Icon) {
        QToolTip::hideText();
        return;
    }
    // Over a label the tooltip describes the item and lives within the label's rectangle;
    // elsewhere it is given no item and covers the whole viewport.
    const BookmarkItem* item = hit.region == TreeHitRegion::Label ? hit.item : nullptr;
    const QString text = treeTooltip(item, tooltipTexts(context_.texts()), context_.set().tooltipShowsLogin != 0);
    QToolTip::showText(event->globalPos(), text, viewport(), item != nullptr ? hit.label : viewport()->rect());
}

bool CMultiTree::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        showTooltip(static_cast<QHelpEvent*>(event));
        // Tooltip events are consumed here and never reach the view.
        return true;
    }
    if (event->type() == QEvent::Leave) {
        renameTimer_.stop(); // the pointer went away from the item the click was on
    }
    return QTreeView::viewportEvent(event);
}

bool CMultiTree::event(QEvent* event) {
    // A rename nobody asked for any more: whatever is typed after a click (a command key, a
    // shortcut, text) is meant for what it does, never for a title editor opening under it.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Both a key press and its shortcut override stop the timer, so a shortcut also prevents
        // the rename.
        renameTimer_.stop();
    }
    return QTreeView::event(event);
}

void CMultiTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    // The root and invalid indexes get no branches; the others are drawn by paintTreeBranches from
    // the item itself.
    if (const BookmarkItem* item = model_->itemAt(index); item != nullptr && !item->isRoot()) {
        paintTreeBranches(*painter, rect, *item, indentation(), palette());
    }
}

} // namespace mv::panel
