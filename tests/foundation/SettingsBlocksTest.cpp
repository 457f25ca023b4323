/*
 * Tests the settings kept in the profile's Settings section. SetBlock is stored as a 124-byte Set
 * value, enciphered except for its tail. StatusBlock is stored as Status, with window rectangles
 * checked against the desktop size. GeneralSettings is stored as plain keys. A block of the wrong
 * length, a rectangle that no longer fits and a non-numeric value each fall back to their
 * defaults. Also covered are updateOldDefaults, which moves an old panel hot key once, and the
 * default profile path under the config folder.
 */
#include "foundation/SettingsBlocks.h"
#include "foundation/AppSettings.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace mv;
using namespace mv::foundation;

namespace {

// StatusBlock places its default rectangles on, and checks stored ones against, this desktop size.
const QSize kDesktop(1920, 1080);
const QString kSection = QStringLiteral("Settings");

class SettingsBlocksTest : public testing::Test {
protected:
    mv::test::TestHome home;
    foundation::AppSettings settings{home.path(QStringLiteral("profile.conf"))};
};

// Only a 124-byte Set value is decoded; 0, 123 or 125 bytes each give a block equal, byte for
// byte, to the defaults.
TEST_F(SettingsBlocksTest, SetBlockOfAnyOtherLengthGivesTheDefaults) {
    for (const int length : {0, 123, 125}) {
        SCOPED_TRACE(length);
        settings.writeBinary(kSection, QStringLiteral("Set"), QByteArray(length, '\x7f'));
        const foundation::SetBlock block = foundation::SetBlock::load(settings);
        const foundation::SetBlock defaults = foundation::SetBlock::defaults();
        // The comparison is bytewise over the whole struct, so reserved fields must match as well.
        EXPECT_EQ(std::memcmp(&block, &defaults, sizeof block), 0);
        EXPECT_EQ(block.grabModifier1, 17u);
        EXPECT_EQ(block.grabKey, 192u);
        EXPECT_EQ(block.panelKey, 90u);
        EXPECT_EQ(block.hotItemCount, 20u);
        EXPECT_EQ(block.floatTransparency, 228u);
        EXPECT_EQ(block.insertPosition, 1u);
        EXPECT_EQ(block.expandWhileDragging, 0u);
        EXPECT_EQ(block.tooltipShowsLogin, 0u) << "passwords show in tooltips only when asked for";
    }
}

// Reserved bytes get a counting pattern and tooltipShowsLogin gets four distinct bytes, so both
// can be traced through save and load.
TEST_F(SettingsBlocksTest, SetBlockRoundTripKeepsReservedBytesAndIsEncipheredAtRest) {
    foundation::SetBlock block = foundation::SetBlock::defaults();
    block.hotItemCount = 33;
    block.customBrowserCount = 2;
    block.tooltipShowsLogin = 0x01020304;
    for (std::size_t i = 0; i < sizeof block.reserved84; ++i) {
        block.reserved84[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    block.save(settings);
    ASSERT_TRUE(settings.sync());

    const QByteArray stored = settings.readBinary(kSection, QStringLiteral("Set"));
    // 124 bytes: the first 120 are enciphered and the last 4 hold tooltipShowsLogin unchanged.
    ASSERT_EQ(stored.size(), 124);
    EXPECT_NE(std::memcmp(stored.constData(), &block, 120), 0) << "enciphered at rest";
    EXPECT_EQ(std::memcmp(stored.constData() + 120, &block.tooltipShowsLogin, 4), 0)
        << "the last 4 bytes lie outside the whole blocks and are stored as they are";

    // Reads through a second AppSettings on the synced file and expects every byte back, reserved
    // ones included.
    const foundation::SetBlock loaded = foundation::SetBlock::load(foundation::AppSettings(settings.path()));
    EXPECT_EQ(std::memcmp(&loaded, &block, sizeof block), 0);
}

// The default main panel is 253 by 520. It is centred across (1920 − 253) / 2 = 833, so it spans
// 833 to 1086, and its top is (1080 − 520) / 3 = 186. The float window's top-left is 940, 346.
TEST_F(SettingsBlocksTest, StatusDefaultsAreCentredAThirdDown) {
    const foundation::StatusBlock block = foundation::StatusBlock::load(settings, kDesktop);
    EXPECT_EQ(block.floatWindowVisible, 1u);
    EXPECT_EQ(block.mainPanelVisible, 0u);
    EXPECT_EQ(block.mainPanelRect.left, 833);
    EXPECT_EQ(block.mainPanelRect.right, 1086);
    EXPECT_EQ(block.mainPanelRect.top, 186);
    EXPECT_EQ(block.mainPanelRect.bottom, 706);
    EXPECT_EQ(block.floatWindowRect.left, 940);
    EXPECT_EQ(block.floatWindowRect.top, 346);
}

// A stored rectangle is kept while it fits within the desktop and at least one of its top corners
// is on screen. Otherwise load replaces it with defaultRect for the main panel size. A rectangle
// 1200 tall or 2000 wide, one with both top corners left of 0, and one whose top is at −600 are
// all replaced.
TEST_F(SettingsBlocksTest, StoredRectanglesThatNoLongerFitGetTheirDefaults) {
    struct Case {
        const char* name;
        foundation::StoredRect rect;
        bool kept;
    };
    const Case cases[] = {
        {"inside", {10, 10, 263, 530}, true},
        {"larger than the desktop", {0, 0, 253, 1200}, false},
        {"wider than the desktop", {0, 0, 2000, 520}, false},
        {"left part off the screen, top-right corner on it", {-100, 10, 153, 530}, true},
        {"right part off the screen, top-left corner on it", {1800, 10, 2053, 530}, true},
        {"both top corners off the screen", {-300, 10, -47, 530}, false},
        {"above the screen", {10, -600, 263, -80}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::StatusBlock block = foundation::StatusBlock::defaults(kDesktop);
        block.mainPanelRect = c.rect;
        block.save(settings);
        const foundation::StatusBlock loaded = foundation::StatusBlock::load(settings, kDesktop);
        const foundation::StoredRect expected =
            c.kept ? c.rect : foundation::StatusBlock::defaultRect(foundation::StatusBlock::kMainPanelSize, kDesktop);
        EXPECT_EQ(std::memcmp(&loaded.mainPanelRect, &expected, sizeof expected), 0);
    }
}

// setCurrentTab stores the tab as a number, and a raw currentTabValue above 2, here 5, reads back
// as the first tab, AllItems.
TEST_F(SettingsBlocksTest, StatusRoundTripAndTabAboveTwoCountsAsFirst) {
    foundation::StatusBlock block = foundation::StatusBlock::defaults(kDesktop);
    block.classicMode = 1;
    block.setCurrentTab(foundation::PanelTab::LastItems);
    block.save(settings);
    foundation::StatusBlock loaded = foundation::StatusBlock::load(settings, kDesktop);
    EXPECT_EQ(loaded.classicMode, 1u);
    EXPECT_EQ(loaded.currentTab(), foundation::PanelTab::LastItems);

    loaded.currentTabValue = 5;
    loaded.save(settings);
    EXPECT_EQ(foundation::StatusBlock::load(settings, kDesktop).currentTab(), foundation::PanelTab::AllItems);

    // 47 bytes is not the Status length, so load returns the defaults; floatWindowVisible shows
    // it.
    settings.writeBinary(kSection, QStringLiteral("Status"), QByteArray(47, '\0'));
    EXPECT_EQ(foundation::StatusBlock::load(settings, kDesktop).floatWindowVisible, 1u)
        << "wrong length gives the defaults";
}

// filter and import read as numbers and fall back to 1 and 0 when absent or not numeric, and path
// stays empty when absent or empty. reopenLastDatabase and lastDatabase are never written in these
// cases, so they read as true and empty.
TEST_F(SettingsBlocksTest, GeneralValuesReadAsTheirDefaultsUnlessStoredAsNumbers) {
    struct Case {
        const char* name;
        QString storedFilter; // each written as the profile's text when not null
        QString storedImport;
        QString storedPath;
        foundation::GeneralSettings expected;
    };
    const Case cases[] = {
        {"a new profile", {}, {}, {}, {1, 0, QString(), true, QString()}},
        {"stored values",
         QStringLiteral("0"),
         QStringLiteral("1"),
         QStringLiteral("/opt/markvault/markvault"),
         {0, 1, QStringLiteral("/opt/markvault/markvault"), true, QString()}},
        {"not numbers",
         QStringLiteral("on"),
         QStringLiteral(""),
         QStringLiteral(""),
         {1, 0, QString(), true, QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<QString, QString> stored[] = {{QStringLiteral("filter"), c.storedFilter},
                                                      {QStringLiteral("import"), c.storedImport},
                                                      {QStringLiteral("path"), c.storedPath}};
        for (const auto& [key, value] : stored) {
            // A null value removes the key, so a value left by an earlier case cannot leak into
            // the next one.
            if (value.isNull()) {
                settings.remove(kSection, key);
            } else {
                settings.writeString(kSection, key, value);
            }
        }
        const foundation::GeneralSettings loaded = foundation::GeneralSettings::load(settings);
        EXPECT_EQ(loaded.filter, c.expected.filter);
        EXPECT_EQ(loaded.importState, c.expected.importState);
        EXPECT_EQ(loaded.path, c.expected.path);
        EXPECT_EQ(loaded.reopenLastDatabase, c.expected.reopenLastDatabase) << "a start opens the last database";
        EXPECT_EQ(loaded.lastDatabase, c.expected.lastDatabase);
    }

    // Every field differs from its default, so the reread shows that each one was stored; filter
    // and import come back as integers.
    const foundation::GeneralSettings changed{0, 1, QStringLiteral("/usr/bin/markvault"), false,
                                              QStringLiteral("/home/u/links.mvd")};
    changed.save(settings);
    ASSERT_TRUE(settings.sync());
    const foundation::AppSettings reread(settings.path());
    EXPECT_EQ(reread.readInt(kSection, QStringLiteral("filter"), -1), 0);
    EXPECT_EQ(reread.readInt(kSection, QStringLiteral("import"), -1), 1);
    EXPECT_EQ(reread.readString(kSection, QStringLiteral("path")), changed.path);
    const foundation::GeneralSettings back = foundation::GeneralSettings::load(reread);
    EXPECT_FALSE(back.reopenLastDatabase);
    EXPECT_EQ(back.lastDatabase, changed.lastDatabase);
}

// Only the old default (modifier2 0, key 0x5A) with defaultsVersion 0 is moved, to modifier2 0x12.
// A key the user chose, a defaultsVersion of 1 or the new default leaves the block unchanged byte
// for byte. The second call returns false in every case.
TEST(OldDefaults, APanelHotKeyStillAtCtrlZMovesOnceAndAChosenOneStays) {
    struct Case {
        const char* name;
        std::uint32_t modifier2;
        std::uint32_t key;
        int version;
        bool moved;
    };
    const Case cases[] = {
        {"the old default", 0, 0x5A, 0, true},
        {"a key the user chose", 0, 0x74, 0, false},
        {"Ctrl+Z chosen again after the move", 0, 0x5A, 1, false},
        {"the new default", 0x12, 0x5A, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::SetBlock block = foundation::SetBlock::defaults();
        block.panelModifier1 = 0x11;
        block.panelModifier2 = c.modifier2;
        block.panelKey = c.key;
        foundation::GeneralSettings general;
        general.defaultsVersion = c.version;
        const foundation::SetBlock before = block;
        EXPECT_EQ(foundation::updateOldDefaults(block, general), c.moved);
        if (c.moved) {
            EXPECT_EQ(block.panelModifier2, 0x12u) << "Ctrl+Alt+Z";
            EXPECT_EQ(block.panelKey, 0x5Au);
        } else {
            EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
        }
        EXPECT_FALSE(foundation::updateOldDefaults(block, general)) << "once only";
    }
}

// defaultProfilePath must lie under home.configHome(), and a default-constructed AppSettings uses
// it. A group with a backslash, such as Settings\\Prompt, must survive sync and a fresh read, and
// an absent key in it gives the default passed in.
TEST_F(SettingsBlocksTest, ProfileLivesUnderTheXdgConfigFolder) {
    EXPECT_EQ(foundation::AppSettings::defaultProfilePath(),
              home.configHome() + QStringLiteral("/Markvault/Markvault Lite.conf"));
    foundation::AppSettings profile;
    profile.writeInt(QStringLiteral("Settings\\Prompt"), QStringLiteral("4"), 1);
    profile.writeString(kSection, QStringLiteral("path"), QStringLiteral("/opt/markvault/markvault"));
    ASSERT_TRUE(profile.sync());
    foundation::AppSettings reread;
    EXPECT_EQ(reread.readInt(QStringLiteral("Settings\\Prompt"), QStringLiteral("4"), 0), 1);
    EXPECT_EQ(reread.readInt(QStringLiteral("Settings\\Prompt"), QStringLiteral("3"), 7), 7);
    EXPECT_EQ(reread.readString(kSection, QStringLiteral("path")), QStringLiteral("/opt/markvault/markvault"));
}

} // namespace
