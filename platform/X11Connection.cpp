#include "platform/X11Connection.h"

#include <QtGlobal>

// Xlib's macros (Bool, Status, None) clash with Qt's names: its headers come last.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace mv::platform {
namespace {

// Called for every error that arrives as the answer to a request waiting for a reply. Claiming it
// makes that request return failure (0) to its caller.
int failTheRequest(Display* /*display*/, xError* /*error*/, XExtCodes* /*codes*/, int* returnCode) {
    *returnCode = 0;
    return 1;
}

} // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    // A private extension entry of this connection is the one place Xlib lets a program see
    // errors without replacing the process-wide handler.
    XExtCodes* codes = XAddExtension(display);
    if (codes == nullptr) {
        XCloseDisplay(display);
        return nullptr;
    }
    XESetError(display, codes->extension, failTheRequest);
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(_XDisplay* display) : display_(display) {}

X11Connection::~X11Connection() {
    XCloseDisplay(display_);
}

unsigned long X11Connection::rootWindow() const {
    return DefaultRootWindow(display_);
}

} // namespace mv::platform
