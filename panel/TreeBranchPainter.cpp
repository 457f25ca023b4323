/*
 * Draws one row's tree branches. The row's own vertical and horizontal dotted lines, and the
 * pass-through lines of ancestors that have later siblings, are collected into one point array.
 * They are painted in a single drawPoints call in the Mid colour. An item with children then gets
 * its expand button drawn over the junction. The painter's state is saved and restored around
 * this.
 */
#include "panel/TreeBranchPainter.h"

#include "panel/ShownItems.h"
#include "store/BookmarkTree.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QVarLengthArray>

namespace mv::panel {

using store::BookmarkItem;

namespace {

constexpr int kButtonSize = 9;

bool hasNextSibling(const BookmarkItem& item) {
    return item.row() + 1 < item.parent()->childCount();
}

// Every other pixel, in a pattern fixed to the viewport so that the rows' lines join up.
void dottedLine(QVarLengthArray<QPoint, 256>& points, QPoint from, QPoint to) {
    const bool vertical = from.x() == to.x();
    const int first = vertical ? from.y() : from.x();
    const int last = vertical ? to.y() : to.x();
    for (int at = first; at <= last; ++at) {
        const QPoint point = vertical ? QPoint(from.x(), at) : QPoint(at, from.y());
        // Keeping only points whose x plus y is even ties the dots to one checkerboard, so the
        // lines of neighbouring rows meet. For example, (4,4) is drawn and (3,4) is skipped.
        if (((point.x() + point.y()) & 1) == 0) {
            points.append(point);
        }
    }
}

void expandButton(QPainter& painter, QPoint centre, bool expanded, const QPalette& palette) {
    // With a size of 9, the box starts 4 pixels before the centre, so the centre falls on its
    // middle pixel. The outline is drawn one pixel smaller because an outlined rect reaches one
    // pixel past its width and height.
    const QRect box(centre.x() - kButtonSize / 2, centre.y() - kButtonSize / 2, kButtonSize, kButtonSize);
    painter.setPen(palette.color(QPalette::Mid));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(palette.color(QPalette::Text));
    painter.drawLine(box.left() + 2, centre.y(), box.right() - 2, centre.y());
    // The vertical bar turns the minus into a plus for a folder whose children are hidden.
    if (!expanded) {
        painter.drawLine(centre.x(), box.top() + 2, centre.x(), box.bottom() - 2);
    }
}

} // namespace

void paintTreeBranches(QPainter& painter, const QRect& area, const BookmarkItem& item, int indentation,
                       const QPalette& palette) {
    const int depth = item.depth();
    const int middleY = area.top() + area.height() / 2;
    // Level n's line runs down the middle of the nth indentation column; for example, indentation
    // 16 puts level 2 at left + 40.
    const auto columnCentre = [&](int level) { return area.left() + level * indentation + indentation / 2; };

    QVarLengthArray<QPoint, 256> points;
    const int x = columnCentre(depth);
    // Only the very first top-level item has no line coming down from above.
    const bool firstOfTree = item.parent()->isRoot() && item.row() == 0;
    if (!firstOfTree) {
        dottedLine(points, {x, area.top()}, {x, middleY});
    }
    if (hasNextSibling(item)) {
        dottedLine(points, {x, middleY}, {x, area.bottom()});
    }
    // The horizontal stub reaches the last pixel before the item's own content column.
    dottedLine(points, {x, middleY}, {area.left() + (depth + 1) * indentation - 1, middleY});
    // Ancestors with later siblings carry their line past this row.
    const BookmarkItem* up = item.parent();
    for (int level = depth - 1; level >= 0 && up != nullptr && !up->isRoot(); --level, up = up->parent()) {
        if (hasNextSibling(*up)) {
            dottedLine(points, {columnCentre(level), area.top()}, {columnCentre(level), area.bottom()});
        }
    }

    painter.save();
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawPoints(points.data(), static_cast<int>(points.size()));
    if (item.childCount() > 0) {
        expandButton(painter, {x, middleY}, showsChildren(&item), palette);
    }
    painter.restore();
}

} // namespace mv::panel
