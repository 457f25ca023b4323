#include "support/FakePlatform.h"

namespace mv::test {

platform::WindowProcess FakeDesktopWindows::processOf(platform::WindowId window) {
    const auto found = windows.find(window);
    return found == windows.end() ? platform::WindowProcess{} : found->second;
}

std::optional<platform::BrowserPage> FakePageReader::readPage(qint64 pid, const QString& windowTitle,
                                                              std::chrono::milliseconds budget) {
    reads.push_back({pid, windowTitle, budget});
    const auto found = pages.find(pid);
    return found == pages.end() ? std::nullopt : std::optional<platform::BrowserPage>(found->second);
}

void FakeRawKeys::press(std::uint32_t virtualKey, bool shift, bool control, bool alt) {
    Q_EMIT keyPressed(virtualKey, shift, control, alt);
}

} // namespace mv::test
