/*
 * Answers which X11 window the user works in and which process shows it, by reading window
 * properties through Xlib. The factory opens an X11Connection and hands it to X11DesktopWindows,
 * which interns the atoms it needs once and checks at construction whether the server can report
 * client pids. activeWindow reads _NET_ACTIVE_WINDOW on the root; failing that, it takes the input
 * focus, climbs to its top level and searches down for the window carrying WM_STATE. processOf
 * takes the pid from _NET_WM_PID or from the server's client record, then looks up the executable
 * and reads the title from _NET_WM_NAME or WM_NAME.
 */
#include "platform/DesktopWindows.h"

#include "platform/ProcessExecutable.h"
#include "platform/X11Connection.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// Xlib's macros (Bool, Status, None) clash with Qt's names: its headers come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

namespace mv::platform {
namespace {

// Titles longer than this are cut; the program keeps 255 characters of them anyway.
constexpr long kMaxTitleLongs = 1024;
// How deep below a window manager's frame the program's own window is looked for.
constexpr int kMaxFrameDepth = 3;

// One window property as XGetWindowProperty returned it, copied out so that the Xlib buffer can be
// freed at once; property() never returns one whose type is None.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    QByteArray bytes; // for format 32 the items are longs, as Xlib hands them out
};

class X11DesktopWindows final : public DesktopWindows {
public:
    // The initialiser order depends on declaration order: display_ and root_ come from
    // connection_, and every atom and resourceIds_ use display_, so those fields must stay
    // declared after connection_ and display_. With False, XInternAtom creates a missing atom
    // instead of returning None.
    explicit X11DesktopWindows(std::unique_ptr<X11Connection> connection)
        : connection_(std::move(connection)), display_(connection_->display()), root_(connection_->rootWindow()),
          netActiveWindow_(XInternAtom(display_, "_NET_ACTIVE_WINDOW", False)),
          netWmPid_(XInternAtom(display_, "_NET_WM_PID", False)),
          netWmName_(XInternAtom(display_, "_NET_WM_NAME", False)),
          utf8String_(XInternAtom(display_, "UTF8_STRING", False)), wmState_(XInternAtom(display_, "WM_STATE", False)),
          resourceIds_(hasClientIds()) {}

    WindowId activeWindow() override {
        // A value of None in _NET_ACTIVE_WINDOW means no window is active, so it falls through to
        // the input focus like a missing property does.
        if (const auto active = firstItem(root_, netActiveWindow_, XA_WINDOW); active && *active != None) {
            return *active;
        }
        // Without a window manager that follows the desktop conventions, the keyboard focus tells.
        Window focus = None;
        int revertTo = 0;
        // A failed query, no focus, PointerRoot (focus follows the pointer) or the root itself
        // gives no window, so 0 is reported.
        if (XGetInputFocus(display_, &focus, &revertTo) == 0 || focus == None || focus == PointerRoot ||
            focus == root_) {
            return 0;
        }
        // The focus may sit in a child of the program's window, so it climbs to the window just
        // below the root, which under a reparenting window manager is the frame; clientWindowOf
        // then looks inside it.
        const Window topLevel = topLevelOf(focus);
        return topLevel == None ? 0 : clientWindowOf(topLevel);
    }

    WindowProcess processOf(WindowId window) override {
        WindowProcess process;
        if (window == 0) {
            return process;
        }
        // A pid of 0 in _NET_WM_PID counts as missing and the X server is asked instead; when both
        // fail, pid stays 0.
        if (const auto pid = firstItem(window, netWmPid_, XA_CARDINAL); pid && *pid > 0) {
            process.pid = static_cast<qint64>(*pid);
        } else {
            process.pid = clientPid(window);
        }
        process.executable = processExecutable(process.pid);
        process.title = titleOf(window);
        return process;
    }

private:
    // Reads at most maxLongs 32-bit units of a property of any type. Xlib hands out format-32
    // items as C longs, so each takes sizeof(long) bytes in its buffer, while formats 8 and 16
    // take 1 and 2 bytes; for example, 3 items of format 32 copy 3 * sizeof(long) bytes. A missing
    // property still returns Success, but with type None, which becomes nullopt only after the
    // buffer is freed.
    std::optional<Property> property(Window window, Atom name, long maxLongs) const {
        Property result;
        int format = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, name, 0, maxLongs, False, AnyPropertyType, &result.type, &format,
                               &result.items, &after, &data) != Success) {
            return std::nullopt;
        }
        result.format = format;
        if (data != nullptr) {
            const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
            result.bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(unit * result.items));
            XFree(data);
        }
        if (result.type == None) {
            return std::nullopt;
        }
        return result;
    }

    // Asks for a single unit and insists on the expected type and format 32; the mask keeps the
    // low 32 bits of the long the item arrived in.
    std::optional<unsigned long> firstItem(Window window, Atom name, Atom type) const {
        const auto found = property(window, name, 1);
        if (!found || found->type != type || found->format != 32 || found->items < 1) {
            return std::nullopt;
        }
        unsigned long value = 0;
        std::memcpy(&value, found->bytes.constData(), sizeof(value));
        return value & 0xFFFFFFFFUL;
    }

    // _NET_WM_NAME counts only as UTF8_STRING with 8-bit items; otherwise WM_NAME is decoded by
    // its type, with STRING read as Latin-1 and anything unknown handed to Xlib. kMaxTitleLongs
    // units cap a read at 4096 bytes.
    QString titleOf(Window window) const {
        if (const auto name = property(window, netWmName_, kMaxTitleLongs);
            name && name->type == utf8String_ && name->format == 8) {
            return QString::fromUtf8(name->bytes);
        }
        const auto name = property(window, XA_WM_NAME, kMaxTitleLongs);
        if (!name || name->format != 8) {
            return {};
        }
        if (name->type == XA_STRING) {
            return QString::fromLatin1(name->bytes);
        }
        if (name->type == utf8String_) {
            return QString::fromUtf8(name->bytes);
        }
        return compoundText(*name);
    }

    // COMPOUND_TEXT and other encodings Xlib knows how to turn into UTF-8.
    QString compoundText(const Property& name) const {
        // A copy, because XTextProperty takes a non-const buffer while the Property is const.
        QByteArray bytes = name.bytes;
        XTextProperty text;
        text.value = reinterpret_cast<unsigned char*>(bytes.data());
        text.encoding = name.type;
        text.format = name.format;
        text.nitems = static_cast<unsigned long>(bytes.size());
        char** list = nullptr;
        int count = 0;
        QString title;
        // The conversion returns a negative code on failure and either Success or the number of
        // characters it could not convert, so >= Success keeps a partly converted title; only the
        // first string of the list is used.
        if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && list != nullptr) {
            if (count > 0) {
                title = QString::fromUtf8(list[0]);
            }
            XFreeStringList(list);
        }
        return title;
    }

    // Climbs parent by parent and returns the last window below the root; a failed XQueryTree, for
    // example when the window has gone, yields None. The children list is unused but must be freed
    // at each step.
    Window topLevelOf(Window window) const {
        Window current = window;
        for (;;) {
            Window root = None;
            Window parent = None;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display_, current, &root, &parent, &children, &count) == 0) {
                return None;
            }
            if (children != nullptr) {
                XFree(children);
            }
            if (parent == root || parent == None) {
                return current;
            }
            current = parent;
        }
    }

    // A window manager puts each program's window into a frame of its own; the program's window
    // is the one carrying WM_STATE.
    Window clientWindowOf(Window topLevel) const {
        // A length of 0 only asks whether WM_STATE exists, since property() still reports the
        // type.
        if (property(topLevel, wmState_, 0)) {
            return topLevel;
        }
        // Breadth-first, at most kMaxFrameDepth levels below the frame, so the shallowest window
        // carrying WM_STATE wins; when none has it, the top level itself is returned.
        std::vector<Window> level{topLevel};
        for (int depth = 0; depth < kMaxFrameDepth && !level.empty(); ++depth) {
            std::vector<Window> next;
            for (const Window window : level) {
                for (const Window child : childrenOf(window)) {
                    if (property(child, wmState_, 0)) {
                        return child;
                    }
                    next.push_back(child);
                }
            }
            level = std::move(next);
        }
        return topLevel;
    }

    std::vector<Window> childrenOf(Window window) const {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
            result.assign(children, children + count);
            XFree(children);
        }
        return result;
    }

    bool hasClientIds() const {
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        // XResQueryClientIds needs X-Resource 1.2 or later, so a missing extension or version 1.1
        // turns clientPid off for this connection.
        return XResQueryExtension(display_, &eventBase, &errorBase) != 0 &&
               XResQueryVersion(display_, &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= 2));
    }

    // The X server knows the process of every local client that made a window.
    qint64 clientPid(Window window) const {
        if (!resourceIds_) {
            return 0;
        }
        // One query for the window's client, asking only for its pid.
        XResClientIdSpec query{window, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* ids = nullptr;
        if (XResQueryClientIds(display_, 1, &query, &count, &ids) != Success) {
            return 0;
        }
        qint64 pid = 0;
        // Stops at the first positive pid; an entry without one gives -1 from XResGetClientPid,
        // which is clamped to 0 so that the loop goes on.
        for (long n = 0; n < count && pid == 0; ++n) {
            pid = std::max<qint64>(0, XResGetClientPid(&ids[n]));
        }
        XResClientIdsDestroy(count, ids);
        return pid;
    }

    std::unique_ptr<X11Connection> connection_;
    Display* display_;
    Window root_;
    Atom netActiveWindow_;
    Atom netWmPid_;
    Atom netWmName_;
    Atom utf8String_;
    Atom wmState_;
    bool resourceIds_;
};

} // namespace

std::unique_ptr<DesktopWindows> DesktopWindows::x11() {
    auto connection = X11Connection::open();
    // Without an X display no object is made and the caller gets null.
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<X11DesktopWindows>(std::move(connection));
}

} // namespace mv::platform
