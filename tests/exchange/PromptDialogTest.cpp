/*
 * Checks the prompt dialog and the switch that can silence it. The first test builds a dialog for
 * each prompt kind with English and Chinese texts and compares its visible strings and buttons.
 * The second closes the delete question by OK, Cancel or Escape and reads back the answer. The
 * last routes two requests through a PromptSwitch over a real dialog, with a settings file under a
 * test home, and shows that a ticked box on the first answer keeps the second from being shown.
 */
#include "exchange/PromptDialog.h"
#include "foundation/AppSettings.h"
#include "foundation/LocalisedText.h"
#include "panel/PanelTestSupport.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mv;
using exchange::PromptDialog;
using exchange::PromptKind;

namespace {

const foundation::LocalisedTexts kEnglish(QString(), foundation::kLanguageEnglish);
const foundation::LocalisedTexts kChinese(QString(), foundation::kLanguageChinaChinese);

class PromptDialogTest : public testing::Test {
protected:
    PromptDialogTest() { test::ensureWidgets(); }
};

TEST_F(PromptDialogTest, EachKindShowsItsTextAndOnlyTheDeleteQuestionCanBeDeclined) {
    struct Case {
        PromptKind kind;
        const foundation::LocalisedTexts& texts;
        const char* text;
        bool cancel;
    };
    // The Chinese texts are expected to give the English sentence for MoreLanguages, and the
    // Cancel label is the same in both languages.
    const std::vector<Case> cases{
        {PromptKind::MoreSkins, kEnglish,
         "Download URF skin files to this computer, then click Tools -> Skins -> Load skin.", false},
        {PromptKind::MoreLanguages, kEnglish,
         "Download language files to this computer, then click Tools -> Language -> Load language file.", false},
        {PromptKind::MoreLanguages, kChinese,
         "Download language files to this computer, then click Tools -> Language -> Load language file.", false},
        {PromptKind::HotKeyUnavailable, kEnglish, "The hot keys are not available on this desktop.", false},
        {PromptKind::HotKeyUnavailable, kChinese, "当前桌面环境不支持热键。", false},
        {PromptKind::ConfirmDelete, kEnglish, "This operation cannot be undone. Do you want to continue?", true},
        {PromptKind::ConfirmDelete, kChinese, "此操作无法恢复，确定要继续吗？", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        PromptDialog dialog(c.kind, c.texts);
        dialog.show();
        EXPECT_EQ(dialog.message().text(), QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Markvault Bookmark Manager"));
        // The box starts ticked for every kind.
        EXPECT_TRUE(dialog.dontShowAgain().isChecked());
        EXPECT_EQ(dialog.cancelButton().isVisible(), c.cancel);
        EXPECT_EQ(dialog.cancelButton().text(), QStringLiteral("Cancel"));
        // c.texts refers to one of the two constants, so comparing addresses tells which language
        // is in use.
        const bool chinese = &c.texts == &kChinese;
        EXPECT_EQ(dialog.okButton().text(), chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
        EXPECT_EQ(dialog.dontShowAgain().text(),
                  chinese ? QStringLiteral("不再显示此消息") : QStringLiteral("Don't show this message again."));
    }
}

TEST_F(PromptDialogTest, TheAnswerIsTheButtonAndTheStateOfTheBox) {
    struct Case {
        const char* how;
        bool ticked;
        bool confirmed;
    };
    // Escape counts as declined, like Cancel, and the box state is reported as it was set,
    // whichever button closed the dialog.
    const std::vector<Case> cases{
        {"ok", true, true}, {"ok", false, true}, {"cancel", true, false}, {"escape", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        PromptDialog dialog(PromptKind::ConfirmDelete, kEnglish);
        dialog.show();
        dialog.dontShowAgain().setChecked(c.ticked);
        const std::string how = c.how;
        if (how == "ok") {
            dialog.okButton().click();
        } else if (how == "cancel") {
            dialog.cancelButton().click();
        } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.answer().confirmed, c.confirmed);
        EXPECT_EQ(dialog.answer().dontShowAgain, c.ticked);
    }
}

TEST_F(PromptDialogTest, ASwitchedOffPromptIsNotShownAgainAndCountsAsConfirmed) {
    test::TestHome home;
    foundation::AppSettings settings(home.path(QStringLiteral("profile.conf")));
    int shown = 0;
    const exchange::PromptAsker real = exchange::showPromptDialog([] { return kEnglish; });
    exchange::PromptSwitch prompts(settings, [&](PromptKind kind) {
        ++shown;
        // The modal dialog is answered as the user would: Cancel, box left ticked.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PromptDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->cancelButton().click();
        });
        return real(kind);
    });

    // First request: Cancel with the box ticked gives false and switches the prompt off. The
    // second request is answered true without showing anything.
    EXPECT_FALSE(prompts.askPrompt(PromptKind::ConfirmDelete));
    EXPECT_TRUE(prompts.askPrompt(PromptKind::ConfirmDelete));
    EXPECT_EQ(shown, 1);
    // The switch-off is stored under key "4" in the group Settings\Prompt; the default 0 would
    // come back if nothing had been written.
    EXPECT_EQ(settings.readInt(QStringLiteral("Settings\\Prompt"), QStringLiteral("4"), 0), 1);
}

} // namespace
