#pragma once

#include "capture/DropInfo.h"
#include "panel/CMarkvaultFormView.h"
#include "platform/DesktopWindows.h"

#include <QString>
#include <optional>

class QWidget;

namespace mv::platform {
class PageReader;
}
namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets
namespace mv::shell {
class CMarkvaultDoc;
} // namespace mv::shell

namespace mv::capture {

// The program's main act: the page shown in a browser window becomes a bookmark, saved at once.
// Which window is a browser, and what page it shows, the platform layer tells; what a dropped link
// or file means is decided here.
class GrabController {
public:
    // Reading a page waits at most this long, so a hung browser costs a second, not the program.
    static constexpr std::chrono::milliseconds kPageBudget{1000};

    GrabController(foundation::AppContext& context, panel::CMarkvaultFormView& view, shell::CMarkvaultDoc& doc,
                   widgets::MessageBoxes& messages, platform::DesktopWindows* windows, platform::PageReader* pages,
                   QWidget* window);

    // The page of a browser window (the hot key, the float window, "Grab link").
    panel::GrabResult grabWindow(platform::WindowId window);
    // A drop: links and text are grabbed as from the window they came from; a ".url" file is
    // added, a ".mvd" file opened, and neither gives grab feedback (none then).
    std::optional<panel::GrabResult> grabDrop(const DropInfo& drop);

    // What detection found in a window (a drop's title and address when one is given); none when the
    // window is not a browser's or shows nothing to keep.
    std::optional<panel::GrabbedPage> detect(platform::WindowId window, const DropInfo* drop);

private:
    void tellAboutChromiumOnce();

    foundation::AppContext& context_;
    panel::CMarkvaultFormView& view_;
    shell::CMarkvaultDoc& doc_;
    widgets::MessageBoxes& messages_;
    platform::DesktopWindows* windows_;
    platform::PageReader* pages_;
    QWidget* window_;
};

} // namespace mv::capture
