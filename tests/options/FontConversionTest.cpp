/*
 * Checks the conversion between a QFont and the StoredFont record kept in the Windows layout, in
 * both directions. A pixel size is held as a negative height, bold as weight 700, and italic and
 * underline as 0 or 1 flags. Values that no font could have must still turn into a usable font.
 */
#include "options/FontConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

using namespace mv;
using namespace mv::options;

namespace {

TEST(FontConversion, RoundTripsThroughTheWindowsLayout) {
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPixelSize(15);
    chosen.setBold(true);
    chosen.setItalic(true);

    const StoredFont stored = fromQFont(chosen);
    // A negative height stands for a pixel size: 15 px is stored as -15.
    EXPECT_EQ(stored.height, -15);
    EXPECT_EQ(stored.weight, 700);
    EXPECT_EQ(stored.italic, 1);
    EXPECT_EQ(stored.underline, 0);
    EXPECT_EQ(QString::fromUtf16(stored.faceName), QStringLiteral("DejaVu Sans"));

    const QFont font = toQFont(stored);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
}

TEST(FontConversion, HostileValuesStillGiveAUsableFont) {
    StoredFont stored{};
    // The lowest int32 height cannot be negated within int32, yet the pixel size must come out
    // between 1 and 1000.
    stored.height = std::numeric_limits<std::int32_t>::min();
    stored.weight = 123456;
    // With no NUL in the face name, the conversion must stop at the array's end: the family is the
    // whole array, 32 characters.
    std::fill(std::begin(stored.faceName), std::end(stored.faceName), u'x'); // no terminating NUL
    const QFont font = toQFont(stored);
    EXPECT_GT(font.pixelSize(), 0);
    EXPECT_LE(font.pixelSize(), 1000);
    EXPECT_EQ(font.family().size(), 32);
}

} // namespace
