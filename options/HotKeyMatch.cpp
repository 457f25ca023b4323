#include "options/HotKeyMatch.h"

#include "foundation/SettingsBlocks.h"
#include "options/HotKeyName.h"

#include <array>

namespace mv::options {

QString hotKeyName(const HotKey& hotKey) {
    return hotKeyName(hotKey.modifier1, hotKey.modifier2, hotKey.key);
}
namespace {

constexpr std::uint32_t kVkEscape = 0x1B;
constexpr std::uint32_t kVkBackspace = 0x08;
constexpr std::uint32_t kVkDelete = 0x2E;
// Keyboard records carrying this code are not real key presses.
constexpr std::uint32_t kVkNone = 0xFF;

bool held(std::uint32_t modifier, const KeyPress& press) {
    switch (modifier) {
    case 0:
        return true;
    case kVkShift:
        return press.shift;
    case kVkControl:
        return press.control;
    case kVkAlt:
        return press.alt;
    default:
        // A profile edited by hand may name another key here; only the three modifiers are followed.
        return false;
    }
}

bool isModifier(std::uint32_t virtualKey) {
    return virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt;
}

} // namespace

HotKey grabHotKey(const foundation::SetBlock& block) {
    return {block.grabModifier1, block.grabModifier2, block.grabKey};
}

HotKey panelHotKey(const foundation::SetBlock& block) {
    return {block.panelModifier1, block.panelModifier2, block.panelKey};
}

bool matches(const HotKey& hotKey, const KeyPress& press) {
    if (hotKey.isNone() || !held(hotKey.modifier1, press) || !held(hotKey.modifier2, press)) {
        return false;
    }
    return hotKey.key == 0 || hotKey.key == press.virtualKey;
}

HotKeyAction hotKeyAction(const KeyPress& press, const HotKey& grab, const HotKey& panel, bool capturing) {
    if (press.virtualKey == 0 || press.virtualKey == kVkNone) {
        return HotKeyAction::None;
    }
    if (capturing) {
        return HotKeyAction::Capture;
    }
    if (matches(grab, press)) {
        return HotKeyAction::Grab;
    }
    if (matches(panel, press)) {
        return HotKeyAction::TogglePanel;
    }
    return HotKeyAction::None;
}

std::optional<HotKey> capturedHotKey(const KeyPress& press) {
    if (press.virtualKey == kVkEscape || press.virtualKey == 0) {
        return std::nullopt;
    }
    if (isModifier(press.virtualKey)) {
        return HotKey{press.virtualKey, 0, 0};
    }
    if (!press.control && !press.alt) {
        // Backspace and Delete clear the hot key; every other key alone, or with Shift alone, is
        // what people type into other programs and would be taken from them.
        if (!press.shift && (press.virtualKey == kVkBackspace || press.virtualKey == kVkDelete)) {
            return HotKey{};
        }
        return std::nullopt;
    }
    HotKey hotKey{0, 0, press.virtualKey};
    const std::array<std::pair<std::uint32_t, bool>, 3> order{
        {{kVkControl, press.control}, {kVkShift, press.shift}, {kVkAlt, press.alt}}};
    for (const auto& [modifier, down] : order) {
        if (!down) {
            continue;
        }
        if (hotKey.modifier1 == 0) {
            hotKey.modifier1 = modifier;
        } else if (hotKey.modifier2 == 0) {
            hotKey.modifier2 = modifier;
        }
    }
    return hotKey;
}

} // namespace mv::options
