/*
 * Table test for placeOnScreens, which moves a window rectangle so it lies wholly on one of the
 * given screen rectangles. The window goes to the screen it overlaps most, or to the nearest
 * screen when it overlaps none, and is moved only as far as needed. A window taller than its
 * screen is cut to the screen's height, and with no screens known the window is left as it is.
 */
#include "foundation/WindowPlacement.h"

#include <gtest/gtest.h>

using mv::foundation::placeOnScreens;

namespace {

// Two side by side screens: the right one starts where the left ends at x 1920 and is only 1024
// high.
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1024);

TEST(WindowPlacement, EveryWindowEndsWhollyOnAScreenThatExistsNow) {
    struct Case {
        const char* name;
        QRect window;
        QList<QRect> screens;
        QRect placed;
    };
    // Worked cases: x 1800 plus width 253 ends at 2053, past 1920, so x becomes 1920 - 253 = 1667;
    // y 900 + 520 passes 1080, so y becomes 560; across both screens the window covers 120 px of
    // the left and 133 px of the right, so it moves to x 1920; on the right screen y becomes 1024
    // - 520 = 504.
    const Case cases[] = {
        {"on the screen stays", {100, 200, 253, 520}, {kLeft}, {100, 200, 253, 520}},
        {"at an edge stays", {0, 0, 253, 520}, {kLeft}, {0, 0, 253, 520}},
        {"title bar above the top comes down", {100, -30, 253, 520}, {kLeft}, {100, 0, 253, 520}},
        {"half past the right edge comes in", {1800, 100, 253, 520}, {kLeft}, {1667, 100, 253, 520}},
        {"below the bottom comes up", {100, 900, 253, 520}, {kLeft}, {100, 560, 253, 520}},
        {"taller than the screen is cut to it", {100, 100, 253, 2000}, {kLeft}, {100, 0, 253, 1080}},
        {"on the second screen stays", {2000, 100, 253, 520}, {kLeft, kRight}, {2000, 100, 253, 520}},
        {"across two screens goes to the one it overlaps most",
         {1800, 100, 253, 520},
         {kLeft, kRight},
         {1920, 100, 253, 520}},
        {"past the lower right screen's bottom", {2000, 900, 253, 520}, {kLeft, kRight}, {2000, 504, 253, 520}},
        {"the second screen unplugged", {2500, 300, 253, 520}, {kLeft}, {1667, 300, 253, 520}},
        {"nowhere near a screen goes to the nearest", {-5000, 300, 253, 520}, {kLeft, kRight}, {0, 300, 253, 520}},
        {"no screens known", {-5000, 300, 253, 520}, {}, {-5000, 300, 253, 520}},
    };
    for (const Case& c : cases) {
        // Names the failing row in the test output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeOnScreens(c.window, c.screens), c.placed);
    }
}

} // namespace
