#pragma once

#include <QString>

#include <optional>

namespace mv::exchange {

// What a grab needs to know of the program behind a window.
struct GrabBrowser {
    int position = 0; // the built-in browser's place in foundation::builtInBrowsers()
    // Chromium and the browsers built on it show their pages to accessibility tools only when
    // renderer accessibility is switched on.
    bool chromiumFamily = false;
};

// The built-in browser a window's program is, known by its executable's name (Firefox, Firefox
// ESR, Chromium, Google Chrome, Opera, ...); none when the program is no browser.
std::optional<GrabBrowser> grabBrowserFor(const QString& executable);

} // namespace mv::exchange
