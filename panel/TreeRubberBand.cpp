/*
 * Drives a rectangle selection in the tree view. `begin` records the press point in content
 * coordinates and takes a snapshot of the shown rows. `move` opens the band once the pointer
 * counts as moved by `CMultiTree::hasMoved`, and from then on it scrolls and recomputes. The timer
 * keeps scrolling while the pointer is outside the viewport, and `finish` or `cancel` end the
 * band. Each recompute passes every shown row to RubberBandSelection with whether it meets the
 * band, then emits marksChanged.
 */
#include "panel/TreeRubberBand.h"

#include "panel/CMultiTree.h"
#include "panel/ShownItems.h"
#include "store/BookmarkTree.h"

#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>

namespace mv::panel {

using store::BookmarkItem;

// The band is a one-pixel dotted frame; the rows show through it. Dots of both the text and the
// base colour keep it visible over marked and unmarked rows alike.
class BandFrame : public QRubberBand {
public:
    explicit BandFrame(QWidget* parent) : QRubberBand(QRubberBand::Rectangle, parent) {}

protected:
    // The solid Base frame is drawn first and the dotted Text frame over it, so the gaps between
    // the dots show the base colour instead of the rows.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Shrinking by one pixel keeps the right and bottom lines of drawRect inside the widget.
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        painter.setPen(palette().color(QPalette::Base));
        painter.drawRect(frame);
        QPen dots(palette().color(QPalette::Text));
        dots.setStyle(Qt::DotLine);
        painter.setPen(dots);
        painter.drawRect(frame);
    }
    // The mask keeps only the outer one-pixel ring, so the rows inside the band stay visible; a
    // 10×6 band keeps just its border pixels.
    void resizeEvent(QResizeEvent*) override { setMask(QRegion(rect()).subtracted(rect().adjusted(1, 1, -1, -1))); }
};

TreeRubberBand::TreeRubberBand(CMultiTree& view, const store::BookmarkTree& tree, store::TreeViewState state)
    : QObject(&view), view_(view), tree_(tree), rules_(tree, state), frame_(new BandFrame(view.viewport())) {
    frame_->hide();
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TreeRubberBand::tick);
    // Rows that come or go while the band is drawn are compared from then on.
    const auto reread = [this] {
        // Outside an active band, shown_ stays empty and tree changes are ignored.
        if (active_) {
            shown_ = shownItems(tree_);
        }
    };
    connect(&tree, &store::BookmarkTree::itemsInserted, this, reread);
    connect(&tree, &store::BookmarkTree::itemsRemoved, this, reread);
    connect(&tree, &store::BookmarkTree::itemMoved, this, reread);
    connect(&tree, &store::BookmarkTree::resetDone, this, reread);
}

TreeRubberBand::~TreeRubberBand() = default;

bool TreeRubberBand::isShowing() const {
    return frame_->isVisible();
}

QPoint TreeRubberBand::contentOffset() const {
    // The horizontal offset is in pixels; the vertical one is rows times the uniform row height,
    // so a scroll value of 3 at 20 pixels gives 60.
    return {view_.horizontalScrollBar()->value(), view_.verticalScrollBar()->value() * view_.uniformRowHeight()};
}

void TreeRubberBand::begin(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    active_ = true;
    button_ = button;
    pointer_ = position;
    // Adding the offset pins the press point to the content, so the band's corner follows the rows
    // when the view scrolls.
    pressInContent_ = position + contentOffset();
    shown_ = shownItems(tree_);
    rules_.begin(modifiers);
    timer_.start();
}

void TreeRubberBand::move(const QPoint& position) {
    if (!active_) {
        return;
    }
    pointer_ = position;
    if (!rules_.isOpen()) {
        // Until the pointer counts as moved from the press, nothing is shown and no mark changes.
        if (!CMultiTree::hasMoved(pressInContent_, pointer_ + contentOffset())) {
            return;
        }
        rules_.open();
        frame_->show();
    }
    scrollTowardsPointer();
    update();
}

void TreeRubberBand::tick() {
    // The timer only acts while the band is open and the pointer is outside the viewport; inside,
    // `move` alone drives updates.
    if (!active_ || !rules_.isOpen() || view_.viewport()->rect().contains(pointer_)) {
        return;
    }
    scrollTowardsPointer();
    update();
}

void TreeRubberBand::scrollTowardsPointer() {
    const QRect area = view_.viewport()->rect();
    if (pointer_.y() < area.top()) {
        // One line or column is scrolled per call; with the 75 ms timer that is about 13 lines a
        // second while the pointer stays above or below.
        view_.scrollLines(-1);
    } else if (pointer_.y() > area.bottom()) {
        view_.scrollLines(1);
    }
    if (pointer_.x() < area.left()) {
        view_.scrollColumns(-1);
    } else if (pointer_.x() > area.right()) {
        view_.scrollColumns(1);
    }
}

void TreeRubberBand::update() {
    const QPoint offset = contentOffset();
    // The press point is converted back to viewport coordinates with the current offset: pressed
    // at y 100 with no scroll, then scrolled 2 rows of 20, it sits at y 60.
    const QRect band = QRect(pressInContent_ - offset, pointer_).normalized();
    // The band is clipped to the viewport grown by one pixel, so edges that lie beyond the
    // viewport fall just outside it and are not drawn.
    frame_->setGeometry(band.intersected(view_.viewport()->rect().adjusted(-1, -1, 1, 1)));
    const int rowHeight = view_.uniformRowHeight();
    const int firstRow = view_.verticalScrollBar()->value();
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        // Row 5 with first row 3 and row height 20 has its top at 40; rows above the view get
        // negative tops.
        const int top = (static_cast<int>(row) - firstRow) * rowHeight;
        // This cheap vertical test skips itemRect for rows the band cannot reach.
        const bool acrossRow = top <= band.bottom() && top + rowHeight - 1 >= band.top();
        const bool inside = acrossRow && view_.itemRect(shown_[row], static_cast<int>(row)).intersects(band);
        // Every shown row is reported on each update, not only the rows whose state changed.
        rules_.apply(shown_[row], inside);
    }
    Q_EMIT marksChanged();
}

void TreeRubberBand::end() {
    active_ = false;
    timer_.stop();
    frame_->hide();
    shown_.clear();
}

void TreeRubberBand::finish() {
    rules_.finish();
    end();
    Q_EMIT marksChanged();
}

void TreeRubberBand::cancel() {
    rules_.cancel();
    end();
    Q_EMIT marksChanged();
}

} // namespace mv::panel
