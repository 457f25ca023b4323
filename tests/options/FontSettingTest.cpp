#include "options/FontSetting.h"
#include "options/AppSettings.h"
#include "options/FontConversion.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace mv::options;

namespace {

TEST(FontSetting, StoresTheWindowsLayoutAndRoundTripsThroughQFont) {
    mv::test::TestHome home;
    AppSettings settings(home.path(QStringLiteral("profile.conf")));
    FontSetting tree(settings, QStringLiteral("fonttree"));
    EXPECT_FALSE(tree.load()) << "nothing chosen yet";

    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPixelSize(15);
    chosen.setBold(true);
    chosen.setItalic(true);
    tree.store(fromQFont(chosen));
    EXPECT_EQ(settings.readInt(QStringLiteral("Settings"), QStringLiteral("isfonttree"), 0), 1);

    const QByteArray raw = settings.readBinary(QStringLiteral("Settings"), QStringLiteral("fonttree"));
    ASSERT_EQ(raw.size(), 92);
    StoredFont stored{};
    std::memcpy(&stored, raw.constData(), sizeof stored);
    EXPECT_EQ(stored.height, -15);
    EXPECT_EQ(stored.weight, 700);
    EXPECT_EQ(stored.italic, 1);
    EXPECT_EQ(QString::fromUtf16(stored.faceName), QStringLiteral("DejaVu Sans"));

    const auto loaded = tree.load();
    ASSERT_TRUE(loaded);
    const QFont font = toQFont(*loaded);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());

    settings.writeBinary(QStringLiteral("Settings"), QStringLiteral("fonttree"), raw.left(91));
    EXPECT_FALSE(tree.load()) << "a value of the wrong length keeps the current font";
}

TEST(FontSetting, HostileValuesStillGiveAUsableFont) {
    StoredFont stored{};
    stored.height = std::numeric_limits<std::int32_t>::min();
    stored.weight = 123456;
    std::fill(std::begin(stored.faceName), std::end(stored.faceName), u'x'); // no terminating NUL
    const QFont font = toQFont(stored);
    EXPECT_GT(font.pixelSize(), 0);
    EXPECT_LE(font.pixelSize(), 1000);
    EXPECT_EQ(font.family().size(), 32);
}

} // namespace
