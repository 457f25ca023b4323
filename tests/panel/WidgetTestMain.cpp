// GoogleTest's main with the widget application made first, for test programs where a test may
// build widgets without asking for the application itself: run alone, such a test would
// otherwise abort instead of failing or passing.
#include "panel/PanelTestSupport.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    {
        // Whatever the application sets up at its start goes below a temporary home, as it does
        // when a test's fixture makes it.
        const mv::test::TestHome home;
        mv::test::ensureWidgets();
    }
    return RUN_ALL_TESTS();
}
