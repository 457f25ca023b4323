#pragma once

#include "store/DatabaseFile.h"

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;

namespace mv::panel {
class PasswordField;
}

namespace mv::shell {

class AppContext;

// Asks for the password of a protected database while it loads. The heading names the database.
class PasswordPromptDialog : public QDialog {
    Q_OBJECT
public:
    // The pause before the prompt appears, so that the dialog that chose the file is gone and the
    // frame has repainted behind it.
    static constexpr int kShowDelayMs = 20;

    PasswordPromptDialog(AppContext& context, const QString& heading, QWidget* parent = nullptr);

    QString password() const;

    // The loader's prompt: each call asks with a new dialog, headed by what `heading` gives at
    // that moment (the document takes over a new path only once the load has succeeded). The
    // entered text on OK, nothing on Cancel.
    static store::PasswordPrompt prompt(AppContext& context, QWidget* parent, std::function<QString()> heading);

private:
    void retranslate();

    AppContext& context_;
    QLabel* line_;
    panel::PasswordField* password_;
    QDialogButtonBox* buttons_;
};

} // namespace mv::shell
