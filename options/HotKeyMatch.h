#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace mv::foundation {
struct SetBlock;
} // namespace mv::foundation

namespace mv::options {

// A hot key as the options block stores it: up to two of Ctrl, Shift and Alt, and a key, all
// Windows virtual-key codes, 0 meaning none. All three 0 is no hot key at all.
struct HotKey {
    std::uint32_t modifier1 = 0;
    std::uint32_t modifier2 = 0;
    std::uint32_t key = 0;

    bool isNone() const { return modifier1 == 0 && modifier2 == 0 && key == 0; }
    friend bool operator==(const HotKey&, const HotKey&) = default;
};

HotKey grabHotKey(const foundation::SetBlock& block);
HotKey panelHotKey(const foundation::SetBlock& block);

// The hot key as menus and tooltips show it, for example "Ctrl + `~".
QString hotKeyName(const HotKey& hotKey);

// A key that went down anywhere on the desktop, and the modifiers held at that moment (the key
// itself included when it is one of them).
struct KeyPress {
    std::uint32_t virtualKey = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Each modifier the hot key names must be held; then the press matches when it is the hot key's
// key, or any key at all when the hot key has none. No hot key never matches.
bool matches(const HotKey& hotKey, const KeyPress& press);

enum class HotKeyAction {
    None,
    Grab,        // grab the page of the window in front
    TogglePanel, // show or hide the main panel
    Capture,     // hand the key to the hot-key edit that has the focus
};

// While a hot-key edit has the focus every key goes to it; otherwise the grab key is tried
// before the panel key, so that the grab wins when both are the same.
HotKeyAction hotKeyAction(const KeyPress& press, const HotKey& grab, const HotKey& panel, bool capturing);

// The hot key a hot-key edit makes of a key pressed in it. A modifier on its own becomes a hot
// key of that modifier alone (shown while it is held); any other key is taken with the held
// modifiers in the order Ctrl, Shift, Alt, the first two of them, and only with Ctrl or Alt among
// them. Backspace or Delete alone clear it (no hot key). None, leaving the edit as it was, for
// Escape and for a key without Ctrl or Alt.
std::optional<HotKey> capturedHotKey(const KeyPress& press);

} // namespace mv::options
