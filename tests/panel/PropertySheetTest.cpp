/*
 * Tests the bookmark property sheet over one link whose record the fixture fills with known
 * values. Each test opens a sheet, types or selects through real widgets, presses a dialog button,
 * then checks the record, the commands the document performed and the warnings shown. bytes()
 * takes the whole record as raw bytes, so OK followed by revert, and Cancel, can be checked as
 * exact restores. The sheet page last used is kept in the settings, separately for bookmark sheets
 * and settings sheets. A page that was never opened must leave its fields of the record alone.
 */
#include "panel/BookmarkSheet.h"
#include "panel/CPageDetails.h"
#include "panel/CPageDetailsAdvanced.h"
#include "panel/PanelTestSupport.h"
#include "panel/VisitCountBox.h"
#include "support/MutableTree.h"
#include "widgets/CUrlPropertySheet.h"
#include "widgets/PasswordField.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <vector>

using namespace mv;
using panel::BookmarkSheet;
using widgets::CUrlPropertySheet;

namespace {

class PropertySheetTest : public test::PanelTest {
protected:
    PropertySheetTest() {
        // Edits the record through the tree directly, before the performed signal is connected
        // below, so setting up adds nothing to done.
        link = mv::test::mutableTree(document).createItem(
            {QStringLiteral("Site"), 0, QStringLiteral("https://site.test/")}, document.tree().root());
        store::RecordEdit edit = store::RecordEdit::of(*link->record());
        edit.loginName = QStringLiteral("me");
        edit.password = QStringLiteral("secret");
        edit.comments = QStringLiteral("notes");
        edit.browser = 12; // Firefox, installed
        edit.rate = 3;
        edit.status = 1;
        edit.visitCount = 7;
        // Milliseconds are set so a later check can tell whether saving through the sheet kept
        // them.
        edit.created = store::toSystemTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 345)));
        edit.lastVisited = store::toSystemTime(QDateTime(QDate(2022, 8, 9), QTime(10, 11, 12, 678)));
        mv::test::mutableTree(document).editRecord(link, edit);
        // Every command the document performs from here on is collected, one entry per command.
        QObject::connect(&document, &store::BookmarkDocument::performed,
                         [this](const std::shared_ptr<store::DocumentCommand>& command) { done.push_back(command); });
    }

    // Changes the record outside the sheet and outside the command history, to set up a case.
    void setRecord(const std::function<void(store::RecordEdit&)>& change) {
        store::RecordEdit edit = store::RecordEdit::of(*link->record());
        change(edit);
        mv::test::mutableTree(document).editRecord(link, edit);
    }

    QByteArray bytes() const {
        // The record is taken as its raw bytes, so comparisons cover every field, including any
        // the sheet does not show.
        return {reinterpret_cast<const char*>(link->record()), static_cast<qsizetype>(sizeof(store::BookmarkRecord))};
    }

    std::unique_ptr<BookmarkSheet> open() {
        auto sheet = std::make_unique<BookmarkSheet>(*context, *icons, document, *link);
        // Warnings are collected instead of shown, so the tests can read their texts.
        sheet->sheet().setWarning([this](QWidget*, const QString& text) { warnings.push_back(text); });
        sheet->sheet().show();
        return sheet;
    }

    static void press(CUrlPropertySheet& sheet, QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }

    // Select all, delete, then type: the text arrives as keystrokes, so the field's input rules
    // apply just as they would for a user.
    static void retype(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    store::BookmarkItem* link = nullptr;
    std::vector<std::shared_ptr<store::DocumentCommand>> done;
    std::vector<QString> warnings;
};

TEST_F(PropertySheetTest, OkIsOneEditCommandThatRevertsExactly) {
    const QByteArray before = bytes();
    const std::uint32_t fingerprint = link->record()->fingerprint;
    const auto sheet = open();
    retype(sheet->details().addressEdit(), QStringLiteral("https://moved.test/"));
    sheet->sheet().setCurrentPage(1);
    // Rate index 9 is the tenth entry, shown as "10", and it is stored as 9.
    sheet->advanced().rateBox()->setCurrentIndex(9);
    press(sheet->sheet(), QDialogButtonBox::Ok);

    EXPECT_FALSE(sheet->sheet().isVisible());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(store::slotText(link->record()->address), QStringLiteral("https://moved.test/"));
    EXPECT_NE(link->record()->fingerprint, fingerprint) << "a capture of the new address finds it";
    EXPECT_EQ(link->record()->rate, 9) << "the tenth rate";
    EXPECT_EQ(link->record()->visitCount, 7);
    // These bytes are compared unchanged to check that the times the user left alone keep their
    // milliseconds.
    EXPECT_EQ(bytes().mid(40, 32), before.mid(40, 32)) << "times the user left alone keep their milliseconds";
    document.revert(*done.front());
    // One revert must give back the record byte for byte, address and fingerprint included.
    EXPECT_EQ(bytes(), before);
}

TEST_F(PropertySheetTest, CancelAfterTypingInEveryFieldLeavesTheRecordAsItWas) {
    const QByteArray before = bytes();
    // Cleared here so the final check covers only what the sheet did.
    document.setModified(false);
    const auto sheet = open();
    panel::CPageDetails& details = sheet->details();
    for (QWidget* field : std::vector<QWidget*>{details.titleEdit(), details.addressEdit(), details.loginEdit(),
                                                details.passwordEdit(), details.commentsEdit()}) {
        QTest::keyClicks(field, QStringLiteral("typed"));
    }
    // Every kind of widget on both pages is changed before Cancel, so no field can write on its
    // own as it changes.
    details.browserBox()->setCurrentIndex(0);
    sheet->sheet().setCurrentPage(1);
    panel::CPageDetailsAdvanced& advanced = sheet->advanced();
    advanced.rateBox()->setCurrentIndex(0);
    retype(advanced.visitCountBox(), QStringLiteral("99"));
    advanced.createdEdit()->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1)));
    advanced.lastVisitedEdit()->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1)));
    press(sheet->sheet(), QDialogButtonBox::Cancel);

    EXPECT_FALSE(sheet->sheet().isVisible());
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(document.isModified());
}

TEST_F(PropertySheetTest, LongTextsAreCutToWhatTheRecordHolds) {
    const auto sheet = open();
    panel::CPageDetails& details = sheet->details();
    retype(details.titleEdit(), QString(300, QLatin1Char('t')));
    retype(details.loginEdit(), QString(100, QLatin1Char('l')));
    retype(details.passwordEdit(), QString(100, QLatin1Char('p')));
    retype(details.commentsEdit(), QString(300, QLatin1Char('c')));
    press(sheet->sheet(), QDialogButtonBox::Ok);
    const store::BookmarkRecord& record = *link->record();
    // The title and comments keep 255 characters, and the login name and password keep 63.
    EXPECT_EQ(store::slotText(record.title), QString(255, QLatin1Char('t')));
    EXPECT_EQ(store::slotText(record.loginName), QString(63, QLatin1Char('l')));
    EXPECT_EQ(store::slotText(record.password), QString(63, QLatin1Char('p')));
    EXPECT_EQ(store::slotText(record.comments), QString(255, QLatin1Char('c')));
}

TEST_F(PropertySheetTest, TheBrowserListOffersTheInstalledBrowsersWithTheRecordsSelected) {
    const auto sheet = open();
    QComboBox* browsers = sheet->details().browserBox();
    // Two entries: the default browser and Firefox, the only browser the fixture finds installed.
    ASSERT_EQ(browsers->count(), 2);
    EXPECT_EQ(browsers->itemText(0), QStringLiteral("Default browser")) << "as the browser menus name it";
    EXPECT_EQ(browsers->itemData(0).toUInt(), 10u);
    EXPECT_EQ(browsers->itemText(1), QStringLiteral("Firefox")) << "named, not shown by its path";
    // The record's browser 12 is Firefox, so the second entry starts selected.
    EXPECT_EQ(browsers->currentIndex(), 1);
    EXPECT_FALSE(browsers->itemIcon(1).isNull());
    browsers->setCurrentIndex(0);
    press(sheet->sheet(), QDialogButtonBox::Ok);
    EXPECT_EQ(link->record()->browser, 10);
    // Choosing the default entry stores its id 10 and resets the variant to 0.
    EXPECT_EQ(link->record()->browserVariant, 0);
}

TEST_F(PropertySheetTest, RatesShowFromOneAndANoneSelectedStores255) {
    struct RateCase {
        std::uint8_t stored;
        int shown; // -1: nothing selected
        std::uint8_t storedAfterOk;
    };
    // Stored rates 0 to 9 select the same index, where index 0 shows "1". Stored 10 or 12 selects
    // nothing, and OK then stores 255.
    const std::vector<RateCase> cases{{0, 0, 0}, {9, 9, 9}, {10, -1, 255}, {12, -1, 255}};
    // Opens the Advanced page first, because a page never opened writes nothing back.
    context->set().itemSheetPage = 1;
    for (const RateCase& c : cases) {
        setRecord([&c](store::RecordEdit& edit) { edit.rate = c.stored; });
        const auto sheet = open();
        EXPECT_EQ(sheet->advanced().rateBox()->currentIndex(), c.shown) << int(c.stored);
        EXPECT_EQ(sheet->advanced().rateBox()->itemText(0), QStringLiteral("1"));
        press(sheet->sheet(), QDialogButtonBox::Ok);
        EXPECT_EQ(link->record()->rate, c.storedAfterOk) << int(c.stored);
        // Status is not shown, but its stored value must survive OK.
        EXPECT_EQ(link->record()->status, 1) << "the hidden status list keeps its entry";
    }
}

TEST_F(PropertySheetTest, AVisitCountThatIsNoIntegerKeepsTheSheetOpen) {
    context->set().itemSheetPage = 1;
    const auto sheet = open();
    panel::VisitCountBox* visits = sheet->advanced().visitCountBox();
    // An empty count and an 11-digit count are both refused.
    for (const QString& typed : {QString(), QStringLiteral("99999999999")}) {
        retype(visits, typed);
        // Switches away first to check that a refusal brings the Advanced page back.
        sheet->sheet().setCurrentPage(0);
        press(sheet->sheet(), QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet->sheet().isVisible()) << typed.toStdString();
        EXPECT_EQ(sheet->sheet().currentPage(), 1) << "back to the page with the refused value";
        EXPECT_TRUE(done.empty());
    }
    EXPECT_EQ(warnings, std::vector<QString>(2, QStringLiteral("Please enter an integer.")));
    retype(visits, QStringLiteral("1x2"));
    // Non-digit keys are rejected as typed, so "1x2" leaves "12".
    EXPECT_EQ(visits->text(), QStringLiteral("12")) << "only digits can be typed";
    press(sheet->sheet(), QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->sheet().isVisible());
    EXPECT_EQ(link->record()->visitCount, 12);
}

TEST_F(PropertySheetTest, EachModeRemembersItsPage) {
    context->set().itemSheetPage = 0;
    context->set().settingsSheetPage = 2;
    {
        const auto sheet = open();
        EXPECT_EQ(sheet->sheet().currentPage(), 0);
        sheet->sheet().setCurrentPage(1);
        press(sheet->sheet(), QDialogButtonBox::Ok);
    }
    // Pressing OK on a bookmark sheet stores its page without touching the settings sheet's page.
    EXPECT_EQ(context->set().itemSheetPage, 1u);
    EXPECT_EQ(context->set().settingsSheetPage, 2u);
    {
        const auto sheet = open();
        EXPECT_EQ(sheet->sheet().currentPage(), 1) << "another record's sheet starts where the last one ended";
        sheet->sheet().setCurrentPage(0);
        press(sheet->sheet(), QDialogButtonBox::Cancel);
    }
    EXPECT_EQ(context->set().itemSheetPage, 0u) << "Cancel too";

    CUrlPropertySheet settings(CUrlPropertySheet::Mode::Settings, *context);
    for (const char* title : {"General", "Advanced", "Sound"}) {
        settings.addPage(new QWidget, QString::fromLatin1(title));
    }
    settings.show();
    EXPECT_EQ(settings.currentPage(), 2);
    EXPECT_EQ(settings.windowTitle(), context->text(foundation::Text::PanelSettingsSheet));
    // Tab titles are padded with two spaces on each side.
    EXPECT_EQ(settings.findChild<QTabWidget*>()->tabText(2), QStringLiteral("  Sound  "));
    settings.setCurrentPage(1);
    settings.accept();
    EXPECT_EQ(context->set().settingsSheetPage, 1u);
    EXPECT_EQ(context->set().itemSheetPage, 0u);

    // A remembered page past the last one falls back to page 0.
    context->set().settingsSheetPage = 7;
    CUrlPropertySheet fewerPages(CUrlPropertySheet::Mode::Settings, *context);
    fewerPages.addPage(new QWidget, QStringLiteral("Only"));
    fewerPages.show();
    EXPECT_EQ(fewerPages.currentPage(), 0);
}

TEST_F(PropertySheetTest, APageNeverOpenedWritesNothing) {
    // Rate 12 selects nothing, so an opened Advanced page stores 255; Opera is not installed, so
    // an opened General page stores the default browser.
    setRecord([](store::RecordEdit& edit) {
        edit.rate = 12;
        edit.browser = 15;
    });
    // Only the General page opens: the rate stays 12, while the uninstalled browser 15 is saved as
    // the default browser, 10.
    context->set().itemSheetPage = 0;
    {
        const auto sheet = open();
        EXPECT_FALSE(sheet->advanced().isOpened());
        press(sheet->sheet(), QDialogButtonBox::Ok);
    }
    EXPECT_EQ(link->record()->rate, 12);
    EXPECT_EQ(link->record()->browser, 10);

    setRecord([](store::RecordEdit& edit) { edit.browser = 15; });
    // Only the Advanced page opens: the browser stays 15, while the unselected rate is saved as
    // 255.
    context->set().itemSheetPage = 1;
    {
        const auto sheet = open();
        EXPECT_FALSE(sheet->details().isOpened());
        press(sheet->sheet(), QDialogButtonBox::Ok);
    }
    EXPECT_EQ(link->record()->browser, 15);
    EXPECT_EQ(link->record()->rate, 255);
}

TEST_F(PropertySheetTest, TheSheetsLookAndThePasswordShownOnlyOnRequest) {
    const auto sheet = open();
    EXPECT_EQ(sheet->sheet().windowTitle(), context->text(foundation::Text::PanelBookmarkSheet));
    auto* tabs = sheet->sheet().findChild<QTabWidget*>();
    EXPECT_EQ(tabs->tabText(0),
              QStringLiteral("  ") + context->text(foundation::Text::PanelBookmarkGeneral) + QStringLiteral("  "));
    EXPECT_EQ(sheet->sheet().findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(),
              context->text(foundation::Text::PanelOk));

    widgets::PasswordField* password = sheet->details().passwordEdit();
    EXPECT_EQ(password->text(), QStringLiteral("secret"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The field's first action toggles between masked and clear; pressing it twice returns to
    // masked.
    password->actions().at(0)->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    password->actions().at(0)->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    sheet->sheet().setCurrentPage(1);
    panel::CPageDetailsAdvanced& advanced = sheet->advanced();
    // Created shows date and time to the second, separated by two spaces; milliseconds are not
    // shown.
    EXPECT_EQ(advanced.createdEdit()->displayFormat(), QStringLiteral("yyyy-MM-dd  HH:mm:ss"));
    EXPECT_EQ(advanced.createdEdit()->text(), QStringLiteral("2021-03-04  05:06:07"));
    EXPECT_EQ(advanced.visitCountBox()->text(), QStringLiteral("7"));
    // The status box exists but stays hidden, and its second entry uses the context's
    // invalid-status text.
    EXPECT_FALSE(advanced.statusBox()->isVisible());
    EXPECT_EQ(advanced.statusBox()->itemText(1), context->text(foundation::Text::StatusInvalid));
}

} // namespace
