#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

namespace mv::platform {

// Every key pressed anywhere on the desktop, as the keyboard sends it, without taking it away
// from the program that has the focus. Nothing is kept: each press is announced and forgotten.
class RawKeys : public QObject {
    Q_OBJECT

public:
    ~RawKeys() override = default;

    // None without XInput 2 on an X display (a Wayland session, an old or remote server).
    static std::unique_ptr<RawKeys> x11();

Q_SIGNALS:
    // A key went down (again, when the keyboard repeats it). `virtualKey` is the Windows
    // virtual-key code the settings store hot keys in; keys without one are not announced. The
    // flags tell which modifiers are held, the pressed key included.
    void keyPressed(std::uint32_t virtualKey, bool shift, bool control, bool alt);

protected:
    RawKeys() = default;
};

} // namespace mv::platform
