/*
 * Tests the page reader in two ways. The first test checks the factory for the accessibility
 * reader when no bus can be reached. The second checks the documentState rule, which compares an
 * accessible document's facts with the title of the window that shows it. The first test points
 * the display and bus variables at a socket that does not exist. The second walks a table of rows
 * and labels each failure with the row's description.
 */
#include "platform/PageReader.h"

#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

TEST(PageReader, NoAccessibilityBusMeansNoReader) {
    const mv::test::TestHome home;
    // The socket path lies inside the temporary home and is never created, so any connection to
    // either bus fails instead of reaching a running session bus.
    const QByteArray nowhere = "unix:path=" + home.path(QStringLiteral("no-such-bus")).toLocal8Bit();
    // DISPLAY and WAYLAND_DISPLAY are emptied as well, so the factory has no display it could
    // reach in place of the missing buses.
    const mv::test::ScopedEnvironment environment({{"DISPLAY", QByteArray()},
                                                   {"WAYLAND_DISPLAY", QByteArray()},
                                                   {"AT_SPI_BUS_ADDRESS", nowhere},
                                                   {"DBUS_SESSION_BUS_ADDRESS", nowhere}});
    EXPECT_EQ(mv::platform::PageReader::atspi(), nullptr);
    // A second call checks that a failed attempt leaves no state behind that would change or crash
    // the next call.
    EXPECT_EQ(mv::platform::PageReader::atspi(), nullptr) << "a second try fails the same, without a crash";
}

} // namespace

namespace {

using mv::platform::DocumentState;

// One row gives the document's accessible name, its address and child count, the title of the
// window that shows it, and the state expected; `what` only labels failures.
struct ReadinessCase {
    const char* what;
    const char* name;
    const char* address;
    int childCount;
    const char* windowTitle;
    DocumentState state;
};

// From the rows: a name that matches the window title up to the browser's suffix gives OnDisplay,
// even with runs of spaces collapsed and with no children yet; an empty name with a real address
// gives Untitled; no address, about:blank, another page's name or an empty window title gives
// NotThePage.
TEST(PageReader, ADocumentIsThePageOnDisplayOnlyOnceItsTitleAndAddressAreThere) {
    const ReadinessCase cases[] = {
        {"the page, Chromium", "News", "http://127.0.0.1/news", 3, "News - Chromium", DocumentState::OnDisplay},
        {"the page, Firefox", "News", "http://127.0.0.1/news", 3, "News — Mozilla Firefox", DocumentState::OnDisplay},
        {"a page whose body is still on its way", "News", "http://127.0.0.1/news", 0, "News - Chromium",
         DocumentState::OnDisplay},
        {"spacing the window's title leaves out", " News  today", "http://127.0.0.1/news", 2, "News today - Chromium",
         DocumentState::OnDisplay},
        {"a page without a title, or one named a moment later", "", "http://127.0.0.1/plain", 1,
         "127.0.0.1/plain - Chromium", DocumentState::Untitled},
        {"the empty stand-in a window embeds before the page", "", "", 0, "News - Chromium", DocumentState::NotThePage},
        {"a stand-in that has an address", "", "about:blank", 0, "News - Chromium", DocumentState::NotThePage},
        {"a named document without an address", "News", "", 4, "News - Chromium", DocumentState::NotThePage},
        {"the page before, while the window shows the next one's title", "Old page", "http://127.0.0.1/old", 5,
         "News - Chromium", DocumentState::NotThePage},
        {"a window without a title", "News", "http://127.0.0.1/news", 3, "", DocumentState::NotThePage},
    };
    for (const ReadinessCase& c : cases) {
        const mv::platform::DocumentFacts document{QString::fromUtf8(c.name), QString::fromUtf8(c.address),
                                                   c.childCount};
        // Every row runs inside this one test, so the row's `what` is streamed to say which row
        // failed.
        EXPECT_EQ(mv::platform::documentState(document, QString::fromUtf8(c.windowTitle)), c.state) << c.what;
    }
}

} // namespace
