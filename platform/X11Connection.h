#pragma once

#include <memory>

struct _XDisplay; // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace mv::platform {

// A private Xlib connection to the display named by DISPLAY, apart from the one the toolkit
// uses. A request that fails (a window that vanished meanwhile, say) comes back as a failed call
// instead of ending the process, which is what Xlib does by default; this holds for the requests
// that wait for a reply, and only on this connection, so nobody else's error handling changes.
class X11Connection {
public:
    // None without an X display: DISPLAY unset or unreachable, or a Wayland session, where the X
    // server sees only the programs that run through XWayland.
    static std::unique_ptr<X11Connection> open();

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return display_; }
    unsigned long rootWindow() const;

private:
    explicit X11Connection(_XDisplay* display);

    _XDisplay* display_;
};

} // namespace mv::platform
