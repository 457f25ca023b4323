/*
 * Draws the program's icon in code: bookmarkRibbon paints a single pixmap, and ribbonIcon gathers
 * it at several sizes into one QIcon.
 */
#include "widgets/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace mv::widgets {

QPixmap bookmarkRibbon(int size, QColor colour, qreal ratio) {
    // The pixmap holds size × ratio device pixels, but painting uses logical units of size. For
    // example, size 16 at ratio 2 gives 32 × 32 pixels with coordinates 0 to 16.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath ribbon;
    // The ribbon spans 22% to 78% of the width, with a notch at the bottom whose point rises to
    // 72% of the height at the centre.
    ribbon.moveTo(0.22 * s, 0.06 * s);
    ribbon.lineTo(0.78 * s, 0.06 * s);
    ribbon.lineTo(0.78 * s, 0.94 * s);
    ribbon.lineTo(0.50 * s, 0.72 * s);
    ribbon.lineTo(0.22 * s, 0.94 * s);
    ribbon.closeSubpath();
    // A vertical gradient runs from the colour at the top to a darker shade (darker(150)) at the
    // bottom.
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, colour);
    fill.setColorAt(1, colour.darker(150));
    painter.fillPath(ribbon, fill);
    QPainterPath star;
    const QPointF centre(0.5 * s, 0.36 * s);
    // Ten corners, 36° apart starting straight up, alternate between an outer radius of 0.19 s and
    // an inner radius of 0.08 s, which makes a five-pointed star.
    for (int point = 0; point < 10; ++point) {
        const qreal radius = (point % 2 == 0 ? 0.19 : 0.08) * s;
        const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const QPointF corner = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (point == 0) {
            star.moveTo(corner);
        } else {
            star.lineTo(corner);
        }
    }
    star.closeSubpath();
    painter.fillPath(star, Qt::white);
    return pixmap;
}

QIcon ribbonIcon(QColor colour) {
    QIcon icon;
    // Each size is added at ratio 1, so the QIcon can pick the pixmap closest to the size asked
    // for.
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        icon.addPixmap(bookmarkRibbon(size, colour));
    }
    return icon;
}

} // namespace mv::widgets
