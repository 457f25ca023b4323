/*
 * Tests CheckDialog in both of its modes. BrokenLinks asks DialogTest's loopback server about each
 * link and lists the broken ones. Duplicates lists what findDuplicates returns and sends no
 * request. openDialog wires hooks that count delete questions and answer with confirm, collect
 * visited items and gone links, and park checks that outlive their dialog under keeper, so
 * keptChecks shows whether a check still runs. Tests read the dialog's rows, header, progress
 * lines and buttons, and the document's titles after deletions. finish waits for both the check
 * and the run to end before any summary is read.
 */
#include "exchange/CheckDialog.h"
#include "exchange/DialogTestSupport.h"
#include "options/SoundEffects.h"
#include "store/TreeOperations.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

using namespace mv;
using exchange::CheckDialog;
using exchange::CheckMode;
using test::LoopbackResponse;

namespace {

// A stalled server is given up on after a second, so that a check left behind ends soon.
const platform::HttpTimeouts kTimeouts{3, 1};

class CheckDialogTest : public test::DialogTest {
protected:
    std::unique_ptr<CheckDialog> openDialog(CheckMode mode) {
        CheckDialog::Hooks hooks;
        hooks.confirmDelete = [this] {
            ++confirmations;
            return confirm;
        };
        hooks.visit = [this](store::BookmarkItem* item) { visited.push_back(item); };
        hooks.linkGone = [this](std::uint32_t, const QString& address) { goneLinks.append(address); };
        hooks.keeper = &keeper;
        hooks.timeouts = kTimeouts;
        auto dialog = std::make_unique<CheckDialog>(mode, *context, document, *icons, std::move(hooks));
        dialog->show();
        return dialog;
    }

    // The check of a shown dialog has ended and its summary is written.
    static bool finish(CheckDialog& dialog) {
        // Polls both flags through waitFor, which gives up after 10 seconds and returns false; the
        // callers assert on that result.
        return test::waitFor([&dialog] { return !dialog.isCheckBusy() && !dialog.isRunning(); });
    }

    // Rows are keyed by the name column, so two rows with one name would merge into one entry; the
    // tests name each link by its path to keep them apart.
    static std::map<QString, QString> listedStatuses(const CheckDialog& dialog) {
        std::map<QString, QString> rows;
        for (int row = 0; row < dialog.rowCount(); ++row) {
            rows[dialog.rowText(row, CheckDialog::NameColumn)] = dialog.rowText(row, CheckDialog::StatusColumn);
        }
        return rows;
    }

    // The keeper's children are checks still alive after their dialog went; a count of 0 means
    // every such check has ended.
    int keptChecks() const { return static_cast<int>(keeper.children().size()); }

    int confirmations = 0;
    // The answer confirmDelete gives; confirmations counts how often the question was asked.
    bool confirm = true;
    std::vector<store::BookmarkItem*> visited;
    QStringList goneLinks;
    QObject keeper;
};

TEST_F(CheckDialogTest, BrokenLinksAreListedWithTheirStatusAndTheRunIsSummarised) {
    struct Case {
        const char* path;
        LoopbackResponse response;
        const char* listedAs; // none: not broken
    };
    // 200, 403 and 500 are not listed as broken. 404, 410, 402 and 401 are listed with the given
    // texts. The 302 to /missing is listed as 404, so the redirect is followed.
    const std::vector<Case> cases{
        {"/fine", {200}, nullptr},
        {"/forbidden", {403}, nullptr},
        {"/failing", {500}, nullptr},
        {"/missing", {404}, "404 Not found"},
        {"/gone", {410}, "410"},
        {"/payment", {402}, "402"},
        {"/private", {401}, "401 Authentication failure"},
        {"/moved", {302, {}, "/missing"}, "404 Not found"},
    };
    std::map<QString, QString> expected;
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        server.answer(path, c.response);
        addLink(path, server.url(path));
        if (c.listedAs != nullptr) {
            expected[path] = QString::fromUtf8(c.listedAs);
        }
    }
    // The folder and the mailto link count as records but are never listed. The 8 cases plus these
    // 2 make 10 records. The folder is the one empty bookmark, so 9 are verified and the progress
    // bar runs to 9, and 5 of them are broken.
    addFolder(QStringLiteral("folder"));
    addLink(QStringLiteral("mail"), QStringLiteral("mailto:someone@example.test"));

    const auto dialog = openDialog(CheckMode::BrokenLinks);
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_EQ(dialog->header().text(), QStringLiteral("Markvault is checking bookmarks, please wait..."));
    ASSERT_TRUE(finish(*dialog));

    EXPECT_EQ(listedStatuses(*dialog), expected);
    EXPECT_EQ(dialog->rowText(0, CheckDialog::BrowserColumn), QStringLiteral("Default"));
    const int records = static_cast<int>(cases.size()) + 2;
    const int broken = static_cast<int>(expected.size());
    EXPECT_EQ(dialog->header().text(),
              QStringLiteral("Found %1 broken links in %2 bookmarks").arg(broken).arg(records));
    EXPECT_EQ(dialog->progressLine(0).text(), QStringLiteral("Bookmarks and directories : %1").arg(records));
    EXPECT_EQ(dialog->progressLine(1).text(), QStringLiteral("Empty bookmarks : 1"));
    EXPECT_EQ(dialog->progressLine(2).text(), QStringLiteral("Bookmarks verified online : %1").arg(records - 1));
    EXPECT_EQ(dialog->progressLine(3).text(), QStringLiteral("Broken links : %1").arg(broken));
    EXPECT_TRUE(dialog->progressLine(5).text().isEmpty());
    EXPECT_EQ(dialog->progress().maximum(), records - 1);
    EXPECT_EQ(dialog->progress().value(), records - 1);
    EXPECT_EQ(dialog->firstButton().text(), QStringLiteral("Clear the list and finish"));
    EXPECT_TRUE(dialog->doneButton().isEnabled());
    EXPECT_TRUE(dialog->list().isEnabled());
    // The built-in check-end sound plays once when a watched check finishes.
    EXPECT_EQ(played, QStringList{options::SoundEffects::builtInSoundFile(options::SoundEvent::CheckEnd)});

    // Deleting the broken bookmarks takes their links out of the last-visited list too.
    dialog->deleteAllTool().click();
    // linkGone gets each deleted broken link's address; both lists are sorted because the order of
    // deletion is not asserted.
    QStringList brokenAddresses;
    for (const auto& [path, status] : expected) {
        brokenAddresses.append(server.url(path));
    }
    goneLinks.sort();
    brokenAddresses.sort();
    EXPECT_EQ(goneLinks, brokenAddresses);
}

TEST_F(CheckDialogTest, StopAndCloseAnswerAtOnceWhileAServerStalls) {
    // Each way of leaving a check that waits for a server: Stop then Done, or the close button.
    const std::vector<std::pair<const char*, std::function<void(CheckDialog&)>>> ways{
        {"stop then done",
         [](CheckDialog& dialog) {
             dialog.firstButton().click();
             EXPECT_TRUE(dialog.isVisible()) << "Stop leaves the dialog open";
             EXPECT_FALSE(dialog.firstButton().isEnabled());
             ASSERT_TRUE(dialog.doneButton().isEnabled());
             dialog.doneButton().click();
         }},
        {"close button", [](CheckDialog& dialog) { dialog.close(); }},
    };
    server.answer(QStringLiteral("/missing"), {404});
    // This response never comes, and kTimeouts makes the check give up on it after a second.
    server.answer(QStringLiteral("/stalled"), {200, {}, {}, 0, LoopbackResponse::Behaviour::Stall});

    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // Each way of leaving starts from a fresh document holding just the two links.
        document.startNew();
        addLink(QStringLiteral("missing"), server.url(QStringLiteral("/missing")));
        store::BookmarkItem* stalled = addLink(QStringLiteral("stalled"), server.url(QStringLiteral("/stalled")));
        const auto dialog = openDialog(CheckMode::BrokenLinks);
        // The broken link shows while the other worker still waits.
        ASSERT_TRUE(test::waitFor([&] { return dialog->rowCount() == 1; }));
        EXPECT_TRUE(dialog->isCheckBusy());
        EXPECT_LT(dialog->progress().value(), dialog->progress().maximum());

        leave(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(keptChecks(), 1) << "the check goes on out of sight";
        // A bookmark deleted while its request is under way is never read again.
        document.deleteItems({stalled});
        // The parked check ends by itself once the stalled request times out.
        EXPECT_TRUE(test::waitFor([this] { return keptChecks() == 0; }));
    }
    EXPECT_TRUE(played.isEmpty()) << "a check nobody watches ends without a sound";
}

TEST_F(CheckDialogTest, ABookmarkDeletedDuringItsRequestIsNotListed) {
    server.answer(QStringLiteral("/missing"), {404});
    store::BookmarkItem* missing = addLink(QStringLiteral("missing"), server.url(QStringLiteral("/missing")));
    // Requests are held unanswered until the one for /missing is in flight; the bookmark is
    // deleted then, and only then is the answer let through.
    server.holdAnswers(true);
    const auto dialog = openDialog(CheckMode::BrokenLinks);
    ASSERT_TRUE(test::waitFor([this] { return server.requests() == 1; }));

    document.deleteItems({missing});
    server.holdAnswers(false);
    ASSERT_TRUE(finish(*dialog));
    EXPECT_EQ(dialog->rowCount(), 0);
    // The answer still counts as a broken link even though no row is added for it.
    EXPECT_EQ(dialog->progressLine(3).text(), QStringLiteral("Broken links : 1"));
}

// With nothing to check no request is made, and the header and first button keep the texts they
// open with.
TEST_F(CheckDialogTest, AnEmptyDatabaseRunsNothingAndKeepsTheOpeningTexts) {
    const auto dialog = openDialog(CheckMode::BrokenLinks);
    EXPECT_FALSE(dialog->isCheckBusy());
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(dialog->header().text(), QStringLiteral("Verify the bookmarks"));
    EXPECT_EQ(dialog->firstButton().text(), QStringLiteral("Stop"));
    EXPECT_TRUE(dialog->doneButton().isEnabled());
    EXPECT_EQ(server.requests(), 0);
}

// Only exact copies count: "OTHER" differs from "other" in case, so d is not listed, the first of
// each group (A, D) stays off the list, and empty links are not duplicates. The header's 9
// bookmarks are the 8 links plus folder F.
TEST_F(CheckDialogTest, DuplicatesModeListsWhatFindDuplicatesFinds) {
    addLink(QStringLiteral("A"), QStringLiteral("https://example.test/same"));
    addLink(QStringLiteral("B"), QStringLiteral("https://example.test/same"));
    store::BookmarkItem* folder = addFolder(QStringLiteral("F"));
    addLink(QStringLiteral("C"), QStringLiteral("https://example.test/same"), folder);
    addLink(QStringLiteral("D"), QStringLiteral("https://example.test/other"));
    addLink(QStringLiteral("d"), QStringLiteral("https://example.test/OTHER"));
    addLink(QStringLiteral("E"), QStringLiteral("https://example.test/other"));
    addLink(QStringLiteral("empty 1"), {});
    addLink(QStringLiteral("empty 2"), {});

    const auto dialog = openDialog(CheckMode::Duplicates);
    std::vector<std::uint32_t> expected;
    // The expected rows come from findDuplicates itself, so the test pins the dialog's row order
    // and handles to that function.
    for (const store::BookmarkRecord* record : store::findDuplicates(document.tree())) {
        expected.push_back(record->treeItem);
    }
    std::vector<std::uint32_t> listed;
    QStringList names;
    for (int row = 0; row < dialog->rowCount(); ++row) {
        listed.push_back(dialog->rowHandle(row));
        names.append(dialog->rowText(row, CheckDialog::NameColumn));
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E")}));
    EXPECT_EQ(dialog->list().columnCount(), 3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find Duplicate Bookmarks"));
    EXPECT_EQ(dialog->header().text(), QStringLiteral("Found 3 duplicate items in 9 bookmarks."));
    EXPECT_FALSE(dialog->progressLine(0).isVisible());
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(CheckDialogTest, DeletingListedRowsDeletesTheirBookmarksAfterTheQuestion) {
    addLink(QStringLiteral("A"), QStringLiteral("https://example.test/a"));
    store::BookmarkItem* b = addLink(QStringLiteral("B"), QStringLiteral("https://example.test/a"));
    addLink(QStringLiteral("C"), QStringLiteral("https://example.test/a"));
    addLink(QStringLiteral("D"), QStringLiteral("https://example.test/d"));
    addLink(QStringLiteral("E"), QStringLiteral("https://example.test/d"));
    // B is put in the hot list and the modified flag is cleared, so the later checks see what the
    // deletion itself changed.
    ASSERT_TRUE(document.setHot(b, true));
    document.setModified(false);
    const auto dialog = openDialog(CheckMode::Duplicates);
    ASSERT_EQ(dialog->rowCount(), 3);

    // Declined: nothing goes.
    confirm = false;
    // The Delete key on the selected row and the delete-all button each ask once, hence 2
    // questions and no change when declined.
    dialog->list().setCurrentItem(dialog->list().topLevelItem(0));
    QTest::keyClick(&dialog->list(), Qt::Key_Delete);
    dialog->deleteAllTool().click();
    EXPECT_EQ(confirmations, 2);
    EXPECT_EQ(dialog->rowCount(), 3);
    EXPECT_FALSE(document.isModified());

    // The selected row: its bookmark leaves the tree and the hot list; the first row stays selected.
    confirm = true;
    dialog->deleteSelectedTool().click();
    EXPECT_EQ(titles(),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(document.tree().hotList().count(), 0);
    EXPECT_TRUE(document.isModified());
    ASSERT_EQ(dialog->rowCount(), 2);
    EXPECT_EQ(dialog->list().currentItem(), dialog->list().topLevelItem(0));
    // A, C, D and E remain; C and E are still copies of A and D, giving 2 items in 4 bookmarks.
    EXPECT_EQ(dialog->header().text(), QStringLiteral("Found 2 duplicate items in 4 bookmarks."));

    dialog->deleteAllTool().click();
    EXPECT_EQ(dialog->rowCount(), 0);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("A"), QStringLiteral("D")}));
    EXPECT_TRUE(goneLinks.isEmpty()) << "a duplicate's twin keeps the link's visits";
}

TEST_F(CheckDialogTest, GotoOpensTheListedLink) {
    addLink(QStringLiteral("A"), QStringLiteral("https://example.test/a"));
    store::BookmarkItem* b = addLink(QStringLiteral("B"), QStringLiteral("https://example.test/a"));
    const auto dialog = openDialog(CheckMode::Duplicates);
    // With no current row, goto does nothing; row 0 is B, because A is kept as the first of its
    // pair.
    dialog->gotoTool().click();
    EXPECT_TRUE(visited.empty()) << "no row selected";
    dialog->list().setCurrentItem(dialog->list().topLevelItem(0));
    dialog->gotoTool().click();
    EXPECT_EQ(visited, std::vector<store::BookmarkItem*>{b});
}

TEST_F(CheckDialogTest, LeavingClearsTheEmptyBookmarksWhenTicked) {
    struct Case {
        const char* how;
        bool ticked;
        bool emptiesGo;
        int questions;
    };
    // The first button deletes the listed rows after one question. Done and escape ask nothing and
    // keep the rows. Escape also keeps the empty bookmarks even with the box ticked.
    const std::vector<Case> cases{
        {"first button", true, true, 1},
        {"first button", false, false, 1},
        {"done", true, true, 0},
        {"escape", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.ticked ? " ticked" : " not ticked"));
        document.startNew();
        confirmations = 0;
        addLink(QStringLiteral("A"), QStringLiteral("https://example.test/a"));
        addLink(QStringLiteral("B"), QStringLiteral("https://example.test/a"));
        store::BookmarkItem* folder = addFolder(QStringLiteral("F"));
        addLink(QStringLiteral("empty"), {}, folder);
        // The stored setting starts opposite to the box the case ticks, so a stored value can be
        // told from the preset; 1 is stored for ticked, 0 for not.
        context->set().clearEmptyAfterCheck = c.ticked ? 0 : 1;

        const auto dialog = openDialog(CheckMode::Duplicates);
        EXPECT_EQ(dialog->clearEmpty().text(), QStringLiteral("Clear 2 empty bookmarks when done"))
            << "the folder and the empty link in it";
        dialog->clearEmpty().setChecked(c.ticked);
        const std::string how = c.how;
        if (how == "first button") {
            dialog->firstButton().click();
        } else if (how == "done") {
            dialog->doneButton().click();
        } else {
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(confirmations, c.questions);
        // Only the first button removes the listed duplicate B.
        const bool deletedRows = how == "first button";
        QStringList expected{QStringLiteral("A")};
        if (!deletedRows) {
            expected.append(QStringLiteral("B"));
        }
        if (!c.emptiesGo) {
            expected += {QStringLiteral("F"), QStringLiteral("empty")};
        }
        EXPECT_EQ(titles(), expected);
        // Escape leaves without storing the box.
        EXPECT_EQ(context->set().clearEmptyAfterCheck, how == "escape" ? 0U : (c.ticked ? 1U : 0U));
    }
}

} // namespace
