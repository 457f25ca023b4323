#include "exchange/BookmarkHtml.h"
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"
#include "store/TreeTestSupport.h"

#include "support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::shape;

namespace {

const QByteArray kHeader = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                           "<!-- This is an automatically generated file.\r\n"
                           "It will be read and overwritten.\r\n"
                           "Do Not Edit! -->\r\n"
                           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
                           "<TITLE>Bookmarks</TITLE>\r\n"
                           "<H1>Bookmarks</H1>\r\n"
                           "<DL><p>\r\n";

QString dataFile(const char* name) {
    return QStringLiteral(MARKVAULT_TEST_DATA "/") + QString::fromLatin1(name);
}

store::BookmarkItem* link(store::BookmarkTree& tree, const QString& title, const QString& address,
                          store::BookmarkItem* parent = nullptr) {
    return tree.createItem({title, store::computeFingerprint(address), address}, parent ? parent : tree.root());
}

// Imports into a fresh "Imported bookmarks" folder, as the import command does.
exchange::HtmlImportResult importInto(store::BookmarkTree& tree, const QString& path) {
    return exchange::importBookmarkHtml(path, tree, exchange::addImportFolder(tree));
}

TEST(BookmarkHtml, EmptyTreeExportsNineLines) {
    store::BookmarkTree tree;
    EXPECT_EQ(exchange::bookmarkHtml(tree), kHeader + "</DL><p>\r\n");
}

TEST(BookmarkHtml, FolderExportsItsOwnLinkLineBeforeItsChildren) {
    store::BookmarkTree tree;
    store::BookmarkItem* folder = tree.createItem({QStringLiteral("D"), store::kNoFingerprint, {}, 0}, tree.root());
    link(tree, QStringLiteral("L"), QStringLiteral("https://l.test/"), folder);
    tree.createItem({QStringLiteral("Empty dir"), store::kNoFingerprint, {}, 0}, tree.root());
    EXPECT_EQ(exchange::bookmarkHtml(tree), kHeader +
                                                "<DT><H3 FOLDED ADD_DATE=\"1179539226\">D</H3>\r\n"
                                                "<DL><p>\r\n"
                                                "<DT><A HREF=\"\" ADD_DATE=\"1239429883\">D</A>\r\n"
                                                "<DT><A HREF=\"https://l.test/\" ADD_DATE=\"1239429883\">L</A>\r\n"
                                                "</DL><p>\r\n"
                                                "<DT><A HREF=\"\" ADD_DATE=\"1239429883\">Empty dir</A>\r\n"
                                                "</DL><p>\r\n");
}

TEST(BookmarkHtml, ExportReadsBackExactlyWithMarkupCharacters) {
    mv::test::TestHome home;
    store::BookmarkTree tree;
    const QString tricky = QStringLiteral(u"Tom & Jerry <b>\"quoted\"</b> &amp; 链接");
    const QString address = QStringLiteral("https://q.test/?a=1&b=<2>&c=\"3\"");
    store::BookmarkItem* folder = tree.createItem({QStringLiteral("F&G"), store::kNoFingerprint, {}, 0}, tree.root());
    link(tree, tricky, address, folder);
    const QString path = home.path(QStringLiteral("out.html"));
    ASSERT_TRUE(exchange::exportBookmarkHtml(path, tree));

    store::BookmarkTree again;
    ASSERT_EQ(importInto(again, path), exchange::HtmlImportResult::Imported);
    const store::BookmarkItem* imported = again.root()->child(0)->child(0);
    EXPECT_EQ(imported->title(), QStringLiteral("F&G"));
    ASSERT_EQ(imported->childCount(), 2); // the folder's own link line, then the link
    EXPECT_EQ(imported->child(1)->title(), tricky);
    EXPECT_EQ(store::slotText(imported->child(1)->record()->address), address);
    EXPECT_EQ(imported->child(1)->record()->fingerprint, store::computeFingerprint(address));
}

// Every reading of the local time is a time-zone lookup: an import reads the clock once and
// stamps all its links alike.
TEST(BookmarkHtml, ImportReadsTheClockOnce) {
    store::BookmarkTree tree;
    int readings = 0;
    tree.setClock([&readings] {
        ++readings;
        return QDateTime(QDate(2026, 12, 13), QTime(10, 0, readings));
    });
    store::BookmarkItem* folder = exchange::addImportFolder(tree);
    ASSERT_EQ(readings, 1);
    ASSERT_EQ(exchange::importBookmarkHtml(dataFile("firefox-export.html"), tree, folder),
              exchange::HtmlImportResult::Imported);
    ASSERT_GT(tree.itemCount(), 3);
    EXPECT_EQ(readings, 2);
    for (const store::BookmarkRecord* record : tree.recordList().subspan(1)) {
        EXPECT_EQ(store::fromSystemTime(record->created), QDateTime(QDate(2026, 12, 13), QTime(10, 0, 2)));
    }
    tree.createItem({QStringLiteral("later"), store::kNoFingerprint, {}}, tree.root());
    EXPECT_EQ(readings, 3) << "outside an import every item reads the clock";
}

TEST(BookmarkHtml, BrowserExportsKeepTheirStructureAndTexts) {
    store::BookmarkTree firefox;
    ASSERT_EQ(importInto(firefox, dataFile("firefox-export.html")), exchange::HtmlImportResult::Imported);
    EXPECT_EQ(shape(firefox), "Imported bookmarks(Mozilla Firefox(Get Help,Tom & Jerry <3 \"quotes\" 'single' ☺),"
                              "Bookmarks Toolbar(About Us),Top level)");
    const store::BookmarkItem* help = firefox.root()->child(0)->child(0)->child(0);
    EXPECT_EQ(store::slotText(help->record()->address),
              QStringLiteral("https://support.mozilla.org/products/firefox?as=u&utm_source=inproduct"));

    store::BookmarkTree chromium;
    ASSERT_EQ(importInto(chromium, dataFile("chromium-export.html")), exchange::HtmlImportResult::Imported);
    EXPECT_EQ(shape(chromium), "Imported bookmarks(Bookmarks bar(News & Views,Nested(Deep link)),Other bookmark)");
    EXPECT_EQ(store::slotText(chromium.root()->child(0)->child(0)->child(0)->record()->address),
              QStringLiteral("https://news.test/a?b=1&c=2"));
}

TEST(BookmarkHtml, NarrowParserRules) {
    mv::test::TestHome home;
    struct Case {
        const char* name;
        QByteArray content;
        exchange::HtmlImportResult result;
        std::string shape;
    };
    const QByteArray doctype = "<!DOCTYPE NETSCAPE-Bookmark-file-1>";
    const Case cases[] = {
        {"trailing blank after the header", doctype + " \n<DT><A HREF=\"x\">X</A>\n",
         exchange::HtmlImportResult::NotBookmarkFile, "Imported bookmarks"},
        {"leading blanks and CR LF", "  " + doctype + "\r\n<DT><A HREF=\"x\">X</A>\r\n",
         exchange::HtmlImportResult::Imported, "Imported bookmarks(X)"},
        {"lower-case tags", doctype + "\n<dt><h3 folded>f</h3>\n<dl><p>\n<dt><a href=\"y\">y</a>\n</dl><p>\n",
         exchange::HtmlImportResult::Imported, "Imported bookmarks(f(y))"},
        {".URL cut from names", doctype + "\n<DT><A HREF=\"u\">Page.UrL</A>\n", exchange::HtmlImportResult::Imported,
         "Imported bookmarks(Page)"},
        {"extra end-of-folder lines climb to the top level",
         doctype + "\n<DT><H3 A=\"1\">F</H3>\n</DL><p>\n</DL><p>\n</DL><p>\n<DT><A HREF=\"z\">Z</A>\n",
         exchange::HtmlImportResult::Imported, "Imported bookmarks(F),Z"},
        {"no closing quote, no attribute", doctype + "\n<DT><A HREF=\"broken>B</A>\n<DT><H3>N</H3>\n",
         exchange::HtmlImportResult::Imported, "Imported bookmarks(B,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.writeFile(QStringLiteral("in.html"), c.content);
        store::BookmarkTree tree;
        EXPECT_EQ(importInto(tree, path), c.result);
        EXPECT_EQ(shape(tree), c.shape);
    }
    store::BookmarkTree tree;
    EXPECT_EQ(importInto(tree, home.path(QStringLiteral("missing.html"))), exchange::HtmlImportResult::CannotOpen);
}

TEST(BookmarkHtml, HtmFilesWithAndWithoutByteOrderMark) {
    mv::test::TestHome home;
    const QByteArray body = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DT><A HREF=\"https://u.test/\">Grüße</A>\n";
    for (const auto& [name, content] : {std::pair{"bom.htm", QByteArray("\xEF\xBB\xBF") + body},
                                        std::pair{"plain.HTM", body}, std::pair{"plain.html", body}}) {
        SCOPED_TRACE(name);
        store::BookmarkTree tree;
        ASSERT_EQ(importInto(tree, home.writeFile(QString::fromLatin1(name), content)),
                  exchange::HtmlImportResult::Imported);
        ASSERT_EQ(tree.root()->child(0)->childCount(), 1);
        // Without a mark an .htm file is in the locale's encoding, UTF-8 here.
        EXPECT_EQ(tree.root()->child(0)->child(0)->title(), QStringLiteral(u"Grüße"));
    }
}

TEST(BookmarkHtml, CharacterReferences) {
    EXPECT_EQ(exchange::decodeCharacterReferences(u"a&amp;b &lt;&gt; &#65;&#x42; &bogus; & &#0; &#xD800;"),
              QStringLiteral("a&b <> AB &bogus; & &#0; &#xD800;"));
    EXPECT_EQ(exchange::escapeHtml(QStringLiteral("<a href=\"x\">&</a>")),
              QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"));
}

} // namespace
