/*
 * Turns a key pressed in a hot-key edit into the three stored codes. Zero and Escape give no
 * result. A modifier key, generic or left/right, becomes a hot key of that generic modifier alone.
 * Any other key is kept with up to two held modifiers.
 */
#include "options/HotKeyCapture.h"

#include "options/HotKeyName.h"

#include <array>

namespace mv::options {
namespace {

constexpr std::uint32_t kVkEscape = 0x1B;
// The left and right variants a keyboard reports for each modifier.
constexpr std::uint32_t kVkLeftShift = 0xA0;
constexpr std::uint32_t kVkRightAlt = 0xA5;

std::optional<std::uint32_t> modifierOf(std::uint32_t virtualKey) {
    if (virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt) {
        return virtualKey;
    }
    // Folds the left/right codes onto the generic ones by pairs. For example, 0xA3 gives (0xA3 -
    // 0xA0) / 2 = 1, the second entry, kVkControl.
    if (virtualKey >= kVkLeftShift && virtualKey <= kVkRightAlt) {
        // 0xA0/0xA1 Shift, 0xA2/0xA3 Ctrl, 0xA4/0xA5 Alt.
        constexpr std::array<std::uint32_t, 3> generic{kVkShift, kVkControl, kVkAlt};
        return generic.at((virtualKey - kVkLeftShift) / 2);
    }
    return std::nullopt;
}

} // namespace

std::optional<HotKeyCodes> capturedHotKey(std::uint32_t virtualKey, bool shift, bool control, bool alt) {
    if (virtualKey == 0 || virtualKey == kVkEscape) {
        return std::nullopt;
    }
    if (const std::optional<std::uint32_t> modifier = modifierOf(virtualKey)) {
        return HotKeyCodes{*modifier, 0, 0};
    }
    HotKeyCodes codes{0, 0, virtualKey};
    // The order Ctrl, Shift, Alt decides the slots. With all three held, modifier1 is Ctrl,
    // modifier2 is Shift and Alt is dropped; with only Alt held, Alt is modifier1.
    for (const auto& [held, code] : {std::pair{control, kVkControl}, std::pair{shift, kVkShift}, std::pair{alt, kVkAlt}}) {
        if (!held) {
            continue;
        }
        if (codes.modifier1 == 0) {
            codes.modifier1 = code;
        } else if (codes.modifier2 == 0) {
            codes.modifier2 = code;
        }
    }
    return codes;
}

} // namespace mv::options
