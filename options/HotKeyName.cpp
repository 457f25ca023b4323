/*
 * Names Windows virtual-key codes for display. Digits and letters become their own character, and
 * numpad digits and function keys become a numbered name. Other keys are looked up in a table
 * sorted by code, and anything else is shown in hex. hotKeyName joins the names of the nonzero
 * modifiers and the key with " + ". Modifiers outside Ctrl, Shift and Alt fall back to keyName.
 */
#include "options/HotKeyName.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace mv::options {
namespace {

// Entries point at static UTF-16 literals, so the table needs no construction at run time.
struct NamedKey {
    std::uint32_t code;
    const char16_t* name;
};

// Keys whose name is a word or a symbol; sorted by code for the lookup below.
constexpr std::array kNamedKeys{
    NamedKey{0x08, u"Back"},
    NamedKey{0x09, u"Tab"},
    NamedKey{0x0D, u"Return"},
    NamedKey{0x13, u"Pause"},
    NamedKey{0x14, u"Cap"},
    NamedKey{0x20, u"Space"},
    NamedKey{0x21, u"PageUp"},
    NamedKey{0x22, u"PageDown"},
    NamedKey{0x23, u"End"},
    NamedKey{0x24, u"Home"},
    NamedKey{0x25, u"Left"},
    NamedKey{0x26, u"Up"},
    NamedKey{0x27, u"Right"},
    NamedKey{0x28, u"Down"},
    NamedKey{0x29, u"Select"},
    NamedKey{0x2A, u"Print"},
    NamedKey{0x2B, u"Execute"},
    NamedKey{0x2C, u"PrtSc"},
    NamedKey{0x2D, u"Insert"},
    NamedKey{0x2E, u"DDelete"},
    NamedKey{0x2F, u"Help"},
    NamedKey{0x5B, u"LWin"},
    NamedKey{0x5C, u"RWin"},
    NamedKey{0x5D, u"Apps"},
    NamedKey{0x5F, u"Sleep"},
    NamedKey{0x6A, u"*"},
    NamedKey{0x6B, u"+"},
    NamedKey{0x6C, u"Separator"},
    NamedKey{0x6D, u"-"},
    NamedKey{0x6E, u"."},
    NamedKey{0x6F, u"/"},
    NamedKey{0x90, u"NumLock"},
    NamedKey{0x91, u"Scroll"},
    // The punctuation keys of a US keyboard, named by both their characters.
    NamedKey{0xBA, u";:"},
    NamedKey{0xBB, u"=+"},
    NamedKey{0xBC, u",<"},
    NamedKey{0xBD, u"-_"},
    NamedKey{0xBE, u".>"},
    NamedKey{0xBF, u"/?"},
    NamedKey{0xC0, u"`~"},
    NamedKey{0xDB, u"[{"},
    NamedKey{0xDC, u"\\|"},
    NamedKey{0xDD, u"]}"},
    NamedKey{0xDE, u"'\""},
};

// lower_bound in keyName relies on this order; an entry added out of order stops the build instead
// of silently failing to be found.
static_assert(std::is_sorted(kNamedKeys.begin(), kNamedKeys.end(),
                             [](const NamedKey& a, const NamedKey& b) { return a.code < b.code; }));

bool within(std::uint32_t code, std::uint32_t first, std::uint32_t last) {
    return code >= first && code <= last;
}

QString modifierName(std::uint32_t code) {
    switch (code) {
    case kVkControl:
        return QStringLiteral("Ctrl");
    case kVkShift:
        return QStringLiteral("Shift");
    case kVkAlt:
        return QStringLiteral("Alt");
    default:
        // A profile edited by hand may hold any key here; name it rather than hide it.
        return keyName(code);
    }
}

} // namespace

QString keyName(std::uint32_t virtualKey) {
    if (virtualKey == 0) {
        return {};
    }
    // In these ranges the virtual-key code equals the ASCII code of '0'-'9' and 'A'-'Z', so the
    // code itself is the character.
    if (within(virtualKey, 0x30, 0x39) || within(virtualKey, 0x41, 0x5A)) {
        return QString(QChar(static_cast<char16_t>(virtualKey)));
    }
    if (within(virtualKey, 0x60, 0x69)) {
        // The numpad digit is the offset from 0x60; for example, 0x65 gives "Num 5".
        return QStringLiteral("Num %1").arg(virtualKey - 0x60);
    }
    if (within(virtualKey, 0x70, 0x87)) {
        // 0x70 is F1, so 0x74 gives "F5" and the last code, 0x87, gives "F24".
        return QStringLiteral("F%1").arg(virtualKey - 0x70 + 1);
    }
    // lower_bound returns the first entry whose code is not below the one asked for; the equality
    // test below rejects a near miss such as 0x15, which lands on 0x20.
    const auto* found = std::lower_bound(kNamedKeys.begin(), kNamedKeys.end(), virtualKey,
                                         [](const NamedKey& key, std::uint32_t code) { return key.code < code; });
    if (found != kNamedKeys.end() && found->code == virtualKey) {
        return QString::fromUtf16(found->name);
    }
    // Unnamed codes show as "0x" and at least two upper-case hex digits; for example, 0x7 gives
    // "0x07" and 0xE5 gives "0xE5".
    return QStringLiteral("0x") + QString::number(virtualKey, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString hotKeyName(std::uint32_t modifier1, std::uint32_t modifier2, std::uint32_t virtualKey) {
    QStringList parts;
    // Zero codes are skipped, so (0, Ctrl, F5) gives "Ctrl + F5" and all three zero give an empty
    // string.
    for (const std::uint32_t modifier : {modifier1, modifier2}) {
        if (modifier != 0) {
            parts.append(modifierName(modifier));
        }
    }
    if (virtualKey != 0) {
        parts.append(keyName(virtualKey));
    }
    return parts.join(QStringLiteral(" + "));
}

} // namespace mv::options
