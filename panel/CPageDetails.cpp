/*
 * Builds the General page of the bookmark sheet, a form of six labelled fields whose captions come
 * from the application's texts. open() fills the fields from the copy of the record taken at
 * construction. apply() writes them into a RecordEdit, cutting each text to what the record's slot
 * holds. The browser box stores each entry's packed id as item data, so apply() can split it back
 * into browser and variant.
 */
#include "panel/CPageDetails.h"

#include "foundation/AppContext.h"
#include "store/BookmarkTree.h"
#include "widgets/IconList.h"
#include "widgets/PasswordField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace mv::panel {
namespace {

// The login name and the password have 64-character slots in the record.
constexpr int kMaxLoginLength = 63;
// A browser entry carries the browser id in its low half and the custom browser's number above.
constexpr std::uint32_t kVariantShift = 16;
constexpr std::uint32_t kIdMask = 0xFFFF;

} // namespace

CPageDetails::CPageDetails(const store::BookmarkRecord& record, const foundation::AppContext& context,
                           const widgets::IconList& icons, QWidget* parent)
    : widgets::PropertyPage(parent), record_(record), context_(context), icons_(icons), title_(new QLineEdit(this)),
      address_(new QLineEdit(this)), browser_(new QComboBox(this)), login_(new QLineEdit(this)),
      password_(new widgets::PasswordField(this)), comments_(new QPlainTextEdit(this)), titleLabel_(new QLabel(this)),
      addressLabel_(new QLabel(this)), browserLabel_(new QLabel(this)), loginLabel_(new QLabel(this)),
      passwordLabel_(new QLabel(this)), commentsLabel_(new QLabel(this)) {
    // QLineEdit::setMaxLength stops typing at the limit and also cuts text given by setText, so
    // open() never shows more than the record can keep.
    title_->setMaxLength(store::kMaxTextLength);
    address_->setMaxLength(store::kMaxTextLength);
    login_->setMaxLength(kMaxLoginLength);
    password_->setMaxLength(kMaxLoginLength);
    // Without this a Tab press would insert a tab character, and keyboard users could not leave
    // the comments field.
    comments_->setTabChangesFocus(true);
    // The box is sized for about 24 characters plus the icon, whatever the longest browser name in
    // the registry is.
    browser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    browser_->setMinimumContentsLength(24);

    auto* form = new QFormLayout(this);
    form->addRow(titleLabel_, title_);
    form->addRow(addressLabel_, address_);
    form->addRow(browserLabel_, browser_);
    form->addRow(loginLabel_, login_);
    form->addRow(passwordLabel_, password_);
    form->addRow(commentsLabel_, comments_);
    // Runs last because it sets the text of every label, and all of them must exist by then.
    retranslate();
}

void CPageDetails::retranslate() {
    titleLabel_->setText(context_.text(foundation::Text::PanelTitle));
    addressLabel_->setText(context_.text(foundation::Text::PanelAddress));
    browserLabel_->setText(context_.text(foundation::Text::PanelBrowser));
    loginLabel_->setText(context_.text(foundation::Text::PanelLoginName));
    passwordLabel_->setText(context_.text(foundation::Text::PanelPassword));
    commentsLabel_->setText(context_.text(foundation::Text::PanelComments));
}

void CPageDetails::open() {
    // Every field comes from record_, the copy taken at construction, so edits made to the tree
    // while the sheet is open are not picked up here.
    title_->setText(store::slotText(record_.title));
    address_->setText(store::slotText(record_.address));
    login_->setText(store::slotText(record_.loginName));
    password_->setText(store::slotText(record_.password));
    comments_->setPlainText(store::slotText(record_.comments));
    fillBrowsers();
}

void CPageDetails::fillBrowsers() {
    const foundation::BrowserRegistry& browsers = context_.browsers();
    // Clearing first means a second call rebuilds the list instead of appending duplicate entries.
    browser_->clear();
    for (const foundation::BrowserChoiceRow& row : browsers.choiceRows()) {
        // The default browser goes by the name the menus give it, in the user's language.
        const QString text = row.value == static_cast<std::uint32_t>(foundation::kDefaultBrowserId)
                                 ? context_.text(foundation::Text::TreeMenuDefaultBrowser)
                                 : row.text;
        // row.value is kept as the item data; apply() reads it back through currentData().
        browser_->addItem(icons_.icon(row.image), text, row.value);
    }
    // The registry turns the record's browser and variant into a row index. apply() writes a
    // browser only while some row is selected.
    browser_->setCurrentIndex(browsers.choiceRowFor(record_.browser, record_.browserVariant));
}

void CPageDetails::apply(store::RecordEdit& edit) const {
    // The comments box has no length limit of its own, so cutting with left() here is the only
    // bound on it; the line edits are cut again for the same rule.
    edit.title = title_->text().left(store::kMaxTextLength);
    edit.address = address_->text().left(store::kMaxTextLength);
    edit.loginName = login_->text().left(kMaxLoginLength);
    edit.password = password_->text().left(kMaxLoginLength);
    edit.comments = comments_->toPlainText().left(store::kMaxTextLength);
    // With nothing selected, edit keeps whatever browser fields it already held.
    if (browser_->currentIndex() >= 0) {
        const std::uint32_t value = browser_->currentData().toUInt();
        // Example: data 0x20005 gives browser 5 (low half) and variant 2 (0x20005 >> 16).
        edit.browser = static_cast<std::uint8_t>(value & kIdMask);
        edit.browserVariant = static_cast<std::uint8_t>(value >> kVariantShift);
    }
}

} // namespace mv::panel
