/*
 * Checks how Internet shortcut folders are imported into a bookmark tree, how a single dropped
 * shortcut is read into a document, how desktop link entries are written, and how the import
 * summary text is laid out. Each test makes its own TestHome, writes files into it, calls one
 * exchange function and then checks the result. Most checks compare shape(), which lists titles in
 * tree order with each item's children in parentheses. The tests share only the shortcut helper,
 * so they can run in any order.
 */
#include "exchange/Favorites.h"
#include "foundation/LocalisedText.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"
#include "store/TreeTestSupport.h"

#include "support/MutableTree.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using mv::test::readFile;
using namespace mv;
using mv::test::shape;

namespace {

// Shortcut body with CRLF line ends and the URL key on the second line. That is the layout
// readUrlShortcut accepts in DroppedShortcutNeedsUrlOnTheSecondLine.
QByteArray shortcut(const char* address) {
    return QByteArray("[InternetShortcut]\r\nURL=") + address + "\r\n";
}

// The files cover several edge cases: an upper-case extension (b.URL), a non-shortcut (c.txt), a
// hidden shortcut (.d.url), a lower-case section and key with LF ends (e/x.url), a shortcut with
// no URL key, a file named just .url, and an empty hidden folder.
TEST(Favorites, LinksFirstThenFoldersAndOnlyVisibleDotUrlFiles) {
    mv::test::TestHome home;
    home.writeFile(QStringLiteral("Favorites/a.url"), shortcut("https://a.test/"));
    home.writeFile(QStringLiteral("Favorites/b.URL"), shortcut("https://b.test/"));
    home.writeFile(QStringLiteral("Favorites/c.txt"), "x");
    home.writeFile(QStringLiteral("Favorites/.d.url"), shortcut("https://d.test/"));
    home.writeFile(QStringLiteral("Favorites/e/x.url"), "[internetshortcut]\nurl=https://x.test/\n");
    home.writeFile(QStringLiteral("Favorites/e/nourl.url"), "[InternetShortcut]\nIconIndex=0\n");
    home.writeFile(QStringLiteral("Favorites/.url"), shortcut("https://untitled.test/"));
    QDir().mkpath(home.path(QStringLiteral("Favorites/.hidden-folder")));

    EXPECT_EQ(platform::favoritesFolder(), home.path(QStringLiteral("Favorites")));
    store::BookmarkTree tree;
    store::BookmarkItem* top = exchange::importIeFavorites(tree, tree.root());
    ASSERT_NE(top, nullptr);
    // The expected shape leaves out b.URL, c.txt and .d.url. The leading empty title is the file
    // named .url. Links come before folders, .hidden-folder is imported, and inside e the two
    // links appear as nourl then x.
    EXPECT_EQ(shape(tree), "IE Favorites(,a,.hidden-folder,e(nourl,x))");
    // child(1) is a, because child(0) is the empty-titled item from .url.
    const store::BookmarkItem* a = top->child(1);
    EXPECT_EQ(store::slotText(a->record()->address), QStringLiteral("https://a.test/"));
    EXPECT_EQ(a->record()->fingerprint, store::computeFingerprint(u"https://a.test/"));
    // child(3) is folder e, and its first child is nourl.
    const store::BookmarkItem* noUrl = top->child(3)->child(0);
    // A shortcut without a URL still becomes a link item, but it gets kNoFingerprint instead of a
    // fingerprint of an address.
    EXPECT_EQ(noUrl->record()->fingerprint, store::kNoFingerprint);
    EXPECT_EQ(noUrl->record()->isLink, 1);
    EXPECT_EQ(store::slotText(top->child(3)->child(1)->record()->address), QStringLiteral("https://x.test/"));
    EXPECT_EQ(top->record()->isLink, 0);
}

// With no Favorites folder, favoritesFolder is empty and the import returns nullptr without adding
// items. Once the folder exists, even empty, the import makes the top folder.
TEST(Favorites, MissingOrEmptyFavoritesFolder) {
    mv::test::TestHome home;
    store::BookmarkTree tree;
    EXPECT_TRUE(platform::favoritesFolder().isEmpty());
    EXPECT_EQ(exchange::importIeFavorites(tree, tree.root()), nullptr);
    EXPECT_EQ(tree.itemCount(), 0);

    QDir().mkpath(home.path(QStringLiteral("Favorites")));
    ASSERT_NE(exchange::importIeFavorites(tree, tree.root()), nullptr);
    EXPECT_EQ(shape(tree), "IE Favorites");
    const foundation::LocalisedTexts texts;
    // With itemCount 1 (only the top folder) and 3 seconds, the summary has three labelled lines
    // taken from the localised texts. Each value is preceded by three spaces, and the lines are
    // separated by blank lines.
    const QString shown = exchange::importSummaryText(texts, 0, tree.itemCount(), 3, QStringLiteral("IE"));
    EXPECT_EQ(shown,
              QStringLiteral("  %1   1\n\n  %2   IE\n\n  %3   3\n\n\n")
                  .arg(texts.text(foundation::Text::MessageImported), texts.text(foundation::Text::MessageImportedFrom),
                       texts.text(foundation::Text::MessageImportSeconds)));
    // A file name that looks like a placeholder is shown as it is.
    const QString named = exchange::importSummaryText(texts, 0, 2, 5, QStringLiteral("100%1 %6.html"));
    // The placeholder-like name must appear literally, and the seconds value 5 must still reach
    // its own line. Together these show the name was not treated as a format string for later
    // substitutions.
    EXPECT_TRUE(named.contains(QStringLiteral("   100%1 %6.html\n"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("   5\n")));
}

TEST(Favorites, DesktopLinkWrittenAsAnEntryThatStaysInsideItsFolder) {
    mv::test::TestHome home;
    const QString desktop = home.path(QStringLiteral("Desktop"));
    QDir().mkpath(desktop);
    struct Case {
        QString title;
        QString fileName;
        QString name;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("UnTitled.desktop"), QStringLiteral("https://x.test/")},
        {QStringLiteral("News / Today"), QStringLiteral("News _ Today.desktop"), QStringLiteral("News / Today")},
        {QStringLiteral(".."), QStringLiteral("__.desktop"), QStringLiteral("..")},
        {QStringLiteral("../../escape"), QStringLiteral(".._.._escape.desktop"), QStringLiteral("../../escape")},
        {QStringLiteral(" Two\nlines\\ Exec=rm"), QStringLiteral(" Two\nlines\\ Exec=rm.desktop"),
         QStringLiteral("\\sTwo\\nlines\\\\ Exec=rm")},
    };
    for (const Case& c : cases) {
        store::BookmarkRecord record = store::blankRecord();
        store::setSlotText(record.title, c.title);
        store::setSlotText(record.address, u"https://x.test/");
        ASSERT_EQ(exchange::writeDesktopLink(record, desktop), exchange::DesktopLinkResult::Written)
            << c.title.toStdString();
        const QString path = desktop + QLatin1Char('/') + c.fileName;
        EXPECT_EQ(readFile(path), QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=https://x.test/\n"
                                                 "Icon=text-html\n")
                                      .arg(c.name)
                                      .toUtf8());
        // The owner execute bit is expected on every written entry.
        EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner) << "desktops launch it without asking";
    }
    // Hidden files are included in the count. Five files means each case got a distinct file and
    // none was overwritten.
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files | QDir::Hidden).size(), 5);
    // The home folder, the parent of Desktop, must hold no .desktop file, which confirms no title
    // escaped its folder.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.desktop")}, QDir::Files).size(), 0);

    store::BookmarkRecord noAddress = store::blankRecord();
    // A record with no address is refused with NoAddress rather than written.
    EXPECT_EQ(exchange::writeDesktopLink(noAddress, desktop), exchange::DesktopLinkResult::NoAddress);
}

// The session's desktop folder as xdg-user-dirs names it; a session without one gets no file.
TEST(Favorites, DesktopLinksGoToTheFolderTheSessionNamesOrNowhere) {
    mv::test::TestHome home;
    store::BookmarkRecord record = store::blankRecord();
    store::setSlotText(record.title, u"Debian");
    store::setSlotText(record.address, u"https://www.debian.org/");
    // The user-dirs.dirs file sits in the generic config location. The name lambda truncates and
    // rewrites it, so each call leaves exactly one line.
    const QString dirs =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs");
    const auto name = [&](const char* line) {
        QDir().mkpath(QFileInfo(dirs).absolutePath());
        QFile file(dirs);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line);
    };

    // The named folder does not exist yet, so no link is written and no folder is created for it.
    name("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(exchange::writeDesktopLink(record), exchange::DesktopLinkResult::NoDesktopFolder)
        << "the folder does not exist";
    // Once the folder exists, the same call writes Debian.desktop there.
    QDir().mkpath(home.path(QStringLiteral("Schreibtisch")));
    EXPECT_EQ(exchange::writeDesktopLink(record), exchange::DesktopLinkResult::Written);
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("Schreibtisch/Debian.desktop"))));

    // A desktop entry that points at the home folder itself counts as no desktop, so nothing is
    // written into home.
    name("XDG_DESKTOP_DIR=\"$HOME/\"\n"); // the session turned its desktop off
    EXPECT_EQ(exchange::writeDesktopLink(record), exchange::DesktopLinkResult::NoDesktopFolder);
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("Debian.desktop"))));
}

// A first drop adds a bookmark titled from the file's base name, makes it current and marks it. A
// shortcut whose URL is on the third line is refused. Dropping an address that is already present
// selects the existing bookmark instead of adding a new one.
TEST(Favorites, DroppedShortcutNeedsUrlOnTheSecondLine) {
    mv::test::TestHome home;
    store::BookmarkDocument document;
    store::BookmarkTree& tree = mv::test::mutableTree(document);
    const QString capitals =
        home.writeFile(QStringLiteral("News.url"), "[InternetShortcut]\r\nURL=https://n.test/\r\n");
    const QString third =
        home.writeFile(QStringLiteral("Late.url"), "[InternetShortcut]\r\nIconIndex=1\r\nURL=https://l.test/\r\n");

    exchange::DroppedShortcut dropped = exchange::readUrlShortcut(document, capitals);
    ASSERT_TRUE(dropped.added);
    EXPECT_EQ(dropped.item->title(), QStringLiteral("News"));
    EXPECT_EQ(tree.currentItem(), dropped.item);
    EXPECT_TRUE(dropped.item->isMarked());

    EXPECT_EQ(exchange::readUrlShortcut(document, third).item, nullptr);
    // A count of one shows the refused Late.url added nothing.
    EXPECT_EQ(tree.itemCount(), 1);

    // buildTree appends Other after News, so News stays child(0) and Other is child(1).
    mv::test::buildTree(tree, {"Other"});
    tree.selectOnly(tree.root()->child(1));
    dropped = exchange::readUrlShortcut(document, capitals);
    EXPECT_FALSE(dropped.added);
    EXPECT_EQ(dropped.item, tree.root()->child(0)) << "the bookmark that has the address is selected";
    EXPECT_EQ(tree.currentItem(), tree.root()->child(0));
    // Selecting the existing bookmark clears the mark on Other, which was the only selected item
    // before.
    EXPECT_FALSE(tree.root()->child(1)->isMarked());
}

} // namespace

#include "exchange/ImportCommands.h"

namespace {

// Passing true places the import under the selected item Link. The new folder and its subfolder
// are both expanded. The summary count 3 is IE Favorites, sub and a, so folders are counted
// alongside links.
TEST(ImportCommands, FavoritesGoUnderTheSelectedItemWhenTheOptionSaysSo) {
    mv::test::TestHome home;
    home.writeFile(QStringLiteral("Favorites/sub/a.url"), shortcut("https://a.test/"));
    store::BookmarkDocument document;
    store::BookmarkTree& tree = mv::test::mutableTree(document);
    mv::test::buildTree(tree, {"Link"});
    tree.selectOnly(tree.root()->child(0));
    QString summary;
    const foundation::LocalisedTexts texts;
    store::BookmarkItem* folder =
        exchange::runFavoritesImport(document, true, home.path(QStringLiteral("Favorites")), texts,
                                     [&summary](const QString& text) { summary = text; });
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(shape(tree), "Link(IE Favorites(sub(a)))");
    EXPECT_TRUE(folder->isExpanded());
    EXPECT_TRUE(folder->child(0)->isExpanded());
    EXPECT_TRUE(summary.contains(QStringLiteral("   3\n"))) << "directories count too";

    // Passing false puts the second import at the top level, beside Link.
    exchange::runFavoritesImport(document, false, home.path(QStringLiteral("Favorites")), texts, {});
    EXPECT_EQ(tree.root()->childCount(), 2) << "top level when the option says so";
}

// The rebuilt chain is kMaxNestingDepth + 5 levels deep, one item per level, which is deeper than
// new items may be made. deepest is the last item of that chain.
TEST(Favorites, BesideAnItemLoadedPastTheNestingLimitNoLinkIsLost) {
    mv::test::TestHome home;
    home.writeFile(QStringLiteral("Favorites/top.url"), shortcut("https://top.test/"));
    home.writeFile(QStringLiteral("Favorites/sub/deeper/inner.url"), shortcut("https://inner.test/"));
    store::BookmarkTree tree;
    // A chain as a file may hold it: deeper than the program makes items.
    std::vector<std::pair<int, std::string>> levels;
    levels.reserve(store::kMaxNestingDepth + 5);
    for (int level = 0; level < store::kMaxNestingDepth + 5; ++level) {
        levels.emplace_back(level, "Level " + std::to_string(level));
    }
    ASSERT_TRUE(tree.rebuild(mv::test::recordsWithLevels(levels), 0));
    store::BookmarkItem* deepest = tree.root();
    while (deepest->childCount() > 0) {
        deepest = deepest->child(0);
    }

    // The import is asked to go under the parent of the deepest item. The test only requires the
    // result to sit under a parent with room for a folder with items, and both addresses to be
    // findable in the tree.
    store::BookmarkItem* top =
        exchange::importIeFavorites(tree, deepest->parent(), home.path(QStringLiteral("Favorites")));
    ASSERT_NE(top, nullptr) << "the folder goes where it can hold links";
    EXPECT_TRUE(store::BookmarkTree::roomForFolderWithItems(top->parent()));
    EXPECT_NE(tree.findByAddress(QStringLiteral("https://top.test/")), nullptr);
    EXPECT_NE(tree.findByAddress(QStringLiteral("https://inner.test/")), nullptr);

    // Under a folder near the limit, subfolders that could hold nothing give their links to it.
    store::BookmarkItem* nearLimit = tree.root();
    // Top-level items have depth 0, so nearLimit ends at depth kMaxNestingDepth - 3.
    for (int level = 0; level < store::kMaxNestingDepth - 2; ++level) {
        nearLimit = nearLimit->child(0);
    }
    const int before = tree.itemCount();
    // importFavoritesFolder adds the folder's contents directly, without an IE Favorites folder.
    // An increase of three means top, sub and inner were added, while deeper, which could hold no
    // children at that depth, was not made.
    exchange::importFavoritesFolder(tree, home.path(QStringLiteral("Favorites")), nearLimit);
    EXPECT_EQ(tree.itemCount(), before + 3) << "top, sub and inner; deeper could hold nothing";
}

// A file that is not a bookmark file returns NotBookmarkFile. The Imported bookmarks folder is
// still left in the tree, and the summary counts that one folder and names the file.
TEST(ImportCommands, HtmlImportKeepsItsFolderEvenForAFileThatIsNotABookmarkFile) {
    mv::test::TestHome home;
    const QString path = home.writeFile(QStringLiteral("notes.html"), "<html>not bookmarks</html>\n");
    store::BookmarkDocument document;
    const store::BookmarkTree& tree = document.tree();
    QString summary;
    EXPECT_EQ(exchange::runHtmlImport(document, path, foundation::LocalisedTexts(),
                                      [&summary](const QString& text) { summary = text; }),
              exchange::HtmlImportResult::NotBookmarkFile);
    EXPECT_EQ(shape(tree), "Imported bookmarks");
    EXPECT_TRUE(summary.contains(QStringLiteral("   1\n")));
    EXPECT_TRUE(summary.contains(QStringLiteral("notes.html")));
}

} // namespace
