/*
 * Tests the document's dialogs: database properties, set-password, the password prompt, the about
 * box and the splash, plus Qt's own translated texts. Helpers look up child widgets by object name
 * and report a missing one as a test failure. whenModal lets a test act on a dialog from inside
 * its exec(). Headers come from protectedHeader and are compared byte for byte with sameBytes, so
 * a change to any field counts. MessageRecorder captures the app messages that the about box and
 * splash post, and parameterised suites spell out each password and prompt case.
 */
#include "foundation/AppMessage.h"
#include "options/HotKeyName.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/PanelTestSupport.h"
#include "platform/Secrets.h"
#include "shell/AboutDialog.h"
#include "shell/CMarkvaultDoc.h"
#include "shell/DatabasePropertyDialog.h"
#include "shell/PasswordPromptDialog.h"
#include "shell/SetPasswordDialog.h"
#include "store/BookmarkRecord.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PasswordField.h"
#include "widgets/QtTranslations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace mv;
using namespace std::chrono_literals;

namespace {

// The exact error texts the set-password dialog must show through the recorded messages; which one
// is expected depends on confirmationDiffers.
const QString kInvalidPassword = QStringLiteral("The password is wrong.");
const QString kPasswordsDiffer = QStringLiteral("The new password and its confirmation do not match.");

// Keeps only AppMessageEvents, as message number and wParam, and passes every other event to
// QObject. Returning true marks the event as handled.
class MessageRecorder : public QObject {
public:
    struct Message {
        int message;
        std::uintptr_t wParam;
    };

    bool event(QEvent* event) override {
        if (event->type() != foundation::AppMessageEvent::eventType()) {
            return QObject::event(event);
        }
        const auto* message = static_cast<const foundation::AppMessageEvent*>(event);
        messages.push_back({message->message(), message->wParam()});
        return true;
    }

    std::vector<Message> messages;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void. A missing field is reported and null is returned.
QLineEdit* edit(const QWidget& dialog, const QString& name) {
    auto* found = dialog.findChild<QLineEdit*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QLabel* label(const QWidget& dialog, const QString& name) {
    auto* found = dialog.findChild<QLabel*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Takes the first QDialogButtonBox under the dialog and answers null when there is none.
QPushButton* standardButton(const QWidget& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    EXPECT_NE(box, nullptr);
    return box != nullptr ? box->button(which) : nullptr;
}

// The ASSERT leaves only this helper, and the calling test goes on.
void click(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

bool hasLabelWithText(const QWidget& dialog, const QString& text) {
    const auto labels = dialog.findChildren<QLabel*>();
    // Matches the whole label text exactly, so a label that merely contains the text does not
    // count.
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel* each) { return each->text() == text; });
}

// Runs `act` on the first modal dialog of type Dialog that comes up, from inside its exec(). A
// dialog that is still open afterwards is rejected, so a refused OK fails the test instead of
// hanging it.
template <typename Dialog> void whenModal(std::function<void(Dialog&)> act) {
    // The timer has no parent and a zero interval, so it fires on every pass of any event loop,
    // including the one inside a modal exec(). It must be armed before the dialog is opened. It is
    // stopped and queued for deletion before act runs, so that a whenModal armed inside act can
    // wait for the next dialog without this one firing again.
    auto* poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        // Rejecting makes exec() return, so a dialog that refused its OK fails this test instead
        // of blocking the suite.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
    poll->start();
}

store::DatabaseHeader protectedHeader(const QString& password) {
    // Starts from the zero header so only the password flag and verifier differ from an
    // unprotected one.
    store::DatabaseHeader header = store::zeroHeader();
    header.passwordSet = 1;
    header.setVerifier(store::makeVerifier(password));
    return header;
}

bool sameBytes(const store::DatabaseHeader& a, const store::DatabaseHeader& b) {
    // Compares every byte of both headers, so even fields the tests never name must stay
    // unchanged.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class DocumentDialogsTest : public test::PanelTest {
protected:
    test::RecordingMessages messages;
};

// --- Database property dialog ---------------------------------------------------------------------

class DatabasePropertyDialogTest : public DocumentDialogsTest {
protected:
    DatabasePropertyDialogTest() {
        original.hotCount = 3;
        original.itemCount = 42;
        store::setSlotText(original.author, u"Ann");
        store::setSlotText(original.description, u"Reading list");
    }

    // Member initialisers run before the constructor body, so the protected header exists first
    // and then gets its counts and texts.
    store::DatabaseHeader original = protectedHeader(QStringLiteral("Secret"));
    const QString path = QStringLiteral("/home/ann/data/Default.mvd");
};

TEST_F(DatabasePropertyDialogTest, ShowsThePathTheLinkCountAndTheHeaderTexts) {
    // The link count is passed separately from the header's own itemCount, and the label shows
    // that argument.
    shell::DatabasePropertyDialog dialog(*context, messages, original, 42, path);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Markvault database properties"));
    EXPECT_EQ(label(dialog, QStringLiteral("heading"))->text(), path);
    EXPECT_TRUE(hasLabelWithText(dialog, QStringLiteral("Link count :  42")));
    EXPECT_TRUE(hasLabelWithText(dialog, QStringLiteral("Author")));
    EXPECT_TRUE(hasLabelWithText(dialog, QStringLiteral("Description")));
    EXPECT_EQ(edit(dialog, QStringLiteral("author"))->text(), QStringLiteral("Ann"));
    EXPECT_EQ(edit(dialog, QStringLiteral("description"))->text(), QStringLiteral("Reading list"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("setPassword"))->text(), QStringLiteral("Set Password"));
    EXPECT_EQ(standardButton(dialog, QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(standardButton(dialog, QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

TEST_F(DatabasePropertyDialogTest, OpensInTheMiddleOfTheDesktop) {
    shell::DatabasePropertyDialog dialog(*context, messages, original, 42, path);
    dialog.show();

    const QPoint offset = dialog.geometry().center() - dialog.screen()->availableGeometry().center();
    // A tolerance of one pixel allows for rounding when the dialog's or screen's size is odd.
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << ", " << offset.y();
}

TEST_F(DatabasePropertyDialogTest, OkWritesTheTypedTextsCutToTheirSlotsAndKeepsTheRest) {
    shell::DatabasePropertyDialog dialog(*context, messages, original, 42, path);
    dialog.show();
    // Each text is longer than its slot and made of two different letters, so the kept prefix
    // shows exactly where the cut fell, whatever the slot length is.
    const QString longAuthor = QStringLiteral("a").repeated(30) + QStringLiteral("b").repeated(30);
    const QString longDescription = QStringLiteral("d").repeated(120) + QStringLiteral("e").repeated(20);
    QLineEdit* author = edit(dialog, QStringLiteral("author"));
    QLineEdit* description = edit(dialog, QStringLiteral("description"));
    author->clear();
    description->clear();
    QTest::keyClicks(author, longAuthor);
    QTest::keyClicks(description, longDescription);

    click(standardButton(dialog, QDialogButtonBox::Ok));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(store::slotText(dialog.header().author), longAuthor.left(store::kMaxAuthorLength));
    EXPECT_EQ(store::slotText(dialog.header().description), longDescription.left(store::kMaxDescriptionLength));
    // Fields the dialog cannot edit, such as the password state, hotCount and itemCount, come
    // through OK unchanged.
    EXPECT_EQ(dialog.header().passwordSet, 1u);
    EXPECT_EQ(dialog.header().storedVerifier(), original.storedVerifier());
    EXPECT_EQ(dialog.header().hotCount, 3u);
    EXPECT_EQ(dialog.header().itemCount, 42u);
}

TEST_F(DatabasePropertyDialogTest, APasswordSetInTheDialogReachesTheCopyAndOkKeepsIt) {
    const store::DatabaseHeader unprotected = store::zeroHeader();
    shell::DatabasePropertyDialog dialog(*context, messages, unprotected, 0, path);
    dialog.show();
    // Armed before the Set Password button is clicked, because the callback only runs once that
    // dialog's exec() is spinning. The header was unprotected, so the old-password field stays
    // empty.
    whenModal<shell::SetPasswordDialog>([](shell::SetPasswordDialog& setPassword) {
        edit(setPassword, QStringLiteral("newPassword"))->setText(QStringLiteral("hunter2"));
        edit(setPassword, QStringLiteral("confirmPassword"))->setText(QStringLiteral("hunter2"));
        click(standardButton(setPassword, QDialogButtonBox::Ok));
    });

    click(dialog.findChild<QPushButton*>(QStringLiteral("setPassword")));
    click(standardButton(dialog, QDialogButtonBox::Ok));

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialog.header().passwordSet, 1u);
    // The new password reaches the property dialog's copy of the header and survives its OK.
    EXPECT_TRUE(store::checkPassword(QStringLiteral("hunter2"), dialog.header().storedVerifier()));
}

TEST_F(DatabasePropertyDialogTest, CancelAfterAPasswordChangeLeavesTheHeaderUnprotected) {
    // Through the document's Database property command with the real dialogs: what Cancel keeps is
    // the document's header, not the dialog's copy.
    panel::CMarkvaultFormView view(document, *context, *icons, messages);
    shell::CMarkvaultDoc doc(document, *context, messages, view, nullptr);
    const store::DatabaseHeader before = document.header();
    ASSERT_EQ(before.passwordSet, 0u);
    bool passwordWasSet = false;
    // The inner whenModal is armed inside the outer callback, just before the click that opens the
    // set-password dialog from within the property dialog.
    whenModal<shell::DatabasePropertyDialog>([&passwordWasSet](shell::DatabasePropertyDialog& dialog) {
        whenModal<shell::SetPasswordDialog>([](shell::SetPasswordDialog& setPassword) {
            edit(setPassword, QStringLiteral("newPassword"))->setText(QStringLiteral("hunter2"));
            edit(setPassword, QStringLiteral("confirmPassword"))->setText(QStringLiteral("hunter2"));
            click(standardButton(setPassword, QDialogButtonBox::Ok));
        });
        click(dialog.findChild<QPushButton*>(QStringLiteral("setPassword")));
        // Read before Cancel, to prove the dialog's copy really held the new password and that
        // Cancel's discard is what the test checks.
        passwordWasSet = dialog.header().passwordSet == 1;
        click(standardButton(dialog, QDialogButtonBox::Cancel));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });

    doc.propertyCommand();

    ASSERT_TRUE(passwordWasSet) << "the dialog held the new password before Cancel";
    // Cancel leaves the document's header byte-identical to before and does not mark the document
    // modified.
    EXPECT_TRUE(sameBytes(document.header(), before));
    EXPECT_EQ(document.header().passwordSet, 0u);
    EXPECT_FALSE(document.isModified());
}

TEST_F(DatabasePropertyDialogTest, F3ShowsTheProgramPathAtTheBottom) {
    shell::DatabasePropertyDialog dialog(*context, messages, original, 42, path);
    dialog.show();
    QLabel* programPath = label(dialog, QStringLiteral("programPath"));
    ASSERT_NE(programPath, nullptr);
    QLineEdit* author = edit(dialog, QStringLiteral("author"));

    QTest::keyClick(author, Qt::Key_F2);
    EXPECT_FALSE(programPath->isVisible());

    QTest::keyClick(author, Qt::Key_F3);
    EXPECT_TRUE(programPath->isVisible());
    EXPECT_EQ(programPath->text(), QCoreApplication::applicationFilePath());
    // Activates the layout so the newly shown label has real geometry before it is compared with
    // the OK button's.
    dialog.layout()->activate();
    EXPECT_GT(programPath->geometry().top(), standardButton(dialog, QDialogButtonBox::Ok)->geometry().top());
    // The function keys only toggle the label; they type nothing into the focused field.
    EXPECT_EQ(author->text(), QStringLiteral("Ann"));
}

// --- Set-password dialog ---------------------------------------------------------------------------

struct PasswordCase {
    const char* name;
    // With no stored password the header starts from zeroHeader; otherwise protectedHeader is
    // built from the stored text.
    std::optional<const char16_t*> stored; // none: a database that never had a password
    const char16_t* oldPassword;
    const char16_t* newPassword;
    const char16_t* confirmation;
    bool accepted;
    std::uint32_t passwordSet; // when accepted
    // Chooses which error text a refused case expects: the confirmation mismatch text when set,
    // the wrong-password text otherwise.
    bool confirmationDiffers = false;
};

// gtest uses this overload to print a parameter, and only the case's name is printed.
void PrintTo(const PasswordCase& value, std::ostream* out) {
    *out << value.name;
}

class SetPasswordDialogTest : public DocumentDialogsTest, public testing::WithParamInterface<PasswordCase> {};

TEST_P(SetPasswordDialogTest, ChangesTheHeaderOnlyWhenOkIsAccepted) {
    const PasswordCase& c = GetParam();
    store::DatabaseHeader header = c.stored ? protectedHeader(QString::fromUtf16(*c.stored)) : store::zeroHeader();
    store::setSlotText(header.author, u"Kept");
    header.hotCount = 7;
    const store::DatabaseHeader before = header;
    shell::SetPasswordDialog dialog(*context, messages, header);
    dialog.show();
    ASSERT_EQ(dialog.windowTitle(), QStringLiteral("Set a password"));
    edit(dialog, QStringLiteral("oldPassword"))->setText(QString::fromUtf16(c.oldPassword));
    edit(dialog, QStringLiteral("newPassword"))->setText(QString::fromUtf16(c.newPassword));
    edit(dialog, QStringLiteral("confirmPassword"))->setText(QString::fromUtf16(c.confirmation));

    click(standardButton(dialog, QDialogButtonBox::Ok));

    // A refused OK shows one error, keeps the dialog open and leaves every byte of the header as
    // it was.
    if (!c.accepted) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, widgets::MessageKind::Error);
        EXPECT_EQ(messages.shown[0].text, c.confirmationDiffers ? kPasswordsDiffer : kInvalidPassword);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(sameBytes(header, before));
        return;
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(header.passwordSet, c.passwordSet);
    // Even when the new password is empty, as in EmptyNewRemovesProtection, the verifier is the
    // one made from the empty text and passwordSet ends at 0.
    EXPECT_EQ(header.storedVerifier(), store::makeVerifier(QString::fromUtf16(c.newPassword)));
    EXPECT_TRUE(store::checkPassword(QString::fromUtf16(c.newPassword), header.storedVerifier()));
    EXPECT_EQ(store::slotText(header.author), QStringLiteral("Kept"));
    EXPECT_EQ(header.hotCount, 7u);
}

// The old password and the confirmation are compared case-sensitively. ConfirmationWithoutNew
// shows the mismatch text is chosen even when nothing was stored and the new field is empty. The
// last lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetPasswordDialogTest,
    testing::Values(PasswordCase{"FirstPasswordWithEmptyOld", std::nullopt, u"", u"hunter2", u"hunter2", true, 1},
                    PasswordCase{"NeverProtectedRefusesAnOldPassword", std::nullopt, u"guess", u"hunter2", u"hunter2",
                                 false, 0},
                    PasswordCase{"RightOldNewPassword", u"Secret", u"Secret", u"n3w", u"n3w", true, 1},
                    PasswordCase{"EmptyNewRemovesProtection", u"Secret", u"Secret", u"", u"", true, 0},
                    PasswordCase{"OldPasswordInOtherCase", u"Secret", u"secret", u"n3w", u"n3w", false, 0},
                    PasswordCase{"EmptyOldOnProtected", u"Secret", u"", u"n3w", u"n3w", false, 0},
                    PasswordCase{"ConfirmationInOtherCase", u"Secret", u"Secret", u"n3w", u"N3W", false, 0, true},
                    PasswordCase{"ConfirmationMissing", u"Secret", u"Secret", u"n3w", u"", false, 0, true},
                    PasswordCase{"ConfirmationWithoutNew", std::nullopt, u"", u"", u"x", false, 0, true}),
    [](const testing::TestParamInfo<PasswordCase>& param) { return std::string(param.param.name); });

// Cancel changes nothing, even when the fields hold a valid removal of the password.
TEST_F(DocumentDialogsTest, SetPasswordCancelLeavesTheHeader) {
    store::DatabaseHeader header = protectedHeader(QStringLiteral("Secret"));
    const store::DatabaseHeader before = header;
    shell::SetPasswordDialog dialog(*context, messages, header);
    dialog.show();
    edit(dialog, QStringLiteral("oldPassword"))->setText(QStringLiteral("Secret"));
    edit(dialog, QStringLiteral("newPassword"))->setText(QString());
    edit(dialog, QStringLiteral("confirmPassword"))->setText(QString());

    click(standardButton(dialog, QDialogButtonBox::Cancel));

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(sameBytes(header, before));
    EXPECT_TRUE(messages.shown.empty());
}

// --- Password prompt ----------------------------------------------------------------------------------

struct PromptCase {
    const char* name;
    QDialogButtonBox::StandardButton button;
    const char16_t* typed;
    // std::nullopt stands for Cancel and an empty QString for OK with nothing typed, so "no
    // answer" and "empty answer" stay apart.
    std::optional<QString> expected;
};

void PrintTo(const PromptCase& value, std::ostream* out) {
    *out << value.name;
}

class PasswordPromptDialogTest : public DocumentDialogsTest, public testing::WithParamInterface<PromptCase> {};

TEST_P(PasswordPromptDialogTest, AnswersWhatTheUserChose) {
    const PromptCase& c = GetParam();
    QString documentPath = QStringLiteral("/home/ann/data/Old.mvd");
    const store::PasswordPrompt prompt =
        shell::PasswordPromptDialog::prompt(*context, nullptr, [&documentPath] { return documentPath; });
    // The heading is what the document holds when the prompt comes up, not when it was made.
    documentPath = QStringLiteral("/home/ann/data/Protected.mvd");
    QString title;
    QString heading;
    bool lineShown = false;
    whenModal<shell::PasswordPromptDialog>([&](shell::PasswordPromptDialog& dialog) {
        title = dialog.windowTitle();
        heading = label(dialog, QStringLiteral("heading"))->text();
        lineShown = hasLabelWithText(dialog, QStringLiteral("Enter the password of the database:"));
        QTest::keyClicks(edit(dialog, QStringLiteral("password")), QString::fromUtf16(c.typed));
        click(standardButton(dialog, c.button));
    });

    // Calling the prompt runs the dialog modally and returns what the user chose.
    const std::optional<QString> answer = prompt();

    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(title, QStringLiteral("Password needed"));
    EXPECT_EQ(heading, documentPath);
    EXPECT_TRUE(lineShown);
}

INSTANTIATE_TEST_SUITE_P(Choices, PasswordPromptDialogTest,
                         testing::Values(PromptCase{"Ok", QDialogButtonBox::Ok, u"Pa55 word",
                                                    QStringLiteral("Pa55 word")},
                                         PromptCase{"OkWithNothingTyped", QDialogButtonBox::Ok, u"", QString()},
                                         PromptCase{"Cancel", QDialogButtonBox::Cancel, u"Pa55 word", std::nullopt}),
                         [](const testing::TestParamInfo<PromptCase>& param) { return std::string(param.param.name); });

TEST_F(DocumentDialogsTest, PasswordPromptAsksAgainOnEveryCall) {
    const store::PasswordPrompt prompt =
        shell::PasswordPromptDialog::prompt(*context, nullptr, [] { return QStringLiteral("/data/a.mvd"); });
    // Each call brings up a fresh dialog and returns that call's typed text.
    for (const QString& typed : {QStringLiteral("first"), QStringLiteral("second")}) {
        whenModal<shell::PasswordPromptDialog>([typed](shell::PasswordPromptDialog& dialog) {
            QTest::keyClicks(edit(dialog, QStringLiteral("password")), typed);
            click(standardButton(dialog, QDialogButtonBox::Ok));
        });
        EXPECT_EQ(prompt(), typed);
    }
}

TEST_F(DocumentDialogsTest, ALaterTrySaysThatThePasswordGivenWasWrong) {
    for (const int attempt : {1, 2, 3}) {
        SCOPED_TRACE(attempt);
        // The last argument is the attempt number. The retry line is visible only after the first
        // attempt, but its text always carries the attempt out of 3.
        const store::PasswordPrompt prompt = shell::PasswordPromptDialog::prompt(
            *context, nullptr, [] { return QStringLiteral("/data/a.mvd"); }, attempt);
        bool retryShown = false;
        QString retryText;
        whenModal<shell::PasswordPromptDialog>([&](shell::PasswordPromptDialog& dialog) {
            retryShown = label(dialog, QStringLiteral("retry"))->isVisibleTo(&dialog);
            retryText = label(dialog, QStringLiteral("retry"))->text();
            click(standardButton(dialog, QDialogButtonBox::Cancel));
        });
        EXPECT_EQ(prompt(), std::nullopt);
        EXPECT_EQ(retryShown, attempt > 1);
        EXPECT_EQ(retryText, QStringLiteral("The password is wrong. Try again (%1 of 3).").arg(attempt));
    }
}

// One way of closing the prompt, and whether the field showed its text in clear while typing.
struct WipeCase {
    const char* name;
    QDialogButtonBox::StandardButton button;
    bool revealed;
};

void PrintTo(const WipeCase& value, std::ostream* out) {
    *out << value.name;
}

class PasswordPromptWipeTest : public DocumentDialogsTest, public testing::WithParamInterface<WipeCase> {};

TEST_P(PasswordPromptWipeTest, HowEverItClosesTheFieldKeepsNothingOfThePassword) {
    const WipeCase& c = GetParam();
    const std::string secret = "Zq7xW9pLk";
    const store::PasswordPrompt prompt =
        shell::PasswordPromptDialog::prompt(*context, nullptr, [] { return QStringLiteral("/data/a.mvd"); });
    std::string bufferWhileTyped;
    std::string bufferAfter;
    QString left = QStringLiteral("not looked at");
    whenModal<shell::PasswordPromptDialog>([&](shell::PasswordPromptDialog& dialog) {
        auto* field = dialog.findChild<widgets::PasswordField*>(QStringLiteral("password"));
        ASSERT_NE(field, nullptr);
        field->setRevealed(c.revealed);
        // Typed key by key, as a user would, rather than set with setText.
        for (const char typed : secret) {
            QTest::keyClick(field, typed);
        }
        // Keeps a pointer into the field's text storage, so the same memory can be read again
        // after the dialog closes.
        const QChar* buffer = field->text().constData();
        const auto length = static_cast<qsizetype>(secret.size());
        bufferWhileTyped = test::charactersAt(buffer, length).toStdString();
        click(standardButton(dialog, c.button));
        bufferAfter = test::charactersAt(buffer, length).toStdString();
        // Shown again, the field has no step to undo that brings the characters back.
        field->setRevealed(true);
        // Revealing the field and undoing must not bring back the wiped characters.
        field->undo();
        left = field->text();
    });

    std::optional<QString> answer = prompt();

    EXPECT_EQ(bufferWhileTyped, secret) << "the field's buffer is where the test looks";
    // After closing, the memory that held the typed password no longer holds it, whichever button
    // closed the dialog.
    EXPECT_NE(bufferAfter, secret);
    EXPECT_TRUE(left.isEmpty()) << left.toStdString();
    ASSERT_EQ(answer.has_value(), c.button == QDialogButtonBox::Ok);
    if (answer) {
        // The answer is checked, and then wiped so the test leaves no copy of the password behind.
        EXPECT_EQ(answer->toStdString(), secret) << "the answer is a copy of its own, not the wiped buffer";
        platform::wipe(*answer);
    }
}

INSTANTIATE_TEST_SUITE_P(Closings, PasswordPromptWipeTest,
                         testing::Values(WipeCase{"Ok", QDialogButtonBox::Ok, false},
                                         WipeCase{"Cancel", QDialogButtonBox::Cancel, false},
                                         WipeCase{"OkShownInClear", QDialogButtonBox::Ok, true}),
                         [](const testing::TestParamInfo<WipeCase>& param) { return std::string(param.param.name); });

// --- About box and splash --------------------------------------------------------------------------

class AboutDialogTest : public DocumentDialogsTest {
protected:
    MessageRecorder receiver;
};

TEST_F(AboutDialogTest, ShowsTheNameTheVersionTheGrabHotKeyAndTheSlogan) {
    // Sets the two modifiers and the key that the "ways" label shows as the first of three lines.
    context->set().grabModifier1 = options::kVkControl;
    context->set().grabModifier2 = options::kVkShift;
    context->set().grabKey = 0x47;
    shell::AboutDialog dialog(*context, shell::AboutDialog::Mode::About, &receiver);
    dialog.show();

    EXPECT_TRUE(hasLabelWithText(dialog, QStringLiteral("Markvault Lite")));
    EXPECT_EQ(label(dialog, QStringLiteral("version"))->text(), QStringLiteral(MARKVAULT_VERSION));
    EXPECT_EQ(label(dialog, QStringLiteral("ways"))->text(),
              QStringLiteral("Ctrl + Shift + G\nDouble click float window\nDrag link to Markvault"));
    EXPECT_EQ(label(dialog, QStringLiteral("slogan"))->text(), QStringLiteral("Save a link with one click!"));
}

TEST_F(AboutDialogTest, TheAboutBoxPostsZeroWhenClosedAndStays) {
    shell::AboutDialog dialog(*context, shell::AboutDialog::Mode::About, &receiver);
    dialog.show();
    // The about box is framed and not deleted on close, so the dialog still exists after OK.
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Delivers anything already posted, to prove nothing was sent before the box closed.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(receiver.messages.empty());

    click(standardButton(dialog, QDialogButtonBox::Ok));
    QCoreApplication::sendPostedEvents(&receiver);

    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(receiver.messages.size(), 1u);
    EXPECT_EQ(receiver.messages[0].message, foundation::WM_POST_START);
    // The about box posts WM_POST_START with wParam 0 when it closes; the splash posts it with 1.
    EXPECT_EQ(receiver.messages[0].wParam, 0u);
}

TEST_F(AboutDialogTest, TheSplashClosesItselfPostsOneAndGoesAway) {
    QPointer<shell::AboutDialog> splash = new shell::AboutDialog(*context, shell::AboutDialog::Mode::Splash, &receiver);
    const Qt::WindowFlags flags = splash->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash->windowType(), Qt::Tool);
    // A zero duration makes the splash close at once, so the test needs no real wait.
    splash->setSplashDuration(0ms);

    splash->show();
    const QPoint offset = splash->geometry().center() - splash->screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << ", " << offset.y();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !receiver.messages.empty(); }));
    // QPointer becomes null once the splash has deleted itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }));
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.messages.size(), 1u);
    EXPECT_EQ(receiver.messages[0].message, foundation::WM_POST_START);
    EXPECT_EQ(receiver.messages[0].wParam, 1u);
}

TEST_F(AboutDialogTest, TheSplashWaitsForItsTimer) {
    QPointer<shell::AboutDialog> splash = new shell::AboutDialog(*context, shell::AboutDialog::Mode::Splash, &receiver);
    // With its default duration, one pass of the event loop is not enough to close the splash or
    // post anything.
    splash->show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(receiver.messages.empty());
    // The splash never closed on its own here, so the test deletes it directly.
    delete splash.data();
}

} // namespace

namespace {

// On a Chinese system Qt's own buttons speak Chinese too, not English beside the program's texts.
TEST(QtTranslations, QtsOwnTextsFollowTheSystemsLanguage) {
    test::ensureWidgets();
    // Returns the installed translator, or null when Qt's translation files are missing, and the
    // failure message names the package that provides them.
    QTranslator* chinese = widgets::installQtTranslations(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_NE(chinese, nullptr) << "scripts/install-deps installs qt6-translations-l10n";
    {
        const QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("是(&Y)"));
    }
    // Removing and deleting the translator returns Qt's buttons to English for the rest of the
    // process, which the last check confirms.
    QCoreApplication::removeTranslator(chinese);
    delete chinese;
    const QDialogButtonBox english(QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

} // namespace
