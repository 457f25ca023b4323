#pragma once

#include "platform/DesktopWindows.h"
#include "platform/PageReader.h"
#include "platform/RawKeys.h"

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace mv::test {

// A desktop whose windows the test sets up.
class FakeDesktopWindows final : public platform::DesktopWindows {
public:
    platform::WindowId active = 0;
    std::map<platform::WindowId, platform::WindowProcess> windows;

    platform::WindowId activeWindow() override { return active; }
    // An unknown window has no process, as a window that closed meanwhile.
    platform::WindowProcess processOf(platform::WindowId window) override;
};

// Browsers whose pages the test sets up, by process; it notes every read.
class FakePageReader final : public platform::PageReader {
public:
    struct Read {
        qint64 pid;
        QString windowTitle;
        std::chrono::milliseconds budget;
        bool onInterfaceThread;
    };

    std::map<qint64, platform::BrowserPage> pages;
    // How many reads of a process find a document that is not yet its page, before the page shows.
    std::map<qint64, int> readsBeforeReady;
    std::vector<Read> reads;

    // The process's page once shown (untitled when it has no title), else a document not ready; no
    // document when it has no page.
    platform::PageRead readPage(qint64 pid, const QString& windowTitle, std::chrono::milliseconds budget) override;
};

// Key presses the test makes.
class FakeRawKeys final : public platform::RawKeys {
public:
    void press(std::uint32_t virtualKey, bool shift = false, bool control = false, bool alt = false);
};

} // namespace mv::test
