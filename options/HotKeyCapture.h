#pragma once

#include <cstdint>
#include <optional>

namespace mv::options {

// The three codes a hot key is stored as: up to two modifiers and a key, 0 meaning none.
struct HotKeyCodes {
    std::uint32_t modifier1 = 0;
    std::uint32_t modifier2 = 0;
    std::uint32_t key = 0;
    bool operator==(const HotKeyCodes&) const = default;
};

// What a key pressed in a hot-key edit makes of the hot key. Escape changes nothing (none). Ctrl,
// Shift or Alt on its own becomes that modifier alone, which then matches any key pressed while it
// is held. Any other key becomes the key, with the modifiers held taken in the order Ctrl, Shift,
// Alt: the first as modifier 1, the second as modifier 2, a third left out.
std::optional<HotKeyCodes> capturedHotKey(std::uint32_t virtualKey, bool shift, bool control, bool alt);

} // namespace mv::options
