#pragma once

#include "store/DatabaseHeader.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;

namespace mv::widgets {
class PasswordField;
} // namespace mv::widgets

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// Changes the password of a database header: the old password, the new one and its confirmation.
// The header is written only when OK is accepted, so a caller that keeps a copy can still drop
// the change.
class SetPasswordDialog : public QDialog {
    Q_OBJECT
public:
    SetPasswordDialog(foundation::AppContext& context, widgets::MessageBoxes& messages, store::DatabaseHeader& header,
                      QWidget* parent = nullptr);

    // Stays open, with the header untouched, when the old password is wrong or the confirmation
    // differs from the new password.
    void accept() override;

private:
    void retranslate();

    foundation::AppContext& context_;
    widgets::MessageBoxes& messages_;
    store::DatabaseHeader& header_;
    QLabel* oldLabel_;
    QLabel* newLabel_;
    QLabel* confirmLabel_;
    // What the password does and does not do, so that nobody relies on it as encryption.
    QLabel* notice_;
    widgets::PasswordField* oldPassword_;
    widgets::PasswordField* newPassword_;
    widgets::PasswordField* confirmPassword_;
    QDialogButtonBox* buttons_;
};

} // namespace mv::shell
