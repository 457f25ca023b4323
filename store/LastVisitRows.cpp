#include "store/LastVisitRows.h"

#include <QStringView>

#include <algorithm>

namespace mv::store {
namespace {

constexpr qsizetype kHexDigits = 8;
// Three blanks and the longest title a record holds.
constexpr qsizetype kMaxRowTextLength = 3 + kMaxTextLength;

QString hex8(std::uint32_t value) {
    return QString::number(value, 16).rightJustified(kHexDigits, QLatin1Char('0'));
}

// The value of a hex digit, or -1. QString::toUInt would also take a sign, blanks or a "0x"
// prefix, none of which a stored row may carry.
int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

std::optional<std::uint32_t> parseHex8(QStringView digits) {
    std::uint32_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

QString formatLastVisitRow(const LastVisitEntry& entry) {
    const std::uint32_t browsers = static_cast<std::uint32_t>(entry.browserVariant) << 16 | entry.browser;
    return hex8(entry.fingerprint).toUpper() + hex8(browsers) + entry.text + QStringLiteral(" <") + entry.address +
           QLatin1Char('>');
}

std::optional<LastVisitEntry> parseLastVisitRow(const QString& row) {
    if (row.size() < 2 * kHexDigits) {
        return std::nullopt;
    }
    const QStringView view(row);
    const auto fingerprint = parseHex8(view.first(kHexDigits));
    const auto browsers = parseHex8(view.sliced(kHexDigits, kHexDigits));
    if (!fingerprint || !browsers) {
        return std::nullopt;
    }

    LastVisitEntry entry;
    entry.fingerprint = *fingerprint;
    entry.browser = static_cast<std::uint16_t>(*browsers & 0xFFFFu);
    entry.browserVariant = static_cast<std::uint16_t>(*browsers >> 16);

    // Nothing is escaped when a row is written: a title that holds "<" ends at it, and the rest
    // of the title goes to the address.
    const QStringView rest = view.sliced(2 * kHexDigits);
    const qsizetype open = rest.indexOf(QLatin1Char('<'));
    QStringView text = open < 0 ? rest : rest.first(open);
    QStringView address = open < 0 ? QStringView() : rest.sliced(open + 1);
    if (open >= 0 && text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    if (address.endsWith(QLatin1Char('>'))) {
        address.chop(1);
    }
    entry.text = text.first(std::min(text.size(), kMaxRowTextLength)).toString();
    entry.address = address.first(std::min<qsizetype>(address.size(), kMaxTextLength)).toString();
    return entry;
}

} // namespace mv::store
