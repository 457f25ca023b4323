/*
 * A parameterised test that checks grabBrowserFor maps an executable path to one of the built-in
 * browsers and reports whether it belongs to the Chromium family. The expected browser is compared
 * through its short name in the builtInBrowsers table, using the position the lookup returns.
 * Paths that only contain a browser name, a bare name and an empty string must all give no
 * browser.
 */
#include "exchange/GrabBrowser.h"

#include "foundation/BrowserRegistry.h"

#include <gtest/gtest.h>

using mv::exchange::grabBrowserFor;

namespace {

struct BrowserCase {
    const char* executable;
    const char* shortName; // of the built-in browser; nullptr when no browser
    bool chromiumFamily;
};

// Makes gtest print a failing case by its executable path instead of the struct's raw bytes.
void PrintTo(const BrowserCase& value, std::ostream* out) {
    *out << value.executable;
}

class GrabBrowser : public testing::TestWithParam<BrowserCase> {};

TEST_P(GrabBrowser, KnowsTheBrowserByItsExecutable) {
    const BrowserCase& c = GetParam();
    const auto browser = grabBrowserFor(QString::fromUtf8(c.executable));
    // A null short name means the lookup must find nothing.
    if (c.shortName == nullptr) {
        EXPECT_FALSE(browser.has_value());
        return;
    }
    ASSERT_TRUE(browser.has_value());
    // position indexes builtInBrowsers, so this checks that the found entry is the expected
    // browser.
    EXPECT_EQ(mv::foundation::builtInBrowsers()[static_cast<std::size_t>(browser->position)].shortName,
              QString::fromUtf8(c.shortName));
    EXPECT_EQ(browser->chromiumFamily, c.chromiumFamily);
}

// The executables as /proc names them for the packages people install.
INSTANTIATE_TEST_SUITE_P(Executables, GrabBrowser,
                         testing::Values(BrowserCase{"/usr/lib/firefox-esr/firefox-esr", "Firefox", false},
                                         BrowserCase{"/usr/lib/firefox/firefox", "Firefox", false},
                                         BrowserCase{"/opt/firefox/firefox-bin", "Firefox", false},
                                         BrowserCase{"/usr/lib/chromium/chromium", "Chrome", true},
                                         BrowserCase{"/usr/lib/chromium-browser/chromium-browser", "Chrome", true},
                                         BrowserCase{"/opt/google/chrome/chrome", "Chrome", true},
                                         BrowserCase{"/usr/lib/x86_64-linux-gnu/opera/opera", "Opera", true},
                                         BrowserCase{"/usr/bin/xterm", nullptr, false},
                                         BrowserCase{"/usr/bin/firefox-wrapper", nullptr, false},
                                         BrowserCase{"firefox", nullptr, false}, BrowserCase{"", nullptr, false}));

} // namespace
