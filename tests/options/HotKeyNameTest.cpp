/*
 * Checks hotKeyName, which turns two modifier codes and a key code into display text, against a
 * table. Each NameCase row is fed to one parameterised test. The Combinations suite covers how the
 * parts are joined and how zero parts drop out. The KeyNames suite covers the named ranges, the
 * individually named keys and the hexadecimal fallback.
 */
#include "options/HotKeyName.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

using mv::options::hotKeyName;

namespace {

// Zero in any slot means that part is unset, so {0, 0, 0} names as the empty string.
struct NameCase {
    std::uint32_t modifier1;
    std::uint32_t modifier2;
    std::uint32_t key;
    const char16_t* expected;
};

// gtest finds this by argument-dependent lookup to label each parameter; std::hex is left set, so
// kCtrl prints as 0x11 and 0x5A as 0x5a.
void PrintTo(const NameCase& value, std::ostream* out) {
    *out << std::hex << "{0x" << value.modifier1 << ", 0x" << value.modifier2 << ", 0x" << value.key << "}";
}

class HotKeyNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(HotKeyNameTest, NamesTheCombination) {
    const NameCase& c = GetParam();
    EXPECT_EQ(hotKeyName(c.modifier1, c.modifier2, c.key), QString::fromUtf16(c.expected));
}

// The last KeyNames case puts kCtrl in the key slot and expects 0x11, so a modifier code given as
// the key gets no modifier name.
constexpr std::uint32_t kCtrl = 0x11;
constexpr std::uint32_t kShift = 0x10;
constexpr std::uint32_t kAlt = 0x12;

// Slot position decides the order: Shift first and Alt second gives Shift + Alt + F1, and a key
// code in a modifier slot is named as a key.
INSTANTIATE_TEST_SUITE_P(Combinations, HotKeyNameTest,
                         testing::Values(
                             // The shipped defaults of the grab and panel hot keys.
                             NameCase{kCtrl, 0, 0xC0, u"Ctrl + `~"}, NameCase{kCtrl, 0, 0x5A, u"Ctrl + Z"},
                             // Modifiers keep the order they are stored in; unset parts leave no separator behind.
                             NameCase{kCtrl, kShift, 0x41, u"Ctrl + Shift + A"},
                             NameCase{kShift, kAlt, 0x70, u"Shift + Alt + F1"}, NameCase{0, kAlt, 0x39, u"Alt + 9"},
                             NameCase{kShift, 0, 0, u"Shift"}, NameCase{0, 0, 0x30, u"0"}, NameCase{0, 0, 0, u""},
                             // A modifier slot holding another key is named like a key.
                             NameCase{0x41, 0, 0x42, u"A + B"}));

// 0x60 to 0x69 give Num 0 to Num 9 and 0x70 to 0x87 give F1 to F24, so 0x88, just past the end,
// falls back to hex, as do gaps such as 0x40 before A. The fallback keeps at least two upper-case
// digits, so 0x01 stays 0x01 while 0x1AB keeps all three.
INSTANTIATE_TEST_SUITE_P(
    KeyNames, HotKeyNameTest,
    testing::Values(
        // Ends of every range.
        NameCase{0, 0, 0x39, u"9"}, NameCase{0, 0, 0x41, u"A"}, NameCase{0, 0, 0x5A, u"Z"},
        NameCase{0, 0, 0x60, u"Num 0"}, NameCase{0, 0, 0x69, u"Num 9"}, NameCase{0, 0, 0x87, u"F24"},
        NameCase{0, 0, 0x7B, u"F12"}, NameCase{0, 0, 0xBA, u";:"}, NameCase{0, 0, 0xBB, u"=+"},
        NameCase{0, 0, 0xBC, u",<"}, NameCase{0, 0, 0xBD, u"-_"}, NameCase{0, 0, 0xBE, u".>"},
        NameCase{0, 0, 0xBF, u"/?"}, NameCase{0, 0, 0xDB, u"[{"}, NameCase{0, 0, 0xDC, u"\\|"},
        NameCase{0, 0, 0xDD, u"]}"}, NameCase{0, 0, 0xDE, u"'\""},
        // Named keys.
        NameCase{0, 0, 0x08, u"Back"}, NameCase{0, 0, 0x09, u"Tab"}, NameCase{0, 0, 0x0D, u"Return"},
        NameCase{0, 0, 0x13, u"Pause"}, NameCase{0, 0, 0x14, u"Cap"}, NameCase{0, 0, 0x20, u"Space"},
        NameCase{0, 0, 0x21, u"PageUp"}, NameCase{0, 0, 0x22, u"PageDown"}, NameCase{0, 0, 0x23, u"End"},
        NameCase{0, 0, 0x24, u"Home"}, NameCase{0, 0, 0x25, u"Left"}, NameCase{0, 0, 0x26, u"Up"},
        NameCase{0, 0, 0x27, u"Right"}, NameCase{0, 0, 0x28, u"Down"}, NameCase{0, 0, 0x29, u"Select"},
        NameCase{0, 0, 0x2A, u"Print"}, NameCase{0, 0, 0x2B, u"Execute"}, NameCase{0, 0, 0x2C, u"PrtSc"},
        NameCase{0, 0, 0x2D, u"Insert"}, NameCase{0, 0, 0x2E, u"DDelete"}, NameCase{0, 0, 0x2F, u"Help"},
        NameCase{0, 0, 0x5B, u"LWin"}, NameCase{0, 0, 0x5C, u"RWin"}, NameCase{0, 0, 0x5D, u"Apps"},
        NameCase{0, 0, 0x5F, u"Sleep"}, NameCase{0, 0, 0x6A, u"*"}, NameCase{0, 0, 0x6B, u"+"},
        NameCase{0, 0, 0x6C, u"Separator"}, NameCase{0, 0, 0x6D, u"-"}, NameCase{0, 0, 0x6E, u"."},
        NameCase{0, 0, 0x6F, u"/"}, NameCase{0, 0, 0x90, u"NumLock"}, NameCase{0, 0, 0x91, u"Scroll"},
        // Keys no table names: two upper-case hexadecimal digits at least.
        NameCase{0, 0, 0xDF, u"0xDF"}, NameCase{0, 0, 0x01, u"0x01"}, NameCase{0, 0, 0x40, u"0x40"},
        NameCase{0, 0, 0x5E, u"0x5E"}, NameCase{0, 0, 0x88, u"0x88"}, NameCase{0, 0, 0xC1, u"0xC1"},
        NameCase{0, 0, 0xDA, u"0xDA"}, NameCase{0, 0, kCtrl, u"0x11"}, NameCase{0, 0, 0x1AB, u"0x1AB"}));

} // namespace
