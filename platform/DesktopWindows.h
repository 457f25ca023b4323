#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace mv::platform {

// An X11 window; 0 = none.
using WindowId = std::uint64_t;

struct WindowProcess {
    qint64 pid = 0;     // 0 when unknown
    QString executable; // the program's full path; empty when unknown
    QString title;
};

// The desktop's windows as the window manager sees them: which one the user works in, whose
// process it belongs to.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    // The window the user works in: the window manager's active window, else the top-level
    // window holding the input focus; 0 when there is none.
    virtual WindowId activeWindow() = 0;
    // The process that shows the window, by the pid the window announces, else by the X server's
    // record of the client that made it; with the program it runs and the window's title.
    virtual WindowProcess processOf(WindowId window) = 0;

    // None when there is no X display (no DISPLAY, a Wayland session).
    static std::unique_ptr<DesktopWindows> x11();
};

} // namespace mv::platform
