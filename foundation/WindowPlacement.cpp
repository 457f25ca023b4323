/*
 * Fits a stored window rectangle onto the screens there are now. chooseScreen picks the target
 * screen. placeOnScreens then shrinks the window to that screen's size and clamps its origin
 * inside it. The area and distance helpers work in 64 bits so that large rectangles cannot
 * overflow int.
 */
#include "foundation/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mv::foundation {
namespace {

std::int64_t overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
}

std::int64_t squaredDistance(const QPoint& a, const QPoint& b) {
    const std::int64_t dx = a.x() - b.x();
    const std::int64_t dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// The screen list must not be empty, since front() is read; placeOnScreens checks this first.
// Starting at -1 means the first screen is always taken. A later screen replaces it only if it
// covers more of the window, or if both cover none and it lies nearer, so a tie in positive
// overlap keeps the earlier screen.
const QRect& chooseScreen(const QRect& window, const QList<QRect>& screens) {
    const QRect* best = &screens.front();
    std::int64_t bestOverlap = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QRect& screen : screens) {
        const std::int64_t shared = overlap(window, screen);
        const std::int64_t distance = squaredDistance(window.center(), screen.center());
        if (shared > bestOverlap || (shared == bestOverlap && shared == 0 && distance < bestDistance)) {
            best = &screen;
            bestOverlap = shared;
            bestDistance = distance;
        }
    }
    return *best;
}

// The start of a span of `length` moved as little as it takes into [low, low + room).
int within(int start, int length, int low, int room) {
    // The clamp bounds stay ordered only when length <= room, which the caller ensures. For
    // example, start 1900, length 800, low 0 and room 1920 give 1120.
    return std::clamp(start, low, low + room - length);
}

} // namespace

QRect placeOnScreens(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return window;
    }
    const QRect& screen = chooseScreen(window, screens);
    // Shrinking before clamping keeps the window no larger than the screen and keeps within's
    // bounds ordered.
    const int width = std::min(window.width(), screen.width());
    const int height = std::min(window.height(), screen.height());
    return {within(window.x(), width, screen.x(), screen.width()),
            within(window.y(), height, screen.y(), screen.height()), width, height};
}

} // namespace mv::foundation
