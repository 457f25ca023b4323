/*
 * Checks how FontSetting keeps a StoredFont in the settings file. store writes the record's raw
 * bytes as a binary value named after the setting in the Settings section and sets the flag "is"
 * plus that name to 1. load gives a font only when the flag is on and the value has exactly the
 * record's length of 92 bytes. The test runs in order: empty profile, store, load, then a cut
 * value and a cleared flag.
 */
#include "options/FontSetting.h"
#include "foundation/AppSettings.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string_view>

using namespace mv;
using namespace mv::options;

namespace {

TEST(FontSetting, StoresTheWindowsLayoutUnderItsNameAndFlag) {
    mv::test::TestHome home;
    foundation::AppSettings settings(home.path(QStringLiteral("profile.conf")));
    FontSetting tree(settings, QStringLiteral("fonttree"));
    EXPECT_FALSE(tree.load()) << "nothing chosen yet";

    StoredFont chosen{};
    chosen.height = -15;
    chosen.weight = 700;
    chosen.italic = 1;
    // chosen is zeroed and the copy leaves the last unit alone, so the face name keeps a
    // terminating NUL.
    std::u16string_view(u"DejaVu Sans").copy(chosen.faceName, std::size(chosen.faceName) - 1);
    tree.store(chosen);
    EXPECT_EQ(settings.readInt(QStringLiteral("Settings"), QStringLiteral("isfonttree"), 0), 1);

    const QByteArray raw = settings.readBinary(QStringLiteral("Settings"), QStringLiteral("fonttree"));
    // The value is the record byte for byte, with no header or conversion.
    ASSERT_EQ(raw.size(), 92);
    EXPECT_EQ(std::memcmp(raw.constData(), &chosen, sizeof chosen), 0);

    const auto loaded = tree.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::memcmp(&*loaded, &chosen, sizeof chosen), 0);

    // One byte short of the record: load must refuse it rather than read a partial font.
    settings.writeBinary(QStringLiteral("Settings"), QStringLiteral("fonttree"), raw.left(91));
    EXPECT_FALSE(tree.load()) << "a value of the wrong length keeps the current font";
    settings.writeBinary(QStringLiteral("Settings"), QStringLiteral("fonttree"), raw);
    // The correct bytes are restored first, so only the cleared flag can explain the refusal.
    settings.writeInt(QStringLiteral("Settings"), QStringLiteral("isfonttree"), 0);
    EXPECT_FALSE(tree.load()) << "with its flag off a stored font is not the chosen one";
}

} // namespace
