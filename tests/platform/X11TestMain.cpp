// GoogleTest's main with a QCoreApplication for the tests on a private X server. Started again
// with MARKVAULT_X11_WINDOW_CHILD set, the program is instead the other program those tests
// watch: it shows one window, writes the window's id on its first line and a line for each key
// its window receives, and runs until it is ended.
#include <QCoreApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// "announced": the window tells its process and a UTF-8 title, as toolkits do; "plain": only a
// Latin-1 WM_NAME, as bare X programs do.
int showWindow(const QByteArray& kind) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 2;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 320, 200, 0, 0, 0xFFFFFF);
    XSelectInput(display, window, KeyPressMask);
    if (kind == "announced") {
        XStoreName(display, window, "Window title");
        const QByteArray title = QStringLiteral("Grab target \u2014 \u6293\u53d6").toUtf8();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.constData()), static_cast<int>(title.size()));
        const long pid = getpid();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    } else {
        XStoreName(display, window, "Caf\xe9 plain");
    }
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("%lu\n", window);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            std::printf("key %u\n", event.xkey.keycode);
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (const QByteArray kind = qgetenv("MARKVAULT_X11_WINDOW_CHILD"); !kind.isEmpty()) {
        return showWindow(kind);
    }
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
