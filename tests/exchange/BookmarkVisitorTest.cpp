/*
 * Tests how BookmarkVisitor opens a bookmark's address. It hands the address to a RecordingShell,
 * which logs each openAddress or startProgram call instead of launching anything. The tests then
 * read that log, the record's visit count and the three hook lists the visitor was built with. The
 * fixture adds items straight into the document's tree through mutableTree and stamps a browser
 * number and variant onto each record. The last test runs the real system shell against a fake
 * xdg-open placed first on PATH, to see that the address arrives as one untouched argument.
 */
#include "exchange/BookmarkVisitor.h"
#include "foundation/BrowserRegistry.h"
#include "platform/Shell.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"

#include "support/MutableTree.h"
#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// Both overrides append one readable line to calls and answer with opens, so a single flag makes
// every launch succeed or fail.
class RecordingShell : public platform::Shell {
public:
    bool openAddress(const QString& address) override {
        calls << QStringLiteral("open ") + address;
        return opens;
    }
    bool startProgram(const QString& program, const QString& argument) override {
        calls << QStringLiteral("start ") + program + QLatin1Char(' ') + argument;
        return opens;
    }
    QStringList calls;
    bool opens = true; // false: as if no browser and no desktop handler could be started
};

class BookmarkVisitorTest : public testing::Test {
protected:
    // Creates a record titled "t" under the root with the address's fingerprint. It then writes
    // the browser and variant through a RecordEdit, since createItem is given neither. The default
    // browser 10 is one the first test expects to go to openAddress.
    store::BookmarkItem* add(const QString& address, int browser = 10, int variant = 0) {
        store::BookmarkItem* item =
            tree.createItem({QStringLiteral("t"), store::computeFingerprint(address), address}, tree.root());
        store::RecordEdit edit = store::RecordEdit::of(*item->record());
        edit.browser = static_cast<std::uint8_t>(browser);
        edit.browserVariant = static_cast<std::uint8_t>(variant);
        tree.editRecord(item, edit);
        return item;
    }

    mv::test::TestHome home;
    store::BookmarkDocument document;
    // A reference into document, which is declared just above it and so is already built when this
    // is bound.
    store::BookmarkTree& tree = mv::test::mutableTree(document);
    // The registry gets an icon lookup that answers "icon" for every name, and a second lookup
    // that always returns an empty QString.
    foundation::BrowserRegistry browsers{[](const QString&) { return std::optional<QString>(QStringLiteral("icon")); },
                                         [](const QString&) { return QString(); }};
    RecordingShell shell;
    QStringList edited;
    QStringList lastVisited;
    // The hooks are, in order: the item to edit, the record of a visit that went through, and an
    // address nothing opened. notOpened is declared after the visitor, but the lambda only touches
    // it when it is called, after construction.
    exchange::BookmarkVisitor visitor{
        document,
        browsers,
        shell,
        {[this](store::BookmarkItem* item) { edited << item->title(); },
         [this](const store::BookmarkRecord& record) { lastVisited << store::slotText(record.address); },
         [this](const QString& address) { notOpened << address; }}};
    QStringList notOpened;
};

TEST_F(BookmarkVisitorTest, OpensInTheRecordsBrowserOrWithTheDesktop) {
    const QString browser = home.writeFile(QStringLiteral("opt/brave"), "#!");
    // Makes the file readable and executable by its owner, as a program file would be, before it
    // is registered as a browser.
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::ExeOwner);
    browsers.browserFromPath(browser); // custom position 0

    struct Case {
        QString address;
        int browser;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("https://a.test/"), 10, QStringLiteral("open https://a.test/")},
        {QStringLiteral("b.test"), 100, QStringLiteral("start ") + browser + QStringLiteral(" http://b.test")},
        {QStringLiteral("https://c.test/"), 12, QStringLiteral("open https://c.test/")}, // Firefox never met
        {QStringLiteral("mailto:me@d.test"), 100, QStringLiteral("open mailto:me@d.test")},
        {QStringLiteral("/home/me/e.pdf"), 100, QStringLiteral("open /home/me/e.pdf")},
    };
    for (const Case& c : cases) {
        // Cleared each round, so each case compares only the call made by its own visit.
        shell.calls.clear();
        store::BookmarkItem* item = add(c.address, c.browser);
        visitor.visit(item);
        EXPECT_EQ(shell.calls, QStringList{c.expected}) << c.address.toStdString();
        EXPECT_EQ(item->record()->visitCount, 2);
    }
    // One lastVisited entry per case, because every one of the five visits reached the shell.
    EXPECT_EQ(lastVisited.size(), 5);
}

// The registered path does not exist, so a record asking for browser 100 is opened with the
// desktop instead.
TEST_F(BookmarkVisitorTest, BrowserThatVanishedFallsBackToTheDesktop) {
    browsers.browserFromPath(QStringLiteral("/opt/gone/browser"));
    visitor.visit(add(QStringLiteral("https://a.test/"), 100, 0));
    EXPECT_EQ(shell.calls, QStringList{QStringLiteral("open https://a.test/")});
}

// An empty address is handed to the edit hook with the item's title "t" and still counts as a
// visit. An address starting like a command-line option never reaches the shell and is reported to
// notOpened.
TEST_F(BookmarkVisitorTest, EmptyLinkIsEditedAndOptionLikeAddressesAreNotOpened) {
    store::BookmarkItem* empty = add(QString());
    visitor.visit(empty);
    EXPECT_EQ(edited, QStringList{QStringLiteral("t")});
    EXPECT_EQ(empty->record()->visitCount, 2);

    visitor.visit(add(QStringLiteral("--new-window:x")));
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_EQ(notOpened, QStringList{QStringLiteral("--new-window:x")}) << "the user learns why nothing opened";
}

// With opens false both shell calls fail: the address goes to notOpened, and neither the visit
// count nor lastVisited changes.
TEST_F(BookmarkVisitorTest, ALinkNothingCouldOpenIsToldAndNotCountedAsVisited) {
    shell.opens = false;
    store::BookmarkItem* item = add(QStringLiteral("https://a.test/"));
    const int before = item->record()->visitCount;
    visitor.visit(item);
    EXPECT_EQ(notOpened, QStringList{QStringLiteral("https://a.test/")});
    EXPECT_EQ(item->record()->visitCount, before);
    EXPECT_TRUE(lastVisited.isEmpty());
}

TEST(SystemShell, HandsTheAddressToXdgOpenWithoutAShell) {
    mv::test::TestHome home;
    const QString log = home.path(QStringLiteral("opened.txt"));
    // The fake writes each argument it gets on its own line into the log. A shell splitting the
    // address at its space or semicolon, or running its $( ), would leave a different log.
    const QString fake = home.writeFile(QStringLiteral("bin/xdg-open"),
                                        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(log) + "\"\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    mv::test::ScopedEnvironment path;
    // bin is put ahead of the existing PATH, so the fake is found before any other xdg-open.
    path.set("PATH", QFile::encodeName(home.path(QStringLiteral("bin"))) + ":" + qgetenv("PATH"));

    // A space, a semicolon and a command substitution: each is something a shell would act on.
    const QString address = QStringLiteral("https://example.test/?q=a b;$(touch x)");
    ASSERT_TRUE(platform::makeSystemShell()->openAddress(address));
    // The fake ends its one line with a newline: the line is whole once that is there.
    QByteArray opened;
    // Opening can end before the fake has written, so the log is polled for up to 10 seconds.
    ASSERT_TRUE(mv::test::pollUntil(
        [&] {
            opened = mv::test::readFile(log);
            return opened.endsWith('\n');
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(QString::fromUtf8(opened), address + QLatin1Char('\n')) << "one argument, passed as it is";
}

} // namespace
