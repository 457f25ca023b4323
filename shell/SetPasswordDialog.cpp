/*
 * Changes the password stored in a database header. accept() checks the three fields: the new
 * password must match its confirmation, and then the document's changePassword works on a copy of
 * the header. That copy replaces the caller's header only when the result is Changed. Any failure
 * shows an error and leaves the dialog open with the fields as typed, so the user can correct
 * them.
 */
#include "shell/SetPasswordDialog.h"

#include "foundation/AppContext.h"
#include "store/BookmarkDocument.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PasswordField.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv::shell {

SetPasswordDialog::SetPasswordDialog(foundation::AppContext& context, widgets::MessageBoxes& messages,
                                     store::DatabaseHeader& header, QWidget* parent)
    : QDialog(parent), context_(context), messages_(messages), header_(header), oldLabel_(new QLabel(this)),
      newLabel_(new QLabel(this)), confirmLabel_(new QLabel(this)), notice_(new QLabel(this)),
      oldPassword_(new widgets::PasswordField(this)), newPassword_(new widgets::PasswordField(this)),
      confirmPassword_(new widgets::PasswordField(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    oldPassword_->setObjectName(QStringLiteral("oldPassword"));
    newPassword_->setObjectName(QStringLiteral("newPassword"));
    confirmPassword_->setObjectName(QStringLiteral("confirmPassword"));
    notice_->setObjectName(QStringLiteral("passwordNotice"));
    notice_->setWordWrap(true);
    // Each buddy ties a label to its field, so a mnemonic in the label's text moves the focus to
    // that field.
    oldLabel_->setBuddy(oldPassword_);
    newLabel_->setBuddy(newPassword_);
    confirmLabel_->setBuddy(confirmPassword_);

    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    fields->addRow(oldLabel_, oldPassword_);
    fields->addRow(newLabel_, newPassword_);
    fields->addRow(confirmLabel_, confirmPassword_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(notice_);
    layout->addWidget(buttons_);
    oldPassword_->setMinimumWidth(200);

    connect(buttons_, &QDialogButtonBox::accepted, this, &SetPasswordDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &SetPasswordDialog::reject);
    // The labels and the notice follow a change of language while the dialog is open.
    connect(&context_, &foundation::AppContext::textsChanged, this, &SetPasswordDialog::retranslate);
    retranslate();
}

void SetPasswordDialog::retranslate() {
    setWindowTitle(context_.text(foundation::Text::PanelSetPasswordTitle));
    oldLabel_->setText(context_.text(foundation::Text::PanelOldPassword));
    newLabel_->setText(context_.text(foundation::Text::PanelNewPassword));
    confirmLabel_->setText(context_.text(foundation::Text::PanelConfirmPassword));
    // The notice joins two messages with a blank line between them.
    notice_->setText(context_.text(foundation::Text::MessagePasswordIsNoEncryption) + QStringLiteral("\n\n") +
                     context_.text(foundation::Text::MessageBackupsGoWithNewPassword));
    buttons_->button(QDialogButtonBox::Ok)->setText(context_.text(foundation::Text::PanelOk));
    buttons_->button(QDialogButtonBox::Cancel)->setText(context_.text(foundation::Text::PanelCancel));
}

void SetPasswordDialog::accept() {
    // Working on a copy leaves header_ untouched when the change is refused.
    store::DatabaseHeader changed = header_;
    // The mismatch is checked first, so a typo in the confirmation never reaches changePassword.
    if (newPassword_->text() != confirmPassword_->text()) {
        messages_.error(context_.text(foundation::Text::MessagePasswordsDoNotMatch), this);
        return;
    }
    // Any result other than Changed is reported as an invalid password.
    if (store::BookmarkDocument::changePassword(changed, oldPassword_->text(), newPassword_->text()) !=
        store::PasswordChange::Changed) {
        messages_.error(context_.text(foundation::Text::MessageInvalidPassword), this);
        return;
    }
    header_ = changed;
    // The typed passwords are not left in the fields' buffers once they have done their work.
    for (widgets::PasswordField* field : {oldPassword_, newPassword_, confirmPassword_}) {
        field->wipe();
    }
    // Only here does the dialog close with Accepted; the early returns above keep it open.
    QDialog::accept();
}

} // namespace mv::shell
