#include "platform/RawKeys.h"

#include "platform/KeysymVirtualKeys.h"
#include "platform/X11Connection.h"

#include <QPointer>
#include <QSocketNotifier>

#include <bitset>
#include <optional>
#include <vector>

// Xlib's macros (Bool, Status, None) clash with Qt's names: its headers come last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace mv::platform {
namespace {

// X key codes are 8 to 255.
constexpr std::size_t kKeyCodes = 256;

struct Press {
    std::uint32_t virtualKey;
    bool shift;
    bool control;
    bool alt;
};

class X11RawKeys final : public RawKeys {
public:
    X11RawKeys(std::unique_ptr<X11Connection> connection, int inputOpcode)
        : connection_(std::move(connection)), display_(connection_->display()), inputOpcode_(inputOpcode),
          numLockMask_(XkbKeysymToModifiers(display_, XK_Num_Lock)),
          notifier_(ConnectionNumber(display_), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

private:
    void readEvents() {
        std::vector<Press> presses;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                numLockMask_ = XkbKeysymToModifiers(display_, XK_Num_Lock);
                continue;
            }
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != inputOpcode_ ||
                XGetEventData(display_, cookie) == 0) {
                continue;
            }
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            const auto keyCode = static_cast<std::size_t>(raw->detail);
            if (keyCode < kKeyCodes) {
                if (cookie->evtype == XI_RawKeyPress) {
                    if (const auto press = pressed(keyCode)) {
                        presses.push_back(*press);
                    }
                } else if (cookie->evtype == XI_RawKeyRelease) {
                    released(keyCode);
                }
            }
            XFreeEventData(display_, cookie);
        }
        // A receiver may end this object.
        const QPointer<RawKeys> alive(this);
        for (const Press& press : presses) {
            if (!alive) {
                return;
            }
            Q_EMIT keyPressed(press.virtualKey, press.shift, press.control, press.alt);
        }
    }

    std::optional<Press> pressed(std::size_t keyCode) {
        const auto code = static_cast<KeyCode>(keyCode);
        const auto first = static_cast<std::uint32_t>(XkbKeycodeToKeysym(display_, code, 0, 0));
        const auto second = static_cast<std::uint32_t>(XkbKeycodeToKeysym(display_, code, 0, 1));
        // Asking for NumLock costs a round trip to the server; only the keypad needs it.
        const std::uint32_t virtualKey = virtualKeyForKey(first, second, isKeypadKeysym(first) && numLock());
        switch (virtualKey) {
        case 0x10:
            shift_.set(keyCode);
            break;
        case 0x11:
            control_.set(keyCode);
            break;
        case 0x12:
            alt_.set(keyCode);
            break;
        default:
            break;
        }
        if (virtualKey == 0) {
            return std::nullopt;
        }
        return Press{virtualKey, shift_.any(), control_.any(), alt_.any()};
    }

    void released(std::size_t keyCode) {
        shift_.reset(keyCode);
        control_.reset(keyCode);
        alt_.reset(keyCode);
    }

    bool numLock() const {
        XkbStateRec state{};
        return numLockMask_ != 0 && XkbGetState(display_, XkbUseCoreKbd, &state) == Success &&
               (state.locked_mods & numLockMask_) != 0;
    }

    std::unique_ptr<X11Connection> connection_;
    Display* display_;
    int inputOpcode_;
    unsigned int numLockMask_;
    // The modifier keys held, by key code, so that releasing one Shift while the other is held
    // keeps Shift down.
    std::bitset<kKeyCodes> shift_;
    std::bitset<kKeyCodes> control_;
    std::bitset<kKeyCodes> alt_;
    QSocketNotifier notifier_;
};

// Raw key events reach a client through XInput 2 on the root window; the version asked for is the
// one whose raw events arrive during other programs' grabs too.
std::optional<int> selectRawKeys(Display* display, Window root) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error) == 0) {
        return std::nullopt;
    }
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        return std::nullopt;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
    if (XISelectEvents(display, root, &mask, 1) != Success) {
        return std::nullopt;
    }
    XSync(display, False);
    return opcode;
}

} // namespace

std::unique_ptr<RawKeys> RawKeys::x11() {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    const auto opcode = selectRawKeys(connection->display(), connection->rootWindow());
    if (!opcode) {
        return nullptr;
    }
    return std::make_unique<X11RawKeys>(std::move(connection), *opcode);
}

} // namespace mv::platform
