/*
 * Tests PasswordField::wipe in both echo modes, with a password typed in key by key. The first
 * test records where the field's text buffer lies and, after the wipe, reads that memory through
 * /proc/self/mem to check that the typed characters are gone. It also checks that the field is
 * masked again and that undo brings nothing back. The second test checks that a QString copy taken
 * before the wipe keeps its characters.
 */
#include "widgets/PasswordField.h"
#include "panel/PanelTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace mv;

namespace {

const std::string kTyped = "Zq7xW9pLk";

// The field with the password typed into it, masked or shown in clear.
class PasswordFieldTest : public testing::TestWithParam<bool> {
protected:
    // This fixture does not derive from PanelTest, so it must make the application itself before
    // any field is built.
    static void SetUpTestSuite() { test::ensureWidgets(); }

    PasswordFieldTest() {
        // The parameter chooses whether the field starts masked or shown in clear.
        field.setRevealed(GetParam());
        field.show();
        for (const char typed : kTyped) {
            QTest::keyClick(&field, typed);
        }
    }

    // Reads as many characters as were typed, starting at the given buffer.
    std::string charactersAt(const QChar* buffer) const {
        return test::charactersAt(buffer, static_cast<qsizetype>(kTyped.size())).toStdString();
    }

    widgets::PasswordField field;
};

TEST_P(PasswordFieldTest, WipeWritesOverTheTextAndLeavesNoStepToUndo) {
    const QChar* buffer = field.text().constData();
    // Checks that the pointer really is the field's text buffer, so the check after the wipe looks
    // at the right memory.
    ASSERT_EQ(charactersAt(buffer), kTyped) << "the field's buffer is where the test looks";

    field.wipe();

    EXPECT_NE(charactersAt(buffer), kTyped);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_FALSE(field.isRevealed());
    // Revealing the field and asking for undo must still give an empty field: the wipe leaves no
    // undo step that restores the text.
    field.setRevealed(true);
    field.undo();
    EXPECT_TRUE(field.text().isEmpty()) << field.text().toStdString();
}

TEST_P(PasswordFieldTest, ACopyTakenBeforeTheWipeKeepsItsCharacters) {
    const QString kept = field.text();

    field.wipe();

    EXPECT_EQ(kept.toStdString(), kTyped);
    EXPECT_TRUE(field.text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Echo, PasswordFieldTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "ShownInClear" : "Masked");
                         });

} // namespace
