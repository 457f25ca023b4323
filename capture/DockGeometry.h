#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mv::capture {

enum class DockSide { None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4 };

// Where a panel left at a screen edge slides to, and how. Rectangles are window frames in screen
// coordinates; "right" and "bottom" are the first pixel past the frame.
struct DockGeometry {
    static constexpr int kStep = 160;       // pixels per tick of a slide
    static constexpr int kVisibleStrip = 2; // what stays on screen of a docked panel
    static constexpr int kEdgeSlack = 2;
    static constexpr int kBottomZone = 200;

    // The edge a frame lies against (left, right, top, bottom in that order), or none: a frame
    // larger than the screen never docks.
    static DockSide sideOf(const QRect& frame, const QSize& screen);
    // Entirely off the screen: it is centred instead of docked.
    static bool isOffScreen(const QRect& frame, const QSize& screen);
    // Where a slide out ends (a strip left on screen) and where a slide in ends (flush with the edge).
    static QPoint hiddenPosition(const QRect& frame, DockSide side, const QSize& screen);
    static QPoint shownPosition(const QRect& frame, DockSide side, const QSize& screen);
    // The part of a docked frame that stays on screen, in screen coordinates.
    static QRect visibleStrip(const QRect& frame, DockSide side, const QSize& screen);
    // One tick from `from` towards `to`: at most kStep pixels, the last one lands on `to`.
    static QPoint step(const QPoint& from, const QPoint& to);
};

} // namespace mv::capture
