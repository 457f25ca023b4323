/*
 * Tests the browser registry, which turns an executable path into a BrowserChoice triple,
 * remembers each browser it has met, and builds icons, menu entries and property-sheet rows from
 * that table. A registry takes two lookups: one finds an icon for an executable, the other
 * resolves a bare name on PATH. makeRegistry fixes both, so results do not depend on the machine
 * running the tests. Browsers become known only as browserFromPath or load meets them, so each
 * test calls those first and then queries browserPath, menuEntries, choiceRows or
 * browserIconIndex. The file also checks browserName, the webAddress rule, the built-in icon
 * resources and the desktop-entry icon lookup.
 */
#include "foundation/BrowserRegistry.h"
#include "foundation/AppSettings.h"
#include "foundation/SettingsBlocks.h"
#include "platform/DesktopEntries.h"
#include "store/BookmarkRecord.h"

#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::foundation;

namespace {

// Executables under /opt/custom have icons; nothing else does. Nothing is on PATH.
foundation::BrowserRegistry makeRegistry(const QStringList& onPath = {}) {
    // The first lambda stands in for the icon lookup and the second for the PATH search; every
    // registry built here sees only what these two return.
    return foundation::BrowserRegistry(
        [](const QString& exe) -> std::optional<QString> {
            return exe.startsWith(QLatin1String("/opt/custom/"))
                       ? std::optional<QString>(QStringLiteral("icon-") + exe.section(QLatin1Char('/'), -1))
                       : std::nullopt;
        },
        [onPath](const QString& name) {
            // An empty string means not found; a hit is reported as /usr/bin/<name>.
            return onPath.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        });
}

// Starts from a blank bookmark and sets only the browser id, variant and link flag, the three
// fields browserIconIndex is tested against.
mv::store::BookmarkRecord record(int browser, int variant = 0, bool link = true) {
    mv::store::BookmarkRecord r = mv::store::blankRecord();
    r.browser = static_cast<std::uint8_t>(browser);
    r.browserVariant = static_cast<std::uint8_t>(variant);
    r.isLink = link ? 1 : 0;
    return r;
}

// Each case expects a triple whose middle value is the id that browserPath takes. Matching uses
// the file name alone and ignores case, as FIREFOX.EXE under a Windows folder shows. An
// unrecognised path falls back to {1, 10, 0}, the same result an empty path gives.
TEST(BrowserRegistry, BuiltInsAreRecognisedByFileNameOnly) {
    foundation::BrowserRegistry registry = makeRegistry();
    struct Case {
        QString path;
        foundation::BrowserChoice expected;
    };
    const Case cases[] = {
        {QStringLiteral("C:\\Tools\\Mozilla\\FIREFOX.EXE"), {3, 12, 0}},
        {QStringLiteral("/usr/lib/firefox-esr/firefox-esr"), {3, 12, 0}},
        {QStringLiteral("/opt/google/chrome/google-chrome"), {5, 14, 0}},
        {QStringLiteral("/usr/bin/opera"), {6, 15, 0}},
        {QStringLiteral("chrome.exe"), {1, 10, 0}}, // no folder: never a built-in, and no icon
        {QString(), {1, 10, 0}},
        {QStringLiteral("/usr/lib/chromium/chromium"), {5, 14, 0}}, // Chrome's open-source build
        {QStringLiteral("/usr/bin/chromium-snapshot"), {1, 10, 0}}, // not a built-in, no desktop entry
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.browserFromPath(c.path), c.expected) << c.path.toStdString();
    }
    // Position 1 is known after the fallback cases above, while position 0 is not.
    EXPECT_TRUE(registry.isKnown(1));
    // Two paths above mapped to id 12, and browserPath keeps the later one, firefox-esr.
    EXPECT_EQ(registry.browserPath(12, 0), QStringLiteral("/usr/lib/firefox-esr/firefox-esr")) << "the last path met";
    EXPECT_FALSE(registry.isKnown(0));
}

// Each new custom path takes the next icon position (14, then 15) and the next variant under id
// 100. Meeting a path again, even with different case, returns its first choice instead of adding
// an entry.
TEST(BrowserRegistry, CustomBrowsersGetStablePositions) {
    foundation::BrowserRegistry registry = makeRegistry();
    const foundation::BrowserChoice brave = registry.browserFromPath(QStringLiteral("/opt/custom/brave"));
    EXPECT_EQ(brave, (foundation::BrowserChoice{14, 100, 0}));
    EXPECT_EQ(registry.browserFromPath(QStringLiteral("/opt/custom/vivaldi")), (foundation::BrowserChoice{15, 100, 1}));
    EXPECT_EQ(registry.browserFromPath(QStringLiteral("/OPT/custom/BRAVE")), brave) << "matched ignoring case";
    // Two entries after three calls, because the upper-cased brave path matched the first entry.
    EXPECT_EQ(registry.customPaths().size(), 2);
    EXPECT_EQ(registry.browserPath(100, 1), QStringLiteral("/opt/custom/vivaldi"));
    // A variant that was never assigned, or a built-in id that was never met, yields an empty
    // path.
    EXPECT_EQ(registry.browserPath(100, 5), QString());
    EXPECT_EQ(registry.browserPath(10, 0), QString());
    EXPECT_EQ(registry.browserPath(99, 0), QString()) << "outside the table counts as position 0, never met";

    // With two custom browsers the icon list has 16 entries, and a custom icon is the name from
    // the lookup rather than a resource.
    const std::vector<foundation::IconSource> icons = registry.icons();
    ASSERT_EQ(icons.size(), 16u);
    EXPECT_EQ(icons[14].name, QStringLiteral("icon-brave"));
    EXPECT_FALSE(icons[14].fromResource);
}

// Only Firefox and Brave are met here. With the link test, an unmet or unknown browser (Chrome's
// 14, id 10, id 77, or the unassigned custom variant 3) falls back to 1. Without the link test, id
// 14 still maps to 5, Chrome's own index. A record that is not a link gives 0 under the link test,
// and a null record gives 1.
TEST(BrowserRegistry, IconIndexes) {
    foundation::BrowserRegistry registry = makeRegistry();
    registry.browserFromPath(QStringLiteral("/usr/bin/firefox"));
    registry.browserFromPath(QStringLiteral("/opt/custom/brave"));
    struct Case {
        mv::store::BookmarkRecord record;
        int withLinkTest;
        int withoutLinkTest;
    };
    const Case cases[] = {
        {record(12), 3, 3},       {record(14), 1, 5}, // Chrome never met
        {record(100, 0), 14, 14}, {record(100, 3), 1, 1}, {record(12, 0, false), 0, 3},
        {record(10), 1, 1},       {record(77), 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.browserIconIndex(&c.record, true), c.withLinkTest) << int(c.record.browser);
        EXPECT_EQ(registry.browserIconIndex(&c.record, false), c.withoutLinkTest) << int(c.record.browser);
    }
    EXPECT_EQ(registry.browserIconIndex(nullptr, true), 1);
}

// Menus list only the browsers that have been met, in the order they were met. Menu positions
// count from 1. Position 0 and any position past the end both give the default id 10.
TEST(BrowserRegistry, MenusAndChoiceRows) {
    foundation::BrowserRegistry registry = makeRegistry();
    registry.browserFromPath(QStringLiteral("C:\\Program Files\\Internet Explorer\\iexplore.exe"));
    std::vector<foundation::BrowserMenuEntry> entries = registry.menuEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].label, QStringLiteral("Internet Explorer"));
    EXPECT_EQ(registry.browserFromMenuPosition(1).id, 11);
    EXPECT_EQ(registry.browserFromMenuPosition(0).id, 10);
    EXPECT_EQ(registry.browserFromMenuPosition(2).id, 10) << "past the end";

    registry.browserFromPath(QStringLiteral("/usr/bin/opera"));
    registry.browserFromPath(QStringLiteral("/opt/custom/brave"));
    entries = registry.menuEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].label, QStringLiteral("Opera"));
    EXPECT_EQ(entries[2].label, QStringLiteral("Brave"));
    EXPECT_EQ(registry.browserFromMenuPosition(3), (foundation::BrowserChoice{14, 100, 0}));

    // The property sheet's list names each browser as the menus do, never by its path.
    const std::vector<foundation::BrowserChoiceRow> rows = registry.choiceRows();
    // The rows are the Default Browser row followed by one row per menu entry: here, four rows for
    // three entries.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, QStringLiteral("Default Browser"));
    EXPECT_EQ(rows[0].value, 10u);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].text, entries[row - 1].label);
    }
    // A row's image is the browser's icon position: 6 for Opera, matching the first value of its
    // BrowserChoice {6, 15, 0}.
    EXPECT_EQ(rows[2].image, 6);
    EXPECT_EQ(rows[3].value, 100u);
    // choiceRowFor maps an id and variant back to a row: Opera (15) is row 2, Brave (100, 0) is
    // row 3, and an unassigned variant gives row 0, the default row.
    EXPECT_EQ(registry.choiceRowFor(15, 0), 2);
    EXPECT_EQ(registry.choiceRowFor(100, 0), 3);
    EXPECT_EQ(registry.choiceRowFor(100, 4), 0);
}

// browserName gives one display name per browser family, whatever the executable is called, and
// returns the fallback for anything it does not recognise.
TEST(BrowserRegistry, OneNamePerBrowserWhateverItsExecutableIsCalled) {
    const struct {
        const char* executable;
        const char* name;
    } cases[] = {
        {"/usr/lib/firefox-esr/firefox-esr", "Firefox"},
        {"/usr/bin/firefox", "Firefox"},
        {"/usr/bin/chromium", "Chromium"},
        {"/usr/lib/chromium/chromium", "Chromium"},
        {"/opt/google/chrome/chrome", "Google Chrome"},
        {"/usr/bin/google-chrome-stable", "Google Chrome"},
        {"/usr/bin/brave-browser", "Brave"},
        {"/usr/bin/surfer", "fallback"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundation::browserName(QString::fromLatin1(c.executable), QStringLiteral("fallback")),
                  QString::fromLatin1(c.name))
            << c.executable;
    }
}

// Four custom paths are stored, but customBrowserCount is 3, so entry 4 is never read. Entry 1
// exists but has no icon and entry 2 does not exist, so load keeps only entry 3. The PATH lookup
// finds firefox-esr, and load registers it under id 12.
TEST(BrowserRegistry, LoadFindsPathBrowsersAndKeepsOnlyUsableCustomOnes) {
    mv::test::TestHome home;
    mv::foundation::AppSettings settings(home.path(QStringLiteral("profile.conf")));
    const QString usable = home.writeFile(QStringLiteral("opt/custom/brave"), "#!");
    const QString noIcon = home.writeFile(QStringLiteral("opt/other/tool"), "#!");
    settings.writeString(QStringLiteral("Settings\\CustomBrowser"), QStringLiteral("1"), noIcon);
    settings.writeString(QStringLiteral("Settings\\CustomBrowser"), QStringLiteral("2"),
                         QStringLiteral("/gone/browser"));
    settings.writeString(QStringLiteral("Settings\\CustomBrowser"), QStringLiteral("3"), usable);
    settings.writeString(QStringLiteral("Settings\\CustomBrowser"), QStringLiteral("4"), QStringLiteral("/never/read"));
    mv::foundation::SetBlock set = mv::foundation::SetBlock::defaults();
    set.customBrowserCount = 3;

    foundation::BrowserRegistry registry(
        [&usable](const QString& exe) {
            return exe == usable ? std::optional<QString>(QStringLiteral("brave")) : std::nullopt;
        },
        [](const QString& name) {
            return name == QLatin1String("firefox-esr") ? QStringLiteral("/usr/bin/firefox-esr") : QString();
        });
    registry.load(settings, set);
    EXPECT_EQ(registry.customPaths(), QStringList{usable});
    EXPECT_TRUE(registry.isKnown(1));
    EXPECT_EQ(registry.browserPath(12, 0), QStringLiteral("/usr/bin/firefox-esr"));

    // save rewrites the custom list from the registry, numbering from 1, and sets
    // customBrowserCount to the number of entries written (here 1) whatever count was passed in.
    set.customBrowserCount = 0;
    registry.save(settings, set);
    EXPECT_EQ(set.customBrowserCount, 1u);
    EXPECT_EQ(settings.readString(QStringLiteral("Settings\\CustomBrowser"), QStringLiteral("1")), usable);
}

TEST(BrowserRegistry, WebAddressRule) {
    struct Case {
        QString address;
        bool web;
        QString after;
    };
    const Case cases[] = {
        {QString(), false, QString()},
        {QStringLiteral("example.com/page"), true, QStringLiteral("http://example.com/page")},
        {QStringLiteral("MAILTO:me@example.com"), false, QStringLiteral("MAILTO:me@example.com")},
        {QStringLiteral("C:\\docs\\a.txt"), false, QStringLiteral("C:\\docs\\a.txt")},
        {QStringLiteral("/home/me/doc.pdf"), false, QStringLiteral("/home/me/doc.pdf")},
        {QStringLiteral("ftp://ftp.example.com/"), true, QStringLiteral("ftp://ftp.example.com/")},
        {QStringLiteral("https://example.com"), true, QStringLiteral("https://example.com")},
    };
    for (const Case& c : cases) {
        const std::optional<QString> address = foundation::webAddress(c.address);
        EXPECT_EQ(address.has_value(), c.web) << c.address.toStdString();
        EXPECT_EQ(address.value_or(c.address), c.after);
    }
}

// Read from the PNG header itself: the core has no image classes, and needs none for this.
TEST(BrowserRegistry, BuiltInIconsAreSixteenPixelImages) {
    // Every built-in icon must come from a resource. The 24 bytes read cover the PNG signature,
    // the IHDR chunk type at offset 12, and the big-endian width and height at offsets 16 and 20,
    // both expected to be 16.
    for (const foundation::IconSource& icon : makeRegistry().icons()) {
        ASSERT_TRUE(icon.fromResource);
        QFile file(icon.name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << icon.name.toStdString();
        const QByteArray head = file.read(24);
        ASSERT_EQ(head.size(), 24);
        EXPECT_TRUE(head.startsWith("\x89PNG\r\n\x1a\n") && head.mid(12, 4) == "IHDR") << icon.name.toStdString();
        EXPECT_EQ(qFromBigEndian<quint32>(head.constData() + 16), 16u) << icon.name.toStdString();
        EXPECT_EQ(qFromBigEndian<quint32>(head.constData() + 20), 16u) << icon.name.toStdString();
    }
}

// XDG_DATA_DIRS points at a folder whose only entry runs another executable. The entry under the
// test home's .local/share/applications runs the browser through a quoted path followed by a %U
// field code. desktopEntryIcon must match the Exec executable despite the quotes and field code,
// return that entry's Icon, and give nothing for an executable that no entry runs.
TEST(DesktopEntries, TheIconOfTheEntryThatRunsTheExecutable) {
    mv::test::TestHome home;
    const mv::test::ScopedEnvironment system(
        {{"XDG_DATA_DIRS", QFile::encodeName(home.path(QStringLiteral("system")))}});
    const QString browser = home.writeFile(QStringLiteral("bin/mybrowser"), "#!");
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    home.writeFile(QStringLiteral("system/applications/other.desktop"),
                   "[Desktop Entry]\nExec=/usr/bin/other %u\nIcon=other\n");
    home.writeFile(QStringLiteral(".local/share/applications/mine.desktop"),
                   "[Desktop Entry]\nName=Mine\nExec=\"" + QFile::encodeName(browser) + "\" %U\nIcon=mybrowser-icon\n");
    EXPECT_EQ(mv::platform::desktopEntryIcon(browser), QStringLiteral("mybrowser-icon"));
    EXPECT_FALSE(mv::platform::desktopEntryIcon(home.path(QStringLiteral("bin/unknown"))));
}

} // namespace
