/*
 * Maps X keysyms to the virtual-key numbers the settings use. Letters, digits, keypad digits and
 * F1 to F24 are contiguous keysym runs, so they are translated by offset. Every other key is found
 * by binary search in a table sorted by keysym, and a static_assert checks that order at compile
 * time. virtualKeyForKey combines the first two levels of one key, preferring the first unless
 * NumLock makes the keypad's digits apply.
 */
#include "platform/KeysymVirtualKeys.h"

#include <algorithm>
#include <array>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace mv::platform {
namespace {

struct KeysymKey {
    std::uint32_t keysym;
    std::uint32_t virtualKey;
};

// Keys outside the letter, digit and function key runs; sorted by keysym for the lookup below.
constexpr std::array kSingleKeys = std::to_array<KeysymKey>({
    {XK_space, 0x20},        {XK_apostrophe, 0xDE},   {XK_comma, 0xBC},
    {XK_minus, 0xBD},        {XK_period, 0xBE},       {XK_slash, 0xBF},
    {XK_semicolon, 0xBA},    {XK_less, 0xE2}, // the extra key beside the left Shift of European keyboards
    {XK_equal, 0xBB},        {XK_bracketleft, 0xDB},  {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD}, {XK_grave, 0xC0},        {XK_ISO_Level3_Shift, 0x12}, // the right Alt of many layouts
    {XK_ISO_Left_Tab, 0x09}, {XK_BackSpace, 0x08},    {XK_Tab, 0x09},
    {XK_Clear, 0x0C},        {XK_Return, 0x0D},       {XK_Pause, 0x13},
    {XK_Scroll_Lock, 0x91},  {XK_Sys_Req, 0x2C},      {XK_Escape, 0x1B},
    {XK_Home, 0x24},         {XK_Left, 0x25},         {XK_Up, 0x26},
    {XK_Right, 0x27},        {XK_Down, 0x28},         {XK_Prior, 0x21},
    {XK_Next, 0x22},         {XK_End, 0x23},          {XK_Select, 0x29},
    {XK_Print, 0x2C},        {XK_Execute, 0x2B},      {XK_Insert, 0x2D},
    {XK_Menu, 0x5D},         {XK_Cancel, 0x03},       {XK_Help, 0x2F},
    {XK_Break, 0x03},        {XK_Num_Lock, 0x90},     {XK_KP_Enter, 0x0D},
    {XK_KP_Home, 0x24},      {XK_KP_Left, 0x25},      {XK_KP_Up, 0x26},
    {XK_KP_Right, 0x27},     {XK_KP_Down, 0x28},      {XK_KP_Prior, 0x21},
    {XK_KP_Next, 0x22},      {XK_KP_End, 0x23},       {XK_KP_Begin, 0x0C},
    {XK_KP_Insert, 0x2D},    {XK_KP_Delete, 0x2E},    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},       {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},   {XK_KP_Divide, 0x6F},    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},      {XK_Control_L, 0x11},    {XK_Control_R, 0x11},
    {XK_Caps_Lock, 0x14},    {XK_Meta_L, 0x12},       {XK_Meta_R, 0x12},
    {XK_Alt_L, 0x12},        {XK_Alt_R, 0x12},        {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},      {XK_Delete, 0x2E},       {XF86XK_Sleep, 0x5F},
});

constexpr bool byKeysym(const KeysymKey& a, const KeysymKey& b) {
    return a.keysym < b.keysym;
}

// Checked at compile time, because lower_bound below gives wrong answers on an unsorted table.
static_assert(std::is_sorted(kSingleKeys.begin(), kSingleKeys.end(), byKeysym));

bool within(std::uint32_t value, std::uint32_t first, std::uint32_t last) {
    return value >= first && value <= last;
}

} // namespace

std::uint32_t virtualKeyForKeysym(std::uint32_t keysym) {
    // Lower and upper case give the same number: XK_c and XK_C both yield 0x41 + 2 = 0x43.
    if (within(keysym, XK_a, XK_z)) {
        return 0x41 + (keysym - XK_a);
    }
    if (within(keysym, XK_A, XK_Z)) {
        return 0x41 + (keysym - XK_A);
    }
    if (within(keysym, XK_0, XK_9)) {
        return 0x30 + (keysym - XK_0);
    }
    if (within(keysym, XK_KP_0, XK_KP_9)) {
        return 0x60 + (keysym - XK_KP_0);
    }
    // XK_F1 to XK_F24 are consecutive, so XK_F5 gives 0x70 + 4 = 0x74.
    if (within(keysym, XK_F1, XK_F24)) {
        return 0x70 + (keysym - XK_F1);
    }
    // lower_bound finds the first entry not below the keysym; only an equal keysym counts as a
    // match, and anything else gives 0.
    const auto found = std::lower_bound(kSingleKeys.begin(), kSingleKeys.end(), KeysymKey{keysym, 0}, byKeysym);
    return found != kSingleKeys.end() && found->keysym == keysym ? found->virtualKey : 0;
}

bool isKeypadKeysym(std::uint32_t keysym) {
    // The range covers every keypad keysym, the digits as well as navigation ones such as
    // XK_KP_Home.
    return within(keysym, XK_KP_Space, XK_KP_Equal);
}

std::uint32_t virtualKeyForKey(std::uint32_t firstLevel, std::uint32_t secondLevel, bool numLock) {
    const bool keypadNumber =
        within(secondLevel, XK_KP_0, XK_KP_9) || secondLevel == XK_KP_Decimal || secondLevel == XK_KP_Separator;
    // With NumLock on, a key whose levels are XK_KP_Home and XK_KP_7 gives 0x60 + 7 = 0x67; with
    // it off, the first level's table entry 0x24 is used.
    if (numLock && isKeypadKeysym(firstLevel) && keypadNumber) {
        return virtualKeyForKeysym(secondLevel);
    }
    const std::uint32_t named = virtualKeyForKeysym(firstLevel);
    // The second level counts only when the first has no number: a first level outside every run
    // and the table, with XK_2 below it, gives 0x32.
    return named != 0 ? named : virtualKeyForKeysym(secondLevel);
}

} // namespace mv::platform
