#pragma once

#include "store/DatabaseHeader.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// Shows the open database's path and size and edits its author, description and password. It
// works on a copy of the header: OK fills the edits into the copy for the caller to take over,
// Cancel drops every change, a new password included.
class DatabasePropertyDialog : public QDialog {
    Q_OBJECT
public:
    DatabasePropertyDialog(foundation::AppContext& context, widgets::MessageBoxes& messages,
                           const store::DatabaseHeader& header, int itemCount, const QString& path,
                           QWidget* parent = nullptr);

    // The edited copy; complete once the dialog is accepted.
    const store::DatabaseHeader& header() const { return header_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();
    void setPassword();
    void showProgramPath();

    foundation::AppContext& context_;
    widgets::MessageBoxes& messages_;
    store::DatabaseHeader header_;
    int itemCount_;
    QLabel* linkCount_;
    QLabel* authorLabel_;
    QLabel* descriptionLabel_;
    QLineEdit* author_;
    QLineEdit* description_;
    QPushButton* passwordButton_;
    QDialogButtonBox* buttons_;
    QLabel* programPath_;
};

} // namespace mv::shell
