/*
 * Test doubles for the platform layer. Windows and pages come from maps the test fills in, each
 * page read is logged along with whether it ran on the application object's thread, and key
 * presses are emitted as signals.
 */
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QThread>

namespace mv::test {

platform::WindowProcess FakeDesktopWindows::processOf(platform::WindowId window) {
    const auto found = windows.find(window);
    return found == windows.end() ? platform::WindowProcess{} : found->second;
}

platform::PageRead FakePageReader::readPage(qint64 pid, const QString& windowTitle, std::chrono::milliseconds budget) {
    reads.push_back({pid, windowTitle, budget, QThread::currentThread() == QCoreApplication::instance()->thread()});
    const auto found = pages.find(pid);
    if (found == pages.end()) {
        return {};
    }
    // operator[] gives an unseen pid a count of 0, so its page is ready at once; a count of 2
    // yields two NotReady results first.
    if (int& left = readsBeforeReady[pid]; left > 0) {
        --left;
        return {platform::PageRead::State::NotReady, {}};
    }
    if (found->second.title.isEmpty()) {
        return {platform::PageRead::State::Untitled, found->second};
    }
    return {platform::PageRead::State::Ready, found->second};
}

void FakeRawKeys::press(std::uint32_t virtualKey, bool shift, bool control, bool alt) {
    Q_EMIT keyPressed(virtualKey, shift, control, alt);
}

} // namespace mv::test
