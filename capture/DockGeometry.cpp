/*
 * Does the pure arithmetic of edge docking. It finds the edge a frame touches, the positions a
 * slide starts and ends at, and the strip left on screen, and it advances a slide by one tick
 * towards its end. Every function takes the frame and screen size as values and keeps no state.
 */
#include "capture/DockGeometry.h"

#include <algorithm>

namespace mv::capture {
namespace {

// Unlike QRect::right(), which is x + width - 1, this is the first pixel past the frame.
int right(const QRect& frame) {
    return frame.x() + frame.width();
}

int bottom(const QRect& frame) {
    return frame.y() + frame.height();
}

// From 100 towards 500 the ticks give 260, 420, then 500; from 500 towards 100 they give 340, 180,
// then 100. When from equals to, the result is to.
int towards(int from, int to) {
    return from < to ? std::min(from + DockGeometry::kStep, to) : std::max(from - DockGeometry::kStep, to);
}

} // namespace

DockSide DockGeometry::sideOf(const QRect& frame, const QSize& screen) {
    // Too wide or too tall in either direction gives None.
    if (frame.width() > screen.width() || frame.height() > screen.height()) {
        return DockSide::None;
    }
    // The first match wins: a frame at x 0 and y 0 is Left, not Top.
    if (frame.x() <= kEdgeSlack) {
        return DockSide::Left;
    }
    // Example: on a 1920-wide screen, a frame at x 1500 with width 420 ends at 1920 ≥ 1918, so it
    // is Right.
    if (right(frame) >= screen.width() - kEdgeSlack) {
        return DockSide::Right;
    }
    if (frame.y() <= kEdgeSlack) {
        return DockSide::Top;
    }
    // Flush with the bottom, or with its top within 200 px of it. On a screen 1080 high, a frame
    // at y 900 qualifies, since 900 ≥ 880.
    if (bottom(frame) == screen.height() || frame.y() >= screen.height() - kBottomZone) {
        return DockSide::Bottom;
    }
    return DockSide::None;
}

bool DockGeometry::isOffScreen(const QRect& frame, const QSize& screen) {
    return !frame.intersects(QRect(QPoint(0, 0), screen));
}

QPoint DockGeometry::hiddenPosition(const QRect& frame, DockSide side, const QSize& screen) {
    switch (side) {
    case DockSide::Left:
        // For a 400-wide frame x is 2 - 400 = -398, so columns 0 and 1 stay on screen.
        return {kVisibleStrip - frame.width(), frame.y()};
    case DockSide::Top:
        return {frame.x(), kVisibleStrip - frame.height()};
    case DockSide::Right:
        return {screen.width() - kVisibleStrip, frame.y()};
    case DockSide::Bottom:
        return {frame.x(), screen.height() - kVisibleStrip};
    case DockSide::None:
        break;
    }
    // With no side the frame stays where it is; shownPosition does the same.
    return frame.topLeft();
}

QPoint DockGeometry::shownPosition(const QRect& frame, DockSide side, const QSize& screen) {
    switch (side) {
    case DockSide::Left:
        return {0, frame.y()};
    case DockSide::Top:
        return {frame.x(), 0};
    case DockSide::Right:
        return {screen.width() - frame.width(), frame.y()};
    case DockSide::Bottom:
        return {frame.x(), screen.height() - frame.height()};
    case DockSide::None:
        break;
    }
    return frame.topLeft();
}

QPoint DockGeometry::step(const QPoint& from, const QPoint& to) {
    return {towards(from.x(), to.x()), towards(from.y(), to.y())};
}

QRect DockGeometry::visibleStrip(const QRect& frame, DockSide side, const QSize& screen) {
    switch (side) {
    case DockSide::Left:
        return {0, frame.top(), kVisibleStrip, frame.height()};
    case DockSide::Top:
        return {frame.left(), 0, frame.width(), kVisibleStrip};
    case DockSide::Right:
        return {screen.width() - kVisibleStrip, frame.top(), kVisibleStrip, frame.height()};
    case DockSide::Bottom:
        return {frame.left(), screen.height() - kVisibleStrip, frame.width(), kVisibleStrip};
    case DockSide::None:
        break;
    }
    // No side gives an empty rectangle.
    return {};
}

} // namespace mv::capture
