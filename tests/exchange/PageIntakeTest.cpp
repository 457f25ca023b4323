// The one way pages enter the database, whichever route brought them: what is kept, where, and
// what the caller is told.
#include "exchange/PageIntake.h"

#include "foundation/SettingsBlocks.h"
#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <gtest/gtest.h>

#include <string>

using namespace mv;
using exchange::IntakeOutcome;

namespace {

// Each test gets an empty document, default settings, and an intake whose save callback only
// counts calls. Members are built in declaration order, so intake must stay declared after
// document, settings and saves, which it uses.
class PageIntakeTest : public testing::Test {
protected:
    // Walks the tree in pre-order and returns the first item with exactly that title, or nullptr
    // when none has it, so titles used with it must be unique.
    store::BookmarkItem* named(const std::string& title) const {
        const store::BookmarkTree& tree = document.tree();
        for (store::BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
            if (item->title() == QString::fromStdString(title)) {
                return item;
            }
        }
        return nullptr;
    }

    // Every page made here is titled "Page" and leaves the third field empty; only the address
    // differs between calls.
    exchange::IncomingPage page(const QString& address) const { return {QStringLiteral("Page"), address, {}}; }

    store::BookmarkDocument document;
    foundation::SetBlock settings = foundation::SetBlock::defaults();
    int saves = 0;
    exchange::PageIntake intake{document, settings, [this] { ++saves; }};
};

TEST_F(PageIntakeTest, APageIsAddedAndSavedOnceAndItsAddressNeverTwice) {
    const exchange::IncomingPage debian{QStringLiteral("Debian"), QStringLiteral("https://www.debian.org/"),
                                        QStringLiteral("/usr/lib/firefox-esr/firefox-esr")};
    const exchange::IntakeResult first = intake.take(debian);
    ASSERT_EQ(first.outcome, IntakeOutcome::Added);
    const store::BookmarkItem* added = document.tree().itemForHandle(first.item);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->title(), QStringLiteral("Debian"));
    EXPECT_EQ(added->parent(), document.tree().root());
    EXPECT_FALSE(first.keptHigher);
    EXPECT_EQ(saves, 1) << "saved at once";

    // Same address under a new title: the match is by address, so nothing is added and nothing is
    // saved.
    const exchange::IntakeResult again =
        intake.take(exchange::IncomingPage{QStringLiteral("Debian again"), debian.address, {}});
    EXPECT_EQ(again.outcome, IntakeOutcome::AlreadyPresent);
    EXPECT_EQ(again.item, first.item) << "the item already there is named";
    EXPECT_EQ(document.tree().itemCount(), 1);
    EXPECT_EQ(saves, 1);
}

TEST_F(PageIntakeTest, NothingIsStoredForNoPageOrAPageWithoutAddress) {
    struct Case {
        const char* what;
        std::optional<exchange::IncomingPage> page;
        IntakeOutcome outcome;
    };
    // A missing page reports NotABrowser, while a page with no address, even one with a title,
    // reports Failed; either way the returned handle is 0.
    const Case cases[] = {
        {"the window was no browser's", std::nullopt, IntakeOutcome::NotABrowser},
        {"only the window's title was read", exchange::IncomingPage{QStringLiteral("News - Chromium"), {}, {}},
         IntakeOutcome::Failed},
        {"an empty page", exchange::IncomingPage{}, IntakeOutcome::Failed},
    };
    for (const Case& c : cases) {
        const exchange::IntakeResult result = intake.take(c.page);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.item, 0U) << c.what;
    }
    EXPECT_EQ(document.tree().itemCount(), 0);
    EXPECT_EQ(saves, 0);
}

TEST_F(PageIntakeTest, PagesGoBesideTheSelectedItemWhenTheSettingsSaySo) {
    struct Case {
        std::uint32_t insertPosition;
        const char* selected; // nullptr: nothing selected
        const char* parent;   // "" for the root
    };
    // Traced: with insertPosition 1 and Inside selected, the page joins Folder, which is Inside's
    // parent. With Folder selected, or nothing selected, it joins the root. With insertPosition 0
    // it joins the root even though Inside is selected.
    const Case cases[] = {
        {1, "Inside", "Folder"},
        {1, "Folder", ""},
        {1, nullptr, ""},
        {0, "Inside", ""},
    };
    // Two spaces of indent make Inside a child of Folder.
    test::buildTree(mv::test::mutableTree(document), {"Folder", "  Inside"});
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insertPosition);
        SCOPED_TRACE(c.selected != nullptr ? c.selected : "nothing");
        settings.insertPosition = c.insertPosition;
        mv::test::mutableTree(document).setCurrentItem(c.selected != nullptr ? named(c.selected) : nullptr);
        // The counter gives each page its own address, so no case is answered AlreadyPresent
        // because of an earlier one.
        const exchange::IntakeResult result = intake.take(page(QStringLiteral("https://example.org/%1").arg(++number)));
        ASSERT_EQ(result.outcome, IntakeOutcome::Added);
        const store::BookmarkItem* added = document.tree().itemForHandle(result.item);
        ASSERT_NE(added, nullptr);
        // The root's title is empty, which is what the "" parent cases match.
        EXPECT_EQ(added->parent()->title(), QString::fromUtf8(c.parent));
        EXPECT_EQ(added->row(), added->parent()->childCount() - 1) << "appended";
    }
}

TEST_F(PageIntakeTest, APageBesideAnItemNestedPastTheLimitIsKeptInTheDeepestFolderThatCanHoldIt) {
    constexpr int kDeepest = store::kMaxNestingDepth - 1; // the deepest level the program makes items at
    const auto levelTitle = [](int level) { return "Level " + std::to_string(level); };
    std::vector<std::pair<int, std::string>> levels;
    // Levels 0 to kDeepest + 20 with one titled item per level, so the listing runs twenty levels
    // past the deepest the program makes.
    for (int level = 0; level <= kDeepest + 20; ++level) {
        levels.emplace_back(level, levelTitle(level));
    }
    ASSERT_TRUE(mv::test::mutableTree(document).rebuild(test::recordsWithLevels(levels), 0))
        << "a file nested deeper still loads";
    settings.insertPosition = 1;
    struct Case {
        const char* what;
        int selected;
        bool keptHigher;
    };
    // Writing D for kMaxNestingDepth: a page beside the item at level D - 1 sits at that level,
    // inside level D - 2, so it fits and keptHigher is false. Beside level D + 19 it would sit too
    // deep, so it goes into the deepest folder that can hold it, again level D - 2, and keptHigher
    // reports the move.
    const Case cases[] = {
        {"beside the deepest item the program makes", kDeepest, false},
        {"beside an item a file nested deeper", kDeepest + 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mv::test::mutableTree(document).setCurrentItem(named(levelTitle(c.selected)));
        const exchange::IntakeResult result =
            intake.take(page(QStringLiteral("https://example.org/%1").arg(c.selected)));
        ASSERT_EQ(result.outcome, IntakeOutcome::Added);
        const store::BookmarkItem* added = document.tree().itemForHandle(result.item);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->parent()->title(), QString::fromStdString(levelTitle(kDeepest - 1)));
        EXPECT_LT(added->depth(), store::kMaxNestingDepth);
        EXPECT_EQ(result.keptHigher, c.keptHigher);
    }
}

} // namespace
