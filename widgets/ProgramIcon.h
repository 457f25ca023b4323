#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace mv::widgets {

// The program's picture: a bookmark ribbon with a white star, drawn rather than shipped so that it
// is sharp at every size. Its colour tells a state: blue at rest, green / amber / red after a grab.
QPixmap bookmarkRibbon(int size, QColor colour, qreal ratio = 1.0);

inline const QColor kRestingBlue{0x2F, 0x80, 0xED};

// The ribbon at the sizes a window manager and a tray ask for.
QIcon ribbonIcon(QColor colour = kRestingBlue);

} // namespace mv::widgets
