#pragma once

#include <QString>

#include <cstdint>

namespace mv::options {

// Virtual-key codes of the three keys a hot key may hold down besides its key.
inline constexpr std::uint32_t kVkShift = 0x10;
inline constexpr std::uint32_t kVkControl = 0x11;
inline constexpr std::uint32_t kVkAlt = 0x12;

// The name of one virtual key as menus and tooltips show it; empty for 0 (no key).
QString keyName(std::uint32_t virtualKey);

// A hot key as the user reads it, for example "Ctrl + Shift + F5": the parts that are set, joined
// by " + ". Codes are Windows virtual-key numbers, as the options block stores them.
QString hotKeyName(std::uint32_t modifier1, std::uint32_t modifier2, std::uint32_t virtualKey);

} // namespace mv::options
