/*
 * Checks the exact text panel::treeTooltip builds for links, for folders and for no item at all.
 * Link rows each make a one-item tree, set title, address, login and password through a
 * RecordEdit, and compare the whole string, including where each part gets cut. The folder test
 * counts nested descendants, and the null case shows the two hint texts.
 */
#include "panel/TreeTooltip.h"
#include "store/BookmarkTree.h"
#include "store/TreeTestSupport.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// The two hints appear only for a null item and the count label only for folders, per the last
// test.
const panel::TreeTooltipTexts kTexts{QStringLiteral("Visit ( double-click or Enter )"),
                                     QStringLiteral("Edit ( double-click + Ctrl or Enter + Ctrl )"),
                                     QStringLiteral("Items count:")};

QString repeat(char letter, int count) {
    return QString(count, QLatin1Char(letter));
}

struct LinkRow {
    const char* what;
    QString title;
    QString address;
    QString login;
    QString password;
    bool showLogin;
    QString tip;
};

// Cut lengths traced from the rows: a title of 39 stays, 40 becomes 37 letters plus "..."; beside
// a login name the limit drops so 30 becomes 27 plus "...". An address of 41 becomes 37 plus
// "...", beside a password 31 becomes 27. The last row's expected text is cut with left(80).
const LinkRow kLinkRows[] = {
    {"a title below 40 stays", repeat('t', 39), u"a"_s, {}, {}, false, repeat('t', 39) + u"\na"_s},
    {"a title of 40 is cut", repeat('t', 40), u"a"_s, {}, {}, false, repeat('t', 37) + u"...\na"_s},
    {"beside a login name a title of 30 is cut",
     repeat('t', 30),
     u"a"_s,
     u"me"_s,
     {},
     false,
     repeat('t', 27) + u"...\na"_s},
    {"beside a login name a title of 29 stays",
     repeat('t', 29),
     u"a"_s,
     u"me"_s,
     {},
     false,
     repeat('t', 29) + u"\na"_s},
    {"an address of 40 stays", u"T"_s, repeat('a', 40), {}, {}, false, u"T\n"_s + repeat('a', 40)},
    {"an address of 41 is cut", u"T"_s, repeat('a', 41), {}, {}, false, u"T\n"_s + repeat('a', 37) + u"..."_s},
    {"beside a password an address of 31 is cut",
     u"T"_s,
     repeat('a', 31),
     {},
     u"pw"_s,
     false,
     u"T\n"_s + repeat('a', 27) + u"..."_s},
    {"beside a password an address of 30 stays",
     u"T"_s,
     repeat('a', 30),
     {},
     u"pw"_s,
     false,
     u"T\n"_s + repeat('a', 30)},
    {"login and password stay hidden without the option", u"T"_s, u"a"_s, u"me"_s, u"pw"_s, false, u"T\na"_s},
    {"with the option they follow a blank line", u"T"_s, u"a"_s, u"me"_s, u"pw"_s, true, u"T\na\n\nme\npw"_s},
    {"a password alone follows a line break", u"T"_s, u"a"_s, {}, u"pw"_s, true, u"T\na\npw"_s},
    {"the whole text stops at 80", repeat('t', 29), repeat('a', 40), repeat('l', 30), repeat('p', 30), true,
     (repeat('t', 29) + u"\n"_s + repeat('a', 27) + u"...\n\n"_s + repeat('l', 30) + u"\n"_s + repeat('p', 30))
         .left(80)},
};

TEST(TreeTooltip, LinksShowTitleAndAddressCutToRoom) {
    for (const LinkRow& row : kLinkRows) {
        SCOPED_TRACE(row.what);
        store::BookmarkTree tree;
        // An item built from an empty record, then given its fields by editRecord.
        store::BookmarkItem* item = tree.createItem({}, tree.root());
        // of starts from the item's current record, so fields not assigned below keep their
        // values.
        store::RecordEdit edit = store::RecordEdit::of(*item->record());
        edit.title = row.title;
        edit.address = row.address;
        edit.loginName = row.login;
        edit.password = row.password;
        tree.editRecord(item, edit);
        EXPECT_EQ(panel::treeTooltip(item, kTexts, row.showLogin), row.tip);
    }
}

TEST(TreeTooltip, FoldersCountEveryDescendantAndTheRestOfTheTreeHelps) {
    store::BookmarkTree tree;
    test::buildTree(tree, {"Folder", "  A", "    A1", "    A2", "  B", "C"});
    // A, A1, A2 and B make four; C is Folder's sibling and is not counted.
    EXPECT_EQ(panel::treeTooltip(tree.root()->child(0), kTexts, true), QStringLiteral("Folder\n\nItems count: 4"));
    // With no item the two hints are joined by a blank line.
    EXPECT_EQ(panel::treeTooltip(nullptr, kTexts, true),
              QStringLiteral("Visit ( double-click or Enter )\n\nEdit ( double-click + Ctrl or Enter + Ctrl )"));
}

} // namespace
