/*
 * Runs one drag of the tree's marked items from start to drop. begin checks the press delay, marks
 * the pressed item if it was unmarked, builds the picture and pushes an override cursor; move
 * scrolls at the edges, opens lingering folders, picks the drop mode and remembers the target;
 * drop ends the drag, then plans and performs the move with repaints suspended. Between events the
 * dragged item and the target are held as handles and looked up again through the view. end is the
 * one place that stops the timer, removes the picture and highlight and pops the cursor; drop and
 * a tree reset both go through it.
 */
#include "panel/TreeDragController.h"

#include "foundation/AppContext.h"
#include "panel/CMultiTree.h"
#include "panel/TreeExpansion.h"
#include "panel/TreeItemDelegate.h"
#include "panel/TreeSelection.h"
#include "store/BookmarkDocument.h"

#include <QApplication>

namespace mv::panel {

using store::BookmarkItem;

// Parented to the view, so the controller goes away with it; while running, the timer scrolls one
// line every kScrollMs (60 ms).
TreeDragController::TreeDragController(CMultiTree& view, Parts parts) : QObject(&view), view_(view), parts_(parts) {
    scrollTimer_.setInterval(kScrollMs);
    connect(&scrollTimer_, &QTimer::timeout, this, &TreeDragController::scrollStep);
    // A new database in the middle of a drag ends it; nothing is dropped.
    connect(&parts_.document.tree(), &store::BookmarkTree::resetDone, this, [this] {
        if (dragging_) {
            end();
        }
    });
}

TreeDragController::~TreeDragController() {
    if (dragging_) {
        // begin pushed an override cursor that only end pops, so a drag still running at
        // destruction must pop it here to keep the application's cursor stack balanced.
        QApplication::restoreOverrideCursor();
    }
}

bool TreeDragController::begin(BookmarkItem* item, qint64 timestamp, const QPoint& globalPosition) {
    // The drag must come at least kDragDelayMs after the press: pressed at 1000 ms, leaving the
    // press point at 1050 ms gives 50 < 80 and no drag.
    if (dragging_ || item == nullptr || !dragMayStart(pressTime_, timestamp)) {
        return false;
    }
    // A release before any move over a row then finds no target handle.
    target_ = 0;
    // Dragging an unmarked item drags it alone: the old marks go, the caret moves onto it, and
    // listeners hear of the change.
    if (!item->isMarked()) {
        parts_.selection.selectNone();
        parts_.selection.moveCaret(item);
        Q_EMIT marksChanged();
    }
    const std::vector<BookmarkItem*> marked = parts_.selection.marked();
    if (marked.empty()) {
        return false;
    }
    const QPixmap picture = treeDragImage(marked, parts_.icons, view_.font());
    if (picture.isNull()) {
        return false;
    }
    dragged_ = item->handle();
    // Only a single-item drag shows the drop highlight in move.
    several_ = marked.size() > 1;
    dragging_ = true;
    hover_.reset();
    image_ = std::make_unique<DragImageWindow>(picture);
    image_->follow(globalPosition);
    image_->show();
    // The arrow of DropMode::None goes on top of the override stack; setMode later only replaces
    // that top entry.
    QApplication::setOverrideCursor(cursors_.cursor(DropMode::None));
    return true;
}

void TreeDragController::followEdges(const QPoint& position) {
    const int height = view_.viewport()->height();
    if (!scrollTimer_.isActive()) {
        // Above the viewport gives -1, at or below its height gives 1, inside gives 0; with a
        // height of 300, y = 310 gives 1. Once the timer runs the direction stays fixed until the
        // pointer comes back inside, which stops it.
        scrollDirection_ = position.y() < 0 ? -1 : position.y() >= height ? 1 : 0;
        if (scrollDirection_ != 0) {
            scrollTimer_.start();
        }
    } else if (position.y() >= 0 && position.y() < height) {
        scrollTimer_.stop();
        scrollDirection_ = 0;
    }
}

void TreeDragController::setMode(DropMode mode) {
    // Changing the cursor only on a new mode avoids a cursor switch on every pointer move.
    if (mode != mode_) {
        mode_ = mode;
        QApplication::changeOverrideCursor(cursors_.cursor(mode));
    }
}

void TreeDragController::move(const QPoint& position, const QPoint& globalPosition) {
    if (!dragging_) {
        return;
    }
    followEdges(position);
    image_->follow(globalPosition);
    // Points outside the viewport are not hit-tested, so scrolling past an edge keeps the last
    // target and mode.
    const TreeHit hit = view_.viewport()->rect().contains(position) ? view_.hitTest(position) : TreeHit{};
    if (hit.item == nullptr) {
        return; // target and mode stay as they were: a release here drops there
    }
    // Opening needs the setting on, a true answer from the hover counter, and a row with children.
    if (parts_.context.set().expandWhileDragging != 0 && hover_.moveOver(hit.item) && hit.item->childCount() > 0) {
        parts_.expansion.setExpanded(hit.item, true);
    }
    // A dragged item that can no longer be found by its handle gives NoDrop.
    const BookmarkItem* dragged = view_.itemFor(dragged_);
    setMode(dragged != nullptr ? dropModeFor(hit.item, hit.region, dragged) : DropMode::NoDrop);
    if (!several_ && parts_.delegate.dropHighlight() != hit.item) {
        parts_.delegate.setDropHighlight(hit.item);
        view_.viewport()->update();
    }
    // The target is kept even under NoDrop; planDrop applies the same refusals again.
    target_ = hit.item->handle();
}

void TreeDragController::scrollStep() {
    // One line per tick, up for -1 and down for 1.
    view_.scrollLines(scrollDirection_);
}

void TreeDragController::end() {
    scrollTimer_.stop();
    scrollDirection_ = 0;
    image_.reset();
    parts_.delegate.setDropHighlight(nullptr);
    QApplication::restoreOverrideCursor();
    mode_ = DropMode::None;
    dragged_ = 0;
    target_ = 0;
    dragging_ = false;
}

bool TreeDragController::drop() {
    if (!dragging_) {
        return false;
    }
    // Items and mode are read before end clears the handles and the mode.
    BookmarkItem* dragged = view_.itemFor(dragged_);
    BookmarkItem* target = view_.itemFor(target_);
    const DropMode mode = mode_;
    end();
    // The move, refocus and expansion repaint once, when updates come back on.
    view_.setUpdatesEnabled(false);
    const DropPlan plan = planDrop(dragged, target, mode, parts_.selection.marked());
    const bool moved = performDrop(parts_.document, parts_.selection, parts_.expansion, plan);
    // The limit is reported only when nothing moved and the plan had a parent that one of its
    // items may not go below.
    const bool tooDeep = !moved && plan.nestsTooDeep();
    if (plan.parent != nullptr) {
        view_.scrollPageLeft();
    }
    view_.setUpdatesEnabled(true);
    // Sent after every drop, moved or not, because performDrop may move focus and marks either
    // way.
    Q_EMIT marksChanged();
    if (tooDeep) {
        Q_EMIT nestingLimitReached();
    }
    return moved;
}

} // namespace mv::panel
