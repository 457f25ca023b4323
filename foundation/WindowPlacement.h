#pragma once

#include <QList>
#include <QRect>

namespace mv::foundation {

// Where a window goes so that all of it, title bar included, lies on one of the screens there are
// now: on the screen it overlaps most (or, overlapping none, the one nearest to it), moved as
// little as it takes, and no larger than that screen. A monitor unplugged since the place was
// stored leaves no window out of reach. No screens: the window stays where it is.
QRect placeOnScreens(const QRect& window, const QList<QRect>& screens);

} // namespace mv::foundation
