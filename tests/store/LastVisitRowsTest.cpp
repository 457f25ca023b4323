/*
 * Checks the text form of a last-visit row: eight uppercase hex digits of fingerprint, then four
 * lowercase hex digits of browser variant, then four of browser, then the row text and the address
 * in angle brackets. Round trips confirm that parsing undoes formatting. A table of malformed and
 * oversized rows pins down which rows are refused as std::nullopt, and how the others are split
 * and clipped.
 */
#include "store/LastVisitRows.h"
#include "store/Fingerprint.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mv::store {
// Found by argument-dependent lookup, so failures show the entry's fields.
static void PrintTo(const LastVisitEntry& e, std::ostream* out) {
    *out << std::hex << e.fingerprint << " browser " << e.browser << " variant " << e.browserVariant << " text \""
         << e.text.toStdString() << "\" address \"" << e.address.toStdString() << '"';
}
} // namespace mv::store

using namespace mv;
using store::LastVisitEntry;
using store::parseLastVisitRow;

namespace {

// Takes the browser before the variant, while the row text writes the variant first.
LastVisitEntry entry(std::uint32_t fingerprint, std::uint16_t browser, std::uint16_t variant, const QString& text,
                     const QString& address) {
    LastVisitEntry e;
    e.fingerprint = fingerprint;
    e.browser = browser;
    e.browserVariant = variant;
    e.text = text;
    e.address = address;
    return e;
}

TEST(LastVisitRows, RowSpellsFingerprintUpperAndBrowsersLowerHexBeforeTextAndAddress) {
    const LastVisitEntry e =
        entry(0x00ABCDEFu, 0x000Bu, 0x00FEu, QStringLiteral("   Qt docs"), QStringLiteral("https://doc.qt.io/"));
    // Variant 0x00FE appears as "00fe" before browser 0x000B as "000b". The row text keeps its
    // three leading blanks, and one blank separates it from "<".
    EXPECT_EQ(store::formatLastVisitRow(e), QStringLiteral("00ABCDEF00fe000b   Qt docs <https://doc.qt.io/>"));
}

TEST(LastVisitRows, WellFormedRowsComeBackAsTheyWereStored) {
    const QString longAddress = QStringLiteral("https://example.test/") + QString(store::kMaxTextLength - 21, u'p');
    const std::vector<LastVisitEntry> entries{
        entry(store::computeFingerprint(QStringLiteral("https://a.test/")), store::kDefaultBrowser, 0,
              QStringLiteral("   A page"), QStringLiteral("https://a.test/")),
        entry(0xFFFFFFFFu, 0xFFFFu, 0xFFFFu, QStringLiteral("   Max"), QStringLiteral("x")),
        entry(0, 0, 0, QStringLiteral("   "), QString()),
        entry(store::kNoFingerprint, 3, 1, QStringLiteral(u"   书签 > arrows -> fine"),
              QStringLiteral("ftp://b.test/a>b")),
        entry(0x12u, 1, 0, QStringLiteral("   Trailing blank "), longAddress),
    };
    // The entries cover all-ones numbers, all zeros with an empty address, non-Latin text with a
    // ">" inside the address, and text ending in a blank.
    for (const LastVisitEntry& e : entries) {
        const QString row = store::formatLastVisitRow(e);
        EXPECT_EQ(parseLastVisitRow(row), std::optional(e)) << row.toStdString();
    }
}

struct HostileRow {
    const char* name;
    QString row;
    std::optional<LastVisitEntry> expected;
};

TEST(LastVisitRows, HostileRowsAreRefusedOrReadWithoutOverrun) {
    const QString huge(100000, u'h');
    // Each of the first 16 characters must be a hex digit. A sign, blank, "x" or full-width digit
    // refuses the row, and so do fewer than 16 characters, while a lowercase fingerprint is
    // accepted. The text runs up to the first "<" and loses a blank just before it. The address
    // runs to a final ">" when there is one. Text is kept up to three blanks plus kMaxTextLength,
    // and the address up to kMaxTextLength.
    const std::vector<HostileRow> cases{
        {"empty", QString(), std::nullopt},
        {"fifteen characters", QStringLiteral("0012ABCD0002000"), std::nullopt},
        {"letter past F in the fingerprint", QStringLiteral("0012ABCG00020005   T <a>"), std::nullopt},
        {"letter past f in the browsers", QStringLiteral("0012ABCD0002000g   T <a>"), std::nullopt},
        {"sign", QStringLiteral("+012ABCD00020005   T <a>"), std::nullopt},
        {"blank", QStringLiteral(" 012ABCD00020005   T <a>"), std::nullopt},
        {"0x prefix", QStringLiteral("0x12ABCD00020005   T <a>"), std::nullopt},
        {"full-width digit", QStringLiteral(u"0012ABC０00020005   T <a>"), std::nullopt},
        {"numbers only", QStringLiteral("0012abcd00020005"), entry(0x0012ABCDu, 5, 2, QString(), QString())},
        {"title with < splits at the first", QStringLiteral("0012ABCD00020005   a<b <https://x.test/>"),
         entry(0x0012ABCDu, 5, 2, QStringLiteral("   a"), QStringLiteral("b <https://x.test/"))},
        {"no > at the end", QStringLiteral("0012ABCD00020005   T <https://x.test/"),
         entry(0x0012ABCDu, 5, 2, QStringLiteral("   T"), QStringLiteral("https://x.test/"))},
        {"no < at all", QStringLiteral("0012ABCD00020005   Just a title"),
         entry(0x0012ABCDu, 5, 2, QStringLiteral("   Just a title"), QString())},
        {"< as the last character", QStringLiteral("0012ABCD00020005   T <"),
         entry(0x0012ABCDu, 5, 2, QStringLiteral("   T"), QString())},
        {"huge address", QStringLiteral("0012ABCD00020005   T <") + huge + QLatin1Char('>'),
         entry(0x0012ABCDu, 5, 2, QStringLiteral("   T"), huge.left(store::kMaxTextLength))},
        {"huge title", QStringLiteral("0012ABCD00020005") + huge + QStringLiteral(" <a>"),
         entry(0x0012ABCDu, 5, 2, huge.left(3 + store::kMaxTextLength), QStringLiteral("a"))},
    };
    for (const HostileRow& c : cases) {
        // The case name is printed on failure, since the rows themselves can be 100000 characters
        // long.
        EXPECT_EQ(parseLastVisitRow(c.row), c.expected) << c.name;
    }
}

} // namespace
