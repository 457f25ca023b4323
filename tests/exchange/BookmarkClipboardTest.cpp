/*
 * Tests exchange::copyItems and pasteItems. The first test copies a folder and a link out of one
 * document into a QMimeData and checks its plain text, URL list, HTML and records format. It then
 * pastes into another document and checks the tree shape, the dropped login fields, the cleared
 * hot flag and the single undo step. The second test fills clipboard data in formats from other
 * programs, plus a damaged payload of the records format, and compares the title and address pairs
 * that pasting creates.
 */
#include "exchange/BookmarkClipboard.h"

#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "store/UndoHistory.h"
#include "support/MutableTree.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::buildTree;
using mv::test::shape;

namespace {

// Walks every item and keeps the last one whose title matches, or nullptr if none does. Callers
// dereference the result without checking, so the titles they ask for must exist.
store::BookmarkItem* byTitle(const store::BookmarkDocument& document, const char* title) {
    store::BookmarkItem* found = nullptr;
    document.tree().forEachItem([&](store::BookmarkItem* item) {
        if (item->title() == QString::fromUtf8(title)) {
            found = item;
        }
    });
    return found;
}

// A folder with its children goes to another database whole, as one step; the secrets stay behind.
TEST(BookmarkClipboard, AFolderPastesIntoAnotherDatabaseWithItsChildren) {
    store::BookmarkDocument source;
    // Two leading spaces mark one level of nesting: F holds A and G, G holds B, and C sits at the
    // top level.
    buildTree(mv::test::mutableTree(source), {"F", "  A", "  G", "    B", "C"});
    store::RecordEdit edit = store::RecordEdit::of(*byTitle(source, "A")->record());
    edit.comments = QStringLiteral("read later");
    edit.loginName = QStringLiteral("ann");
    edit.password = QStringLiteral("secret");
    source.editRecord(byTitle(source, "A"), edit);
    source.setHot(byTitle(source, "A"), true);

    // Only F and C are passed in. A, G and B are reached through F, which gives the five addresses
    // and URLs checked below.
    const std::unique_ptr<QMimeData> copied = exchange::copyItems({byTitle(source, "F"), byTitle(source, "C")});
    // Every address, the folders' own included, in the tree's order.
    EXPECT_EQ(copied->text(), QStringLiteral("https://example.test/F\nhttps://example.test/A\nhttps://example.test/G\n"
                                             "https://example.test/B\nhttps://example.test/C"));
    EXPECT_EQ(copied->urls().size(), 5);
    EXPECT_TRUE(copied->html().contains(QStringLiteral("<DT><H3>F</H3>")));
    EXPECT_TRUE(copied->html().contains(QStringLiteral("<DT><A HREF=\"https://example.test/B\">B</A>")));
    // The password and login are searched for as UTF-16 bytes, two per character: 12 bytes for
    // "secret" and 6 for "ann", leaving out the literal's terminator.
    const QByteArray secret(reinterpret_cast<const char*>(u"secret"), 12);
    const QByteArray login(reinterpret_cast<const char*>(u"ann"), 6);
    EXPECT_FALSE(copied->data(exchange::kRecordsMimeType).contains(secret)) << "no password on the clipboard";
    EXPECT_FALSE(copied->data(exchange::kRecordsMimeType).contains(login));

    store::BookmarkDocument target;
    buildTree(mv::test::mutableTree(target), {"X", "Y"});
    store::UndoHistory history(target);
    // Index 1 under the root places the pasted items between X and Y. The return value counts
    // every item created, children included.
    EXPECT_EQ(exchange::pasteItems(target, *copied, target.tree().root(), 1), 5);
    EXPECT_EQ(shape(target.tree()), "X,F(A,G(B)),C,Y");
    const store::BookmarkRecord& pasted = *byTitle(target, "A")->record();
    EXPECT_EQ(store::slotText(pasted.comments), QStringLiteral("read later"));
    EXPECT_EQ(store::slotText(pasted.loginName), QString());
    EXPECT_EQ(store::slotText(pasted.password), QString());
    EXPECT_EQ(pasted.hot, 0) << "a hot mark belongs to the list of its own database";
    // The whole paste is recorded as one Paste step covering 5 items, so a single undo removes all
    // of them.
    EXPECT_EQ(history.undoName(), (store::StepName{store::StepKind::Paste, 5}));
    history.undo();
    EXPECT_EQ(shape(target.tree()), "X,Y");
}

TEST(BookmarkClipboard, LinksFromBrowsersAndEditorsBecomeBookmarks) {
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        std::vector<std::pair<QString, QString>> links; // title, address
    };
    // Builds the raw UTF-16 bytes of the text, two per unit, with the address and the title on
    // separate lines.
    const auto mozUrl = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const Case cases[] = {
        {"Firefox's link",
         [&](QMimeData& data) {
             data.setData(QStringLiteral("text/x-moz-url"), mozUrl(QStringLiteral("https://www.debian.org/\nDebian")));
         },
         {{QStringLiteral("Debian"), QStringLiteral("https://www.debian.org/")}}},
        {"a page's selection as HTML",
         [](QMimeData& data) {
             data.setHtml(QStringLiteral("<p>see <a href=\"https://kde.org/\">KDE &amp; <b>Plasma</b></a></p>"));
         },
         {{QStringLiteral("KDE & Plasma"), QStringLiteral("https://kde.org/")}}},
        {"a file manager's address list",
         [](QMimeData& data) { data.setUrls({QUrl(QStringLiteral("https://gnome.org/"))}); },
         {{QStringLiteral("https://gnome.org/"), QStringLiteral("https://gnome.org/")}}},
        {"plain text, one address a line",
         [](QMimeData& data) {
             // Lines that are not addresses are skipped and surrounding blanks are trimmed. Each
             // address also serves as its title.
             data.setText(QStringLiteral("https://a.test/x\nnot an address\n  https://b.test/  \n"));
         },
         {{QStringLiteral("https://a.test/x"), QStringLiteral("https://a.test/x")},
          {QStringLiteral("https://b.test/"), QStringLiteral("https://b.test/")}}},
        {"text without an address", [](QMimeData& data) { data.setText(QStringLiteral("hello world")); }, {}},
        {"damaged records of our own",
         [](QMimeData& data) {
             // A 12-byte payload in the records format that must yield no items rather than a
             // broken record.
             data.setData(exchange::kRecordsMimeType, QByteArray("\0\0\0\1\x7f\0\0\0\0\0\0\0", 12));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::BookmarkDocument document;
        QMimeData data;
        c.fill(data);
        // Each case pastes into a fresh document, so the returned count and the items found
        // afterwards come from that paste alone.
        EXPECT_EQ(exchange::pasteItems(document, data, document.tree().root(), -1), static_cast<int>(c.links.size()));
        std::vector<std::pair<QString, QString>> pasted;
        document.tree().forEachItem([&](const store::BookmarkItem* item) {
            pasted.emplace_back(item->title(), store::slotText(item->record()->address));
        });
        EXPECT_EQ(pasted, c.links);
    }
}

} // namespace
