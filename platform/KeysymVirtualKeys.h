#pragma once

#include <cstdint>

namespace mv::platform {

// Windows virtual-key codes, the numbers the settings store hot keys in, for X keysyms: letters,
// digits, function keys, the editing and arrow keys, the punctuation keys of a US keyboard, the
// numeric keypad and the modifiers. 0 for a keysym without one.
std::uint32_t virtualKeyForKeysym(std::uint32_t keysym);

bool isKeypadKeysym(std::uint32_t keysym);

// The virtual key of a key from the keysyms of its first two levels. The first level names the
// key; where it has no code the second does (the digits of a French keyboard), and on the keypad
// the second level's digits and decimal point count while NumLock is on.
std::uint32_t virtualKeyForKey(std::uint32_t firstLevel, std::uint32_t secondLevel, bool numLock);

} // namespace mv::platform
