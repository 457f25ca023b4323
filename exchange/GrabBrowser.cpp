/*
 * Looks up a window's executable among the built-in browsers, and marks it Chromium-family when
 * that entry's Windows executable name is chrome.exe or opera.exe, in any case.
 */
#include "exchange/GrabBrowser.h"

#include "foundation/BrowserRegistry.h"

namespace mv::exchange {

std::optional<GrabBrowser> grabBrowserFor(const QString& executable) {
    const auto position = foundation::builtInPositionFor(executable);
    if (!position) {
        return std::nullopt;
    }
    // The Windows name decides the family on every platform.
    const QString& windowsName = foundation::builtInBrowsers()[static_cast<std::size_t>(*position)].windowsExecutable;
    const bool chromium = windowsName.compare(QLatin1String("chrome.exe"), Qt::CaseInsensitive) == 0 ||
                          windowsName.compare(QLatin1String("opera.exe"), Qt::CaseInsensitive) == 0;
    return GrabBrowser{*position, chromium};
}

} // namespace mv::exchange
