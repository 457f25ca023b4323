/*
 * A QListView over a LinkListModel that replaces Qt's own selection, drag and menu handling. A
 * mouse press records the source row in drag_. Moves then set the target row, or run a
 * timer-driven auto scroll while the pointer is above or below the viewport. Release drops the row
 * through droppedRow and the model's moveRowTo. A row limit hides rows past the option's count but
 * keeps them in the model, and every model change reapplies it. Commands such as delete and move
 * go to the model and then reselect a shown row.
 */
#include "panel/CDragAndDropListBox.h"

#include "foundation/AppContext.h"
#include "panel/LinkListModel.h"
#include "panel/LinkRowDelegate.h"
#include "panel/TooltipTexts.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace mv::panel {
namespace {

// Height in pixels of the insertion line painted between rows during a drag.
constexpr int kMarkThickness = 2;

} // namespace

CDragAndDropListBox::CDragAndDropListBox(LinkListModel& model, const foundation::AppContext& context, QWidget* parent)
    : QListView(parent), model_(model), context_(context) {
    setModel(&model_);
    // The delegate is parented to the view, so it is deleted with it.
    setItemDelegate(new LinkRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform sizes let the view take every row's height from one row, which changeEvent relies on
    // after a font change.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are moved by our own drag, which knows the list's rules; Qt's would copy them.
    setDragEnabled(false);
    connect(&scrollTimer_, &QTimer::timeout, this, &CDragAndDropListBox::autoScrollStep);
    // Any change in the model's rows can change which rows fall past the limit, so each reapplies
    // it.
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &CDragAndDropListBox::applyRowLimit);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &CDragAndDropListBox::applyRowLimit);
    connect(&model_, &QAbstractItemModel::rowsMoved, this, &CDragAndDropListBox::applyRowLimit);
    connect(&model_, &QAbstractItemModel::modelReset, this, &CDragAndDropListBox::applyRowLimit);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, &CDragAndDropListBox::applyRowLimit);
}

void CDragAndDropListBox::setRowLimit(int limit) {
    // A negative limit becomes 0 and hides every row; the unlimited value -1 exists only as the
    // initial state.
    rowLimit_ = std::max(0, limit);
    applyRowLimit();
}

int CDragAndDropListBox::shownRowCount() const {
    // Example: 12 model rows with a limit of 10 show 10; 4 rows with a limit of 10 show 4.
    return rowLimit_ < 0 ? model_.rowCount() : std::min(model_.rowCount(), rowLimit_);
}

void CDragAndDropListBox::applyRowLimit() {
    const int shown = shownRowCount();
    // The loop covers every model row, not just the shown ones, so rows hidden earlier reappear
    // when the limit grows.
    for (int row = 0; row < model_.rowCount(); ++row) {
        setRowHidden(row, row >= shown);
    }
}

bool CDragAndDropListBox::isHotMode() const {
    return model_.canEdit();
}

int CDragAndDropListBox::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection the first selected row is the only one; -1 means nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CDragAndDropListBox::selectRow(int row) {
    // A row past the limit is hidden and cannot be selected; any row outside the shown range
    // clears the selection.
    if (row >= 0 && row < shownRowCount()) {
        setCurrentIndex(model_.index(row));
    } else {
        clearSelection();
    }
}

int CDragAndDropListBox::rowHeight() const {
    return linkRowHeight(fontMetrics());
}

int CDragAndDropListBox::rowAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    return index.isValid() ? index.row() : -1;
}

void CDragAndDropListBox::visitSelected() {
    model_.visitRow(selectedRow());
}

bool CDragAndDropListBox::editSelected() {
    // The model is not asked to edit anything outside the hot list.
    return isHotMode() && model_.editRow(selectedRow());
}

bool CDragAndDropListBox::deleteSelected() {
    const int row = selectedRow();
    if (!model_.deleteRow(row)) {
        return false;
    }
    // The selection stays at the same place, or moves up when the last row went.
    selectRow(std::min(row, shownRowCount() - 1));
    Q_EMIT rowDeleted();
    return true;
}

bool CDragAndDropListBox::moveSelected(int step) {
    const int row = selectedRow();
    const int to = row + step;
    // The destination must lie within the shown rows, so a step never moves a row into or out of
    // the hidden part.
    if (row < 0 || to < 0 || to >= shownRowCount() || !model_.moveRowTo(row, to)) {
        return false;
    }
    selectRow(to);
    return true;
}

void CDragAndDropListBox::editRow(int row) {
    selectRow(row);
    // editSelected checks hot mode itself, so on the last-visited list this only selects the row.
    editSelected();
}

void CDragAndDropListBox::fillContextMenu(QMenu& menu) {
    menu.addAction(context_.text(foundation::Text::ListMenuVisit), this, &CDragAndDropListBox::visitSelected);
    if (isHotMode()) {
        menu.addAction(context_.text(foundation::Text::ListMenuEdit), this, &CDragAndDropListBox::editSelected);
    }
}

void CDragAndDropListBox::showContextMenu(const QPoint& globalPosition) {
    QMenu menu(this);
    fillContextMenu(menu);
    menu.exec(globalPosition);
}

QString CDragAndDropListBox::toolTipAt(const QPoint& viewportPosition) const {
    const QModelIndex index = indexAt(viewportPosition);
    if (index.isValid()) {
        return index.data(Qt::ToolTipRole).toString();
    }
    const int count = shownRowCount();
    // Empty space means the area below the last shown row, or the whole view when no row is shown.
    const bool belowRows = count == 0 || viewportPosition.y() > visualRect(model_.index(count - 1)).bottom();
    // Below the rows the hint tells how to visit and edit.
    return belowRows ? treeTooltip(nullptr, tooltipTexts(context_.texts()), false) : QString();
}

void CDragAndDropListBox::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter visits; Control+Enter edits, and only in the hot list.
        if (!control) {
            visitSelected();
        } else if (isHotMode()) {
            editSelected();
        }
        return;
    case Qt::Key_Space:
        visitSelected();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Control+Up/Down reorders; plain arrows fall through to QListView and move the selection.
        if (control) {
            moveSelected(event->key() == Qt::Key_Up ? -1 : +1);
            return;
        }
        break;
    case Qt::Key_Delete:
        deleteSelected();
        return;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void CDragAndDropListBox::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // A new left press forgets any earlier drag and records the pressed row as the drag's
        // source.
        drag_ = {};
        drag_.source = row;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        // The right button too: its menu acts on the row the user pointed at.
        if (row >= 0) {
            selectRow(row);
        }
        setFocus(Qt::MouseFocusReason);
        // The press is not passed to QListView, so Qt's own selection handling and drag start
        // never run.
        return;
    }
    QListView::mousePressEvent(event);
}

void CDragAndDropListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        QListView::mouseMoveEvent(event);
        return;
    }
    if (drag_.source == ListDrag::kNone) {
        return;
    }
    // Any movement with the left button held counts as dragging; there is no distance threshold.
    drag_.dragging = true;
    followPointer(event->position().toPoint());
}

void CDragAndDropListBox::followPointer(const QPoint& position) {
    const QRect area = viewport()->rect();
    // Above or below the viewport the list scrolls toward the pointer; autoScrollInterval gets the
    // distance outside the viewport and the row height, so the period depends on how far out the
    // pointer is.
    if (position.y() < area.top()) {
        runAutoScroll(-1, autoScrollInterval(area.top() - position.y(), rowHeight()));
        return;
    }
    if (position.y() > area.bottom()) {
        runAutoScroll(+1, autoScrollInterval(position.y() - area.bottom(), rowHeight()));
        return;
    }
    stopAutoScroll();
    if (!area.contains(position)) {
        return; // beside the list: the target stays
    }
    const int row = rowAt(position);
    // Empty space below the last row targets shownRowCount(), the position after the last row.
    setTarget(row >= 0 ? row : shownRowCount());
}

void CDragAndDropListBox::runAutoScroll(int step, int interval) {
    // Restarting on every pointer move would never let a step happen while the pointer moves.
    if (scrollTimer_.isActive() && scrollTimer_.interval() == interval && scrollStep_ == step) {
        return;
    }
    scrollStep_ = step;
    scrollTimer_.start(interval);
    // One step runs at once, so the target moves as soon as the pointer leaves the list instead of
    // after the first period.
    autoScrollStep();
}

void CDragAndDropListBox::stopAutoScroll() {
    scrollTimer_.stop();
    scrollStep_ = 0;
}

void CDragAndDropListBox::autoScrollStep() {
    setTarget(steppedTarget(drag_, scrollStep_, shownRowCount()));
    // With per-item scrolling a step of ±1 scrolls by one row, keeping the view in step with the
    // target moved by steppedTarget.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + scrollStep_);
}

void CDragAndDropListBox::setTarget(int target) {
    if (drag_.target != target) {
        drag_.target = target;
        // Repaints only when the target changes, because the insertion mark depends on it.
        viewport()->update();
    }
}

void CDragAndDropListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The right button's menu opens on release; the press has already selected the row under
        // the pointer.
        showContextMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    if (drag_.dragging) {
        stopAutoScroll();
        // A drop outside the list puts nothing anywhere.
        if (viewport()->rect().contains(event->position().toPoint())) {
            drop();
        }
    }
    // Clearing drag_ also clears the target, and the repaint removes the insertion mark.
    drag_ = {};
    viewport()->update();
}

void CDragAndDropListBox::drop() {
    if (drag_.target == ListDrag::kNone) {
        return;
    }
    // droppedRow turns the insertion position into the row the moved item ends at; a drop on its
    // own place skips the model but still selects the row.
    const int row = droppedRow(drag_.source, drag_.target, shownRowCount());
    // A refused move leaves the selection as it was.
    if (row != drag_.source && !model_.moveRowTo(drag_.source, row)) {
        return;
    }
    selectRow(row);
}

void CDragAndDropListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row < 0) {
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->button() == Qt::LeftButton) {
        // Left double-click visits; with Control in the hot list it edits instead. A right
        // double-click edits, in the hot list only.
        if (control && isHotMode()) {
            editRow(row);
        } else {
            selectRow(row);
            visitSelected();
        }
    } else if (event->button() == Qt::RightButton && isHotMode()) {
        editRow(row);
    }
}

void CDragAndDropListBox::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's menu opens on the right button's release; this is the keyboard's.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    const int row = selectedRow();
    const QRect rect = row >= 0 ? visualRect(model_.index(row)) : QRect();
    // The keyboard's menu opens at the centre of the selected row, or at the viewport's top-left
    // corner when nothing is selected, since an invalid rect gives QPoint().
    showContextMenu(viewport()->mapToGlobal(rect.isValid() ? rect.center() : QPoint()));
}

QRect CDragAndDropListBox::insertionMark() const {
    const int count = shownRowCount();
    if (!drag_.marksTarget() || count == 0) {
        return {};
    }
    const int width = viewport()->width();
    if (drag_.target >= count) {
        const QRect last = visualRect(model_.index(count - 1));
        // A target past the last row puts the mark on the last row's bottom pixels, e.g. a bottom
        // edge at y 99 gives a mark over y 98 and 99.
        return {0, last.bottom() - kMarkThickness + 1, width, kMarkThickness};
    }
    // Any other target draws the mark at the top edge of the target row, between it and the row
    // above.
    return {0, visualRect(model_.index(drag_.target)).top(), width, kMarkThickness};
}

void CDragAndDropListBox::paintEvent(QPaintEvent* event) {
    // The mark is painted after the rows, so it lies on top of them.
    QListView::paintEvent(event);
    if (const QRect mark = insertionMark(); mark.isValid()) {
        QPainter painter(viewport());
        painter.fillRect(mark, palette().color(QPalette::Text));
    }
}

void CDragAndDropListBox::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    // Every row takes the new font's height.
    if (event->type() == QEvent::FontChange) {
        scheduleDelayedItemsLayout();
    }
}

bool CDragAndDropListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QListView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(help->globalPos(), text, viewport());
    }
    // Every tooltip event is reported as handled, so QListView's own tooltip handling never runs;
    // hiding also removes a tooltip left over from an earlier row.
    return true;
}

} // namespace mv::panel
