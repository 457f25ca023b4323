#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace mv::platform {

struct BrowserPage {
    QString title;
    QString address;
};

// Reads which page a browser shows, through the desktop's accessibility interface.
class PageReader {
public:
    virtual ~PageReader() = default;

    // The page on display in the window titled `windowTitle` of process `pid`: the accessible
    // application of that process, its active window (else the one with that title), the document
    // that window embeds (the tab on display, never another tab), its name and address. None when
    // no document is found. The whole read takes at most about `budget`, even when the browser
    // hangs. Call it on the thread that runs the event loop.
    virtual std::optional<BrowserPage> readPage(qint64 pid, const QString& windowTitle,
                                                std::chrono::milliseconds budget) = 0;

    // AT-SPI 2; none when the accessibility bus cannot be reached.
    static std::unique_ptr<PageReader> atspi();
};

} // namespace mv::platform
