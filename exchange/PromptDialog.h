#pragma once

#include "exchange/PromptSwitch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mv::foundation {
class LocalisedTexts;
} // namespace mv::foundation

namespace mv::exchange {

// The small message that can be switched off: the prompt's text, a "Don't display the message
// again" box (ticked when it opens), OK, and Cancel for the question before deleting.
class PromptDialog : public QDialog {
    Q_OBJECT
public:
    PromptDialog(PromptKind kind, const foundation::LocalisedTexts& texts, QWidget* parent = nullptr);

    PromptKind kind() const { return kind_; }
    // How the dialog ended and the box's state; OK counts only after accept().
    PromptAnswer answer() const;

    QLabel& message() { return *message_; }
    QCheckBox& dontShowAgain() { return *dontShowAgain_; }
    QPushButton& okButton() { return *ok_; }
    QPushButton& cancelButton() { return *cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PromptKind kind_;
    QLabel* message_;
    QCheckBox* dontShowAgain_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The dialog a PromptSwitch shows: modal, in the middle of the screen, texts of the moment.
PromptAsker showPromptDialog(const std::function<foundation::LocalisedTexts()>& texts);

} // namespace mv::exchange
