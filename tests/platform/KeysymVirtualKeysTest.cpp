#include "platform/KeysymVirtualKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

using mv::platform::virtualKeyForKey;
using mv::platform::virtualKeyForKeysym;

namespace {

struct KeysymCase {
    std::uint32_t keysym;
    std::uint32_t virtualKey;
};

void PrintTo(const KeysymCase& value, std::ostream* out) {
    *out << std::hex << "keysym 0x" << value.keysym << " -> 0x" << value.virtualKey;
}

class KeysymTable : public testing::TestWithParam<KeysymCase> {};

TEST_P(KeysymTable, GivesTheVirtualKey) {
    EXPECT_EQ(virtualKeyForKeysym(GetParam().keysym), GetParam().virtualKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymTable,
    testing::Values(
        // Letters in both cases are the same key; the runs end where they should.
        KeysymCase{XK_a, 0x41}, KeysymCase{XK_z, 0x5A}, KeysymCase{XK_A, 0x41}, KeysymCase{XK_Z, 0x5A},
        KeysymCase{XK_0, 0x30}, KeysymCase{XK_9, 0x39}, KeysymCase{XK_F1, 0x70}, KeysymCase{XK_F12, 0x7B},
        KeysymCase{XK_F24, 0x87}, KeysymCase{XK_F25, 0},
        // Editing, moving and the whitespace keys.
        KeysymCase{XK_Left, 0x25}, KeysymCase{XK_Up, 0x26}, KeysymCase{XK_Right, 0x27}, KeysymCase{XK_Down, 0x28},
        KeysymCase{XK_Home, 0x24}, KeysymCase{XK_End, 0x23}, KeysymCase{XK_Prior, 0x21}, KeysymCase{XK_Next, 0x22},
        KeysymCase{XK_Insert, 0x2D}, KeysymCase{XK_Delete, 0x2E}, KeysymCase{XK_space, 0x20},
        KeysymCase{XK_Return, 0x0D}, KeysymCase{XK_Escape, 0x1B}, KeysymCase{XK_Tab, 0x09},
        KeysymCase{XK_ISO_Left_Tab, 0x09}, KeysymCase{XK_BackSpace, 0x08}, KeysymCase{XK_Pause, 0x13},
        KeysymCase{XK_Print, 0x2C}, KeysymCase{XK_Caps_Lock, 0x14}, KeysymCase{XK_Num_Lock, 0x90},
        KeysymCase{XK_Scroll_Lock, 0x91}, KeysymCase{XK_Menu, 0x5D}, KeysymCase{XF86XK_Sleep, 0x5F},
        // Modifiers: both sides give the one code, and AltGr is an Alt.
        KeysymCase{XK_Shift_L, 0x10}, KeysymCase{XK_Shift_R, 0x10}, KeysymCase{XK_Control_L, 0x11},
        KeysymCase{XK_Control_R, 0x11}, KeysymCase{XK_Alt_L, 0x12}, KeysymCase{XK_Alt_R, 0x12},
        KeysymCase{XK_ISO_Level3_Shift, 0x12}, KeysymCase{XK_Super_L, 0x5B}, KeysymCase{XK_Super_R, 0x5C},
        // The punctuation keys, named after a US keyboard.
        KeysymCase{XK_semicolon, 0xBA}, KeysymCase{XK_equal, 0xBB}, KeysymCase{XK_comma, 0xBC},
        KeysymCase{XK_minus, 0xBD}, KeysymCase{XK_period, 0xBE}, KeysymCase{XK_slash, 0xBF}, KeysymCase{XK_grave, 0xC0},
        KeysymCase{XK_bracketleft, 0xDB}, KeysymCase{XK_backslash, 0xDC}, KeysymCase{XK_bracketright, 0xDD},
        KeysymCase{XK_apostrophe, 0xDE}, KeysymCase{XK_less, 0xE2},
        // The keypad, with and without its digits.
        KeysymCase{XK_KP_0, 0x60}, KeysymCase{XK_KP_9, 0x69}, KeysymCase{XK_KP_Multiply, 0x6A},
        KeysymCase{XK_KP_Add, 0x6B}, KeysymCase{XK_KP_Separator, 0x6C}, KeysymCase{XK_KP_Subtract, 0x6D},
        KeysymCase{XK_KP_Decimal, 0x6E}, KeysymCase{XK_KP_Divide, 0x6F}, KeysymCase{XK_KP_Enter, 0x0D},
        KeysymCase{XK_KP_Home, 0x24}, KeysymCase{XK_KP_Prior, 0x21}, KeysymCase{XK_KP_Delete, 0x2E},
        KeysymCase{XK_KP_Begin, 0x0C},
        // Shifted symbols and letters of other alphabets have no key of their own.
        KeysymCase{XK_exclam, 0}, KeysymCase{XK_ampersand, 0}, KeysymCase{XK_udiaeresis, 0},
        KeysymCase{XK_Cyrillic_a, 0}, KeysymCase{0, 0}));

struct KeyCase {
    std::uint32_t first;
    std::uint32_t second;
    bool numLock;
    std::uint32_t virtualKey;
};

void PrintTo(const KeyCase& value, std::ostream* out) {
    *out << std::hex << "keysyms 0x" << value.first << "/0x" << value.second << (value.numLock ? " NumLock" : "");
}

class KeyLevels : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyLevels, PickTheLevelThatNamesTheKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(virtualKeyForKey(c.first, c.second, c.numLock), c.virtualKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLevels,
    testing::Values(KeyCase{XK_a, XK_A, false, 0x41}, KeyCase{XK_1, XK_exclam, true, 0x31},
                    // A French keyboard has its digits on the second level.
                    KeyCase{XK_ampersand, XK_1, false, 0x31}, KeyCase{XK_eacute, XK_2, false, 0x32},
                    // The keypad's digits count only while NumLock is on.
                    KeyCase{XK_KP_Home, XK_KP_7, true, 0x67}, KeyCase{XK_KP_Home, XK_KP_7, false, 0x24},
                    KeyCase{XK_KP_Delete, XK_KP_Decimal, true, 0x6E}, KeyCase{XK_KP_Delete, XK_KP_Decimal, false, 0x2E},
                    // NumLock changes nothing off the keypad, nor the keypad's operators.
                    KeyCase{XK_Home, XK_Home, true, 0x24}, KeyCase{XK_KP_Add, XK_KP_Add, true, 0x6B},
                    KeyCase{XK_udiaeresis, XK_Udiaeresis, false, 0}));

} // namespace
