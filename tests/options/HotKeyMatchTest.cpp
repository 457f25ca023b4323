/*
 * Table tests for the hot-key rules. matches compares a HotKey, two modifier key codes and a key
 * code where 0 means unset, with a KeyPress, a key code plus held Shift, Ctrl and Alt flags.
 * hotKeyAction picks the request a press makes from the grab and panel hot keys and whether the
 * hot-key edit is capturing. capturedHotKey gives the hot key the edit stores for a press, an
 * empty one to clear it, or nothing to leave the edit alone. A last test reads both hot keys from
 * the options block.
 */
#include "options/HotKeyMatch.h"

#include "foundation/SettingsBlocks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mv::options {

// Kept in the options namespace so googletest finds it by argument lookup and prints HotKey fields
// in hex in failure messages.
void PrintTo(const HotKey& key, std::ostream* out) {
    *out << std::hex << "{0x" << key.modifier1 << ", 0x" << key.modifier2 << ", 0x" << key.key << "}";
}

} // namespace mv::options

using namespace mv;
using namespace mv::options;

namespace {

constexpr std::uint32_t kCtrl = 0x11;
constexpr std::uint32_t kShift = 0x10;
constexpr std::uint32_t kAlt = 0x12;
constexpr std::uint32_t kGrave = 0xC0;
constexpr std::uint32_t kZ = 0x5A;
constexpr std::uint32_t kF5 = 0x74;
constexpr std::uint32_t kEscape = 0x1B;

// Which modifiers are held.
constexpr unsigned kNone = 0;
// Bit flags for press(): combine with | to hold several modifiers.
constexpr unsigned kS = 1;
constexpr unsigned kC = 2;
constexpr unsigned kA = 4;

KeyPress press(std::uint32_t key, unsigned held = kNone) {
    // Turns each bit into its flag, filling the press as key, then Shift, Ctrl and Alt.
    return {key, (held & kS) != 0, (held & kC) != 0, (held & kA) != 0};
}

struct MatchCase {
    HotKey hotKey;
    KeyPress press;
    bool matches;
    const char* why;
};

// Failure messages name a case by its reason instead of its raw bytes.
void PrintTo(const MatchCase& value, std::ostream* out) {
    *out << value.why;
}

class HotKeyMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(HotKeyMatching, FollowsModifiersAndKey) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(matches(c.hotKey, c.press), c.matches) << testing::PrintToString(c.hotKey);
}

// Rules the rows fix: held modifiers beyond those named still match; a hot key with no key matches
// any press while its modifier is held; an all-zero hot key never matches; a stored modifier code
// other than Ctrl, Shift or Alt never matches.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyMatching,
    testing::Values(MatchCase{{kCtrl, 0, kGrave}, press(kGrave, kC), true, "the default grab key"},
                    MatchCase{{kCtrl, 0, kGrave}, press(kGrave), false, "its key without Ctrl"},
                    MatchCase{{kCtrl, 0, kGrave}, press(kZ, kC), false, "Ctrl with another key"},
                    MatchCase{{kCtrl, 0, kGrave}, press(kGrave, kC | kS | kA), true, "more modifiers held than named"},
                    MatchCase{{kCtrl, kShift, kF5}, press(kF5, kC | kS), true, "two modifiers"},
                    MatchCase{{kCtrl, kShift, kF5}, press(kF5, kC), false, "the second modifier missing"},
                    MatchCase{{kShift, kCtrl, kF5}, press(kF5, kS), false, "the other one missing"},
                    MatchCase{{kAlt, 0, kZ}, press(kZ, kA), true, "Alt"},
                    MatchCase{{kAlt, 0, kZ}, press(kZ, kC), false, "Ctrl is not Alt"},
                    MatchCase{{0, 0, kF5}, press(kF5), true, "a key alone"},
                    MatchCase{{0, 0, kF5}, press(kF5, kC), true, "a key alone, whatever is held"},
                    MatchCase{{kShift, 0, 0}, press(kZ, kS), true, "a modifier alone: any key while it is held"},
                    MatchCase{{kShift, 0, 0}, press(kShift, kS), true, "a modifier alone: its own press"},
                    MatchCase{{kShift, 0, 0}, press(kZ), false, "a modifier alone, not held"},
                    MatchCase{{0, 0, 0}, press(kZ), false, "no hot key"},
                    MatchCase{{0, 0, 0}, press(kZ, kS | kC | kA), false, "no hot key, modifiers held"},
                    MatchCase{{0x41, 0, kZ}, press(kZ, kS | kC | kA), false, "a stored modifier that is no modifier"}));

struct ActionCase {
    KeyPress press;
    HotKey grab;
    HotKey panel;
    bool capturing;
    HotKeyAction action;
    const char* why;
};

void PrintTo(const ActionCase& value, std::ostream* out) {
    *out << value.why;
}

class HotKeyActions : public testing::TestWithParam<ActionCase> {};

TEST_P(HotKeyActions, PickTheRequest) {
    const ActionCase& c = GetParam();
    EXPECT_EQ(hotKeyAction(c.press, c.grab, c.panel, c.capturing), c.action);
}

const HotKey kGrab{kCtrl, 0, kGrave};
const HotKey kPanel{kCtrl, 0, kZ};

// The grab key is checked before the panel key, so equal keys, or a grab of Ctrl alone against
// Ctrl+Z, give Grab. While capturing, every press becomes Capture, Escape included, except a press
// with key 0xFF; a press with key 0 gives None.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyActions,
    testing::Values(
        ActionCase{press(kGrave, kC), kGrab, kPanel, false, HotKeyAction::Grab, "the grab key"},
        ActionCase{press(kZ, kC), kGrab, kPanel, false, HotKeyAction::TogglePanel, "the panel key"},
        ActionCase{press(kF5, kC), kGrab, kPanel, false, HotKeyAction::None, "neither"},
        ActionCase{press(kGrave, kC), kGrab, kGrab, false, HotKeyAction::Grab, "equal keys: the grab wins"},
        ActionCase{press(kZ, kC),
                   {kCtrl, 0, 0},
                   kPanel,
                   false,
                   HotKeyAction::Grab,
                   "a grab key of Ctrl alone covers the panel key"},
        ActionCase{press(kGrave, kC), kGrab, kPanel, true, HotKeyAction::Capture, "the hot-key edit takes every key"},
        ActionCase{press(kEscape), kGrab, kPanel, true, HotKeyAction::Capture, "even Escape"},
        ActionCase{press(0xFF, kC), {kCtrl, 0, 0}, kPanel, true, HotKeyAction::None, "a record that is no key press"},
        ActionCase{press(0, kC), {kCtrl, 0, 0}, kPanel, false, HotKeyAction::None, "no key"},
        ActionCase{press(kGrave, kC), {}, {}, false, HotKeyAction::None, "no hot keys at all"}));

struct CaptureCase {
    KeyPress press;
    std::optional<HotKey> captured;
    const char* why;
};

void PrintTo(const CaptureCase& value, std::ostream* out) {
    *out << value.why;
}

class HotKeyCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(HotKeyCapture, MakesTheHotKey) {
    const CaptureCase& c = GetParam();
    EXPECT_EQ(capturedHotKey(c.press), c.captured);
}

// A modifier pressed alone gives just that modifier, dropping any other held one. Another key
// needs Ctrl or Alt, and Shift alone is refused. Modifiers are kept in the order Ctrl, Shift, Alt,
// at most two, so with all three held Alt is dropped. Backspace or Delete with nothing held gives
// the empty hot key, and Escape always leaves the edit alone.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyCapture,
    testing::Values(CaptureCase{press(kShift, kS), HotKey{kShift, 0, 0}, "Shift alone"},
                    CaptureCase{press(kCtrl, kC | kS), HotKey{kCtrl, 0, 0}, "Ctrl pressed while Shift is held"},
                    CaptureCase{press(kAlt, kA), HotKey{kAlt, 0, 0}, "Alt alone"},
                    CaptureCase{press(kF5), std::nullopt, "a key without modifiers is refused"},
                    CaptureCase{press(kF5, kS), std::nullopt, "with Shift alone too"},
                    CaptureCase{press(0x08), HotKey{}, "Backspace clears the hot key"},
                    CaptureCase{press(0x2E), HotKey{}, "so does Delete"},
                    CaptureCase{press(0x2E, kC), HotKey{kCtrl, 0, 0x2E}, "with Ctrl, Delete is a key like others"},
                    CaptureCase{press(kGrave, kC), HotKey{kCtrl, 0, kGrave}, "Ctrl and a key"},
                    CaptureCase{press(kZ, kS | kC), HotKey{kCtrl, kShift, kZ}, "Ctrl comes before Shift"},
                    CaptureCase{press(kZ, kS | kA), HotKey{kShift, kAlt, kZ}, "Shift before Alt"},
                    CaptureCase{press(kZ, kC | kA), HotKey{kCtrl, kAlt, kZ}, "Ctrl before Alt"},
                    CaptureCase{press(kZ, kS | kC | kA), HotKey{kCtrl, kShift, kZ}, "all three: Alt is dropped"},
                    CaptureCase{press(kEscape), std::nullopt, "Escape leaves the edit alone"},
                    CaptureCase{press(kEscape, kC), std::nullopt, "with modifiers too"}));

TEST(HotKeyMatch, TheOptionsBlockHoldsBothHotKeys) {
    foundation::SetBlock block = foundation::SetBlock::defaults();
    EXPECT_EQ(grabHotKey(block), (HotKey{kCtrl, 0, kGrave}));
    // The default panel key needs Alt as well as Ctrl, so it does not take Ctrl+Z from other
    // programs.
    EXPECT_EQ(panelHotKey(block), (HotKey{kCtrl, kAlt, kZ})) << "Ctrl+Z is undo everywhere";
    // Changing the block's fields changes the hot keys read from it, so both are read from the
    // block each time and not fixed at the defaults.
    block.grabModifier2 = kAlt;
    block.panelKey = kF5;
    EXPECT_EQ(grabHotKey(block), (HotKey{kCtrl, kAlt, kGrave}));
    EXPECT_EQ(panelHotKey(block), (HotKey{kCtrl, kAlt, kF5}));
}

} // namespace
