/*
 * Tests that the panel refuses any new item, key move or drop that would nest a chain deeper than
 * store::kMaxNestingDepth, and shows one warning without touching the document. A file nested
 * deeper than that still loads, a move out of it can be undone, and a page taken in while it is
 * open is reported when it was kept in a higher folder. The fixture builds the chain either
 * through the tree or from level-tagged records, then opens a real form view whose messages are
 * only recorded. Tests that point, drag or press keys must call showView first, because they rely
 * on the view's on-screen geometry.
 */
#include "exchange/PageIntake.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/CMultiTree.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeCommandIds.h"
#include "panel/TreeItemDelegate.h"
#include "panel/TreeStateSupport.h"
#include "panel/TreeWidgetSupport.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace mv;
namespace command = panel::command;

namespace {

// Levels count from zero, so the deepest allowed level is one less than the limit.
constexpr int kDeepest = store::kMaxNestingDepth - 1; // the deepest level the program makes items at

// Every level's title is built here, so tests and fixtures name the same items.
std::string levelTitle(int level) {
    return "Level " + std::to_string(level);
}

// A panel over "Other" and a chain "Level 0", "Level 1", ... each inside the one before.
class NestingLimitTest : public test::PanelTest {
protected:
    // The chain made through the tree, as the window's commands make items: as deep as they may go.
    void buildChain() {
        // Puts "Other" at the root ahead of Level 0, so Level 0 has an item above it to move or
        // drop into.
        store::BookmarkTree& tree = mv::test::mutableTree(document);
        tree.createItem({QStringLiteral("Other")}, tree.root());
        store::BookmarkItem* parent = tree.root();
        for (int level = 0; level <= kDeepest; ++level) {
            parent = tree.createItem({QString::fromStdString(levelTitle(level))}, parent);
            // createItem returns nullptr when it refuses, so this checks that every level up to
            // kDeepest can still be made.
            ASSERT_NE(parent, nullptr) << level;
        }
    }

    // The chain read from a file's records: a file nested deeper than the program nests still loads.
    void loadChain(int deepest) {
        // Each pair is a level and a title; Other and Level 0 both sit at level 0, and the chain
        // may go past kDeepest.
        std::vector<std::pair<int, std::string>> levels{{0, "Other"}};
        for (int level = 0; level <= deepest; ++level) {
            levels.emplace_back(level, levelTitle(level));
        }
        // The file-loading path, unlike createItem, accepts levels deeper than the limit.
        ASSERT_TRUE(mv::test::mutableTree(document).rebuild(test::recordsWithLevels(levels), 0));
    }

    void showView() {
        view = std::make_unique<panel::CMarkvaultFormView>(document, *context, *icons, messages);
        view->resize(253, 400);
        // initialUpdate runs before show, and the wait for exposure makes the rows' rectangles
        // valid before any pointing.
        view->initialUpdate();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        pointer = test::Pointer(view->tree().viewport());
    }

    store::BookmarkItem* item(const std::string& title) const { return test::named(document.tree(), title); }

    void focus(const std::string& title) { view->tree().focusItem(item(title)); }

    QPoint labelOf(const std::string& title) const {
        panel::CMultiTree& tree = view->tree();
        const QRect row = tree.visualRect(tree.indexOf(item(title)));
        // Aims at the centre of the drawn label rather than the row, so a press lands on the text
        // and not on the indentation.
        return panel::TreeItemDelegate::layout(row, tree.fontMetrics(), QString::fromStdString(title)).label.center();
    }

    // A left press on one label, held past the drag delay, moved and released on another.
    void drag(const std::string& from, const std::string& onto) {
        const QPoint start = labelOf(from);
        pointer.press(start);
        // The pointer is held before moving so the view treats it as a drag; the first short move
        // starts the drag, then it moves onto the target.
        pointer.wait(200);
        pointer.move(start + QPoint(0, 12));
        pointer.move(labelOf(onto));
        pointer.release(labelOf(onto));
    }

    test::RecordingMessages messages;
    std::unique_ptr<panel::CMarkvaultFormView> view;
    test::Pointer pointer{nullptr};
};

enum class Act { NewChild, CtrlRight, Drop };

struct Refusal {
    // Names the test instance through the suite's name generator and PrintTo.
    const char* what;
    // The chain level that gets focus before acting.
    int focusLevel;
    Act act;
};

// Lets googletest print a Refusal by its name rather than as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.what;
}

class RefusedAtTheLimit : public NestingLimitTest, public testing::WithParamInterface<Refusal> {
protected:
    void SetUp() override {
        buildChain();
        showView();
    }

    void act(Act act) {
        switch (act) {
        // A new child below the deepest item would sit one level past the limit.
        case Act::NewChild:
            view->execute(command::kNewChildItem);
            break;
        case Act::CtrlRight:
            // Ctrl+Right on Level 0 would take the whole chain into Other, pushing its deepest
            // item one level too deep.
            QTest::keyClick(&view->tree(), Qt::Key_Right, Qt::ControlModifier);
            break;
        case Act::Drop:
            // Dropping Level 0 onto Other has the same effect as Ctrl+Right, reached through drag
            // and drop.
            drag(levelTitle(0), "Other");
            break;
        }
    }
};

TEST_P(RefusedAtTheLimit, TellsTheUserOnceAndChangesNothing) {
    focus(levelTitle(GetParam().focusLevel));
    const std::string shapeBefore = test::shape(document.tree());
    const int itemsBefore = document.tree().itemCount();

    act(GetParam().act);

    // Exactly one message: a refusal must not be reported twice on one path.
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].kind, widgets::MessageKind::Warning);
    EXPECT_EQ(messages.shown[0].text,
              context->text(foundation::Text::MessageNestingLimit).arg(store::kMaxNestingDepth));
    // The shape, item count and modified flag must all be unchanged, so a refused action leaves
    // nothing half done.
    EXPECT_EQ(test::shape(document.tree()), shapeBefore);
    EXPECT_EQ(document.tree().itemCount(), itemsBefore);
    EXPECT_FALSE(document.isModified());
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedAtTheLimit,
                         testing::Values(Refusal{"NewChildBelowTheDeepestItem", kDeepest, Act::NewChild},
                                         Refusal{"CtrlRightTakesTheChainIntoTheItemAbove", 0, Act::CtrlRight},
                                         Refusal{"DroppingTheChainIntoTheItemAbove", 0, Act::Drop}),
                         [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.what); });

TEST_F(NestingLimitTest, ANewItemBesideAnItemLoadedBelowTheLimitIsRefused) {
    // Loads the chain 20 levels past the deepest allowed; a new sibling of the last item would
    // also sit past the limit and is refused.
    loadChain(kDeepest + 20);
    showView();
    focus(levelTitle(kDeepest + 20));
    const int itemsBefore = document.tree().itemCount();

    view->execute(command::kNewItem);

    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              context->text(foundation::Text::MessageNestingLimit).arg(store::kMaxNestingDepth));
    EXPECT_EQ(document.tree().itemCount(), itemsBefore);
}

TEST_F(NestingLimitTest, AMoveOutOfAFileLoadedBelowTheLimitCanBeUndone) {
    loadChain(kDeepest + 20);
    std::shared_ptr<store::DocumentCommand> move;
    // Keeps the last command performed, which here is the move.
    QObject::connect(&document, &store::BookmarkDocument::performed,
                     [&move](const std::shared_ptr<store::DocumentCommand>& command) { move = command; });
    store::BookmarkItem* deepest = item(levelTitle(kDeepest + 20));
    store::BookmarkItem* grandparent = deepest->parent()->parent();
    // The move goes one level up and is accepted even though the item stays past the limit.
    ASSERT_TRUE(document.moveItems({deepest}, grandparent)) << "one level up";
    ASSERT_NE(move, nullptr);

    // Reverting puts the item back at its loaded depth although the tree's own commands could not
    // make it there.
    document.revert(*move);
    EXPECT_EQ(deepest->parent(), item(levelTitle(kDeepest + 19))) << "back where the file had it";
    EXPECT_EQ(deepest->depth(), kDeepest + 20);
}

TEST_F(NestingLimitTest, ThePanelNamesTheFolderAPageWasKeptInAboveTheLimit) {
    loadChain(kDeepest + 20);
    showView();
    // Sets the insert position for the pages taken in below.
    context->set().insertPosition = 1;
    exchange::PageIntake intake(document, context->set(), {});
    // Tries one folder at the deepest allowed level and one far past it.
    for (const int selected : {kDeepest, kDeepest + 20}) {
        SCOPED_TRACE(selected);
        messages.shown.clear();
        focus(levelTitle(selected));
        const QString address = QStringLiteral("https://example.org/%1").arg(selected);
        const exchange::IntakeResult result = intake.take(exchange::IncomingPage{address, address, {}});

        view->showTakenPage(result);

        // A message is shown only when the intake kept the page in a folder higher than the one
        // focused.
        ASSERT_EQ(messages.shown.size(), result.keptHigher ? 1U : 0U);
        if (result.keptHigher) {
            EXPECT_EQ(messages.shown[0].kind, widgets::MessageKind::Information);
            EXPECT_EQ(messages.shown[0].text,
                      context->text(foundation::Text::MessageGrabNestingLimit).arg(store::kMaxNestingDepth) +
                          QLatin1Char('\n') + QString::fromStdString(levelTitle(kDeepest - 1)));
        }
    }
}

} // namespace
