/*
 * Draws what the pointer shows during a drag. treeDragImage paints up to kMostRows rows of icon
 * and title on white and masks the white away; DragImageWindow shows that picture in a frameless,
 * focusless window that follow keeps beside the pointer. DropCursors builds one 32-pixel cursor
 * per drop mode at construction, each the same arrow with its own sign.
 */
#include "panel/TreeDragVisuals.h"

#include "panel/TreeDropRules.h"
#include "store/BookmarkTree.h"
#include "widgets/IconList.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mv::panel {

using store::BookmarkItem;

namespace {

// Row layout: icon at x 4, text from x 4 + 16 + 2 = 22.
constexpr int kIconSize = 16;
constexpr int kIconLeft = 4;
constexpr int kTextGap = 2;
// A drag of very many items shows the first ones; the picture is a reminder, not a list.
constexpr int kMostRows = 40;

// The signs below are drawn in this 32 by 32 square, to the lower right of the arrow.
constexpr int kCursorSize = 32;

void drawArrow(QPainter& painter) {
    // The arrow's tip is (0, 0), the hotspot makeCursor gives the cursor.
    static constexpr QPoint kArrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(kArrow, static_cast<int>(std::size(kArrow)));
}

// A line with a pointer to its left: the items go in front of the row.
void drawBefore(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 2));
    // A bar at y 25 from x 16 to 30, with a head pointing left to x 12.
    painter.drawLine(16, 25, 30, 25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    static constexpr QPoint kHead[] = {{12, 25}, {17, 21}, {17, 29}};
    painter.drawPolygon(kHead, static_cast<int>(std::size(kHead)));
}

// A box with an arrow going into it: the items become the row's last children.
void drawInto(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 230, 140));
    painter.drawRect(14, 21, 15, 9);
    painter.setPen(QPen(Qt::black, 2));
    // A shaft down from y 13 whose head ends at y 26, inside the box.
    painter.drawLine(21, 13, 21, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    static constexpr QPoint kHead[] = {{17, 20}, {25, 20}, {21, 26}};
    painter.drawPolygon(kHead, static_cast<int>(std::size(kHead)));
}

// A struck-out circle: the items cannot go here.
void drawNoDrop(QPainter& painter) {
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    painter.setBrush(Qt::white);
    // A circle of radius 7 around (22, 22) and a diagonal across it.
    painter.drawEllipse(QPoint(22, 22), 7, 7);
    painter.drawLine(17, 27, 27, 17);
}

QCursor makeCursor(void (*drawSign)(QPainter&)) {
    QPixmap picture(kCursorSize, kCursorSize);
    // Only the arrow and sign are opaque; everything else of the cursor is see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawArrow(painter);
    drawSign(painter);
    painter.end();
    return QCursor(picture, 0, 0);
}

} // namespace

QPixmap treeDragImage(const std::vector<BookmarkItem*>& items, const widgets::IconList& icons, const QFont& font) {
    // At most 40 rows: 100 items show the first 40. An empty list returns a null pixmap, which
    // begin takes as no drag.
    const int rows = std::min(static_cast<int>(items.size()), kMostRows);
    if (rows == 0) {
        return {};
    }
    const QFontMetrics metrics(font);
    // The taller of icon and font, plus 2: a font 13 pixels high gives rows of 18.
    const int rowHeight = std::max(kIconSize, metrics.height()) + 2;
    const int textLeft = kIconLeft + kIconSize + kTextGap;
    int width = 0;
    for (int row = 0; row < rows; ++row) {
        // The widest of the shown titles sets the picture's width.
        width = std::max(width, textLeft + metrics.horizontalAdvance(items[static_cast<std::size_t>(row)]->title()));
    }
    // RGB32 has no alpha; the see-through part comes from the mask made below.
    QImage image(width + 2, rows * rowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int row = 0; row < rows; ++row) {
        const BookmarkItem* item = items[static_cast<std::size_t>(row)];
        const int top = row * rowHeight;
        icons.icon(item->image())
            .paint(&painter, QRect(kIconLeft, top + (rowHeight - kIconSize) / 2, kIconSize, kIconSize));
        painter.drawText(QRect(textLeft, top, width - textLeft + 2, rowHeight), Qt::AlignVCenter | Qt::TextSingleLine,
                         item->title());
    }
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // White is the see-through colour.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(QColor(Qt::white).rgb(), Qt::MaskInColor)));
    return pixmap;
}

DropCursors::DropCursors()
    : before_(makeCursor(drawBefore)), into_(makeCursor(drawInto)), noDrop_(makeCursor(drawNoDrop)),
      arrow_(Qt::ArrowCursor) {}

const QCursor& DropCursors::cursor(DropMode mode) const {
    switch (mode) {
    case DropMode::InsertBefore:
        return before_;
    case DropMode::InsertInto:
        return into_;
    case DropMode::NoDrop:
        return noDrop_;
    case DropMode::None:
        break;
    }
    // None, and any value not listed, gets the standard arrow.
    return arrow_;
}

DragImageWindow::DragImageWindow(const QPixmap& image)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
      image_(image) {
    // Showing the window leaves the active window as it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(image_.size());
    // Copying the pixmap's mask cuts the see-through parts out of the window itself.
    if (!image_.mask().isNull()) {
        setMask(image_.mask());
    }
}

void DragImageWindow::follow(const QPoint& globalPointer) {
    // With the pointer at (100, 200) the window's corner goes to (115, 215).
    move(globalPointer + QPoint(kOffset, kOffset));
}

void DragImageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window was sized to the picture, so it is drawn whole at its origin.
    painter.drawPixmap(0, 0, image_);
}

} // namespace mv::panel
