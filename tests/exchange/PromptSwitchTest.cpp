#include "exchange/PromptSwitch.h"
#include "foundation/AppSettings.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::exchange;

namespace {

TEST(PromptSwitch, TheCheckBoxDecidesWhetherThePromptComesBack) {
    struct Step {
        PromptKind kind;
        PromptAnswer answer; // what the user does if the dialog shows
        bool shows;
        bool result;
    };
    const Step steps[] = {
        // Box left ticked, Cancel: nothing happens now, every later request is confirmed silently.
        {PromptKind::ConfirmDelete, {false, true}, true, false},
        {PromptKind::ConfirmDelete, {false, false}, false, true},
        // Box unticked, OK: go ahead, and ask again next time.
        {PromptKind::MoreSkins, {true, false}, true, true},
        {PromptKind::MoreSkins, {false, false}, true, false},
        {PromptKind::HotKeyUnavailable, {true, true}, true, true},
        {PromptKind::HotKeyUnavailable, {false, false}, false, true},
    };
    mv::test::TestHome home;
    mv::foundation::AppSettings settings(home.path(QStringLiteral("profile.conf")));
    int shown = 0;
    PromptAnswer next;
    PromptSwitch prompts(settings, [&](PromptKind) {
        ++shown;
        return next;
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.kind));
        next = step.answer;
        const int before = shown;
        EXPECT_EQ(prompts.askPrompt(step.kind), step.result);
        EXPECT_EQ(shown - before, step.shows ? 1 : 0);
    }
    EXPECT_EQ(settings.readInt(QStringLiteral("Settings\\Prompt"), QStringLiteral("4"), -1), 1);
    EXPECT_EQ(settings.readInt(QStringLiteral("Settings\\Prompt"), QStringLiteral("1"), -1), 0);
    EXPECT_FALSE(prompts.isSwitchedOff(PromptKind::MoreLanguages));
}

} // namespace
