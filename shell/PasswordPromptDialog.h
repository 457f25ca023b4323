#pragma once

#include "store/DatabaseFile.h"

#include <QDialog>

#include <functional>
#include <utility>

class QDialogButtonBox;
class QLabel;

namespace mv::widgets {
class PasswordField;
} // namespace mv::widgets

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::shell {

// Asks for the password of a protected database while it loads. The heading names the database.
class PasswordPromptDialog : public QDialog {
    Q_OBJECT
public:
    // The pause before the prompt appears, so that the dialog that chose the file is gone and the
    // frame has repainted behind it.
    static constexpr int kShowDelayMs = 20;

    // How many times the prompt asks before an open fails with a wrong password.
    static constexpr int kTries = 3;

    // `attempt` counts from 1; a later attempt says that the password given before was wrong.
    PasswordPromptDialog(foundation::AppContext& context, const QString& heading, int attempt = 1,
                         QWidget* parent = nullptr);
    // A password nobody took is written over.
    ~PasswordPromptDialog() override;

    // What was typed, once the dialog was confirmed with OK; handed over once, empty otherwise.
    QString takePassword() { return std::exchange(password_, QString()); }
    // However the dialog closes, the field is wiped: the typed password does not stay in it.
    void done(int result) override;

    // The loader's prompt: each call asks with a new dialog, headed by what `heading` gives at
    // that moment (the document takes over a new path only once the load has succeeded). The
    // entered text on OK, nothing on Cancel.
    static store::PasswordPrompt prompt(foundation::AppContext& context, QWidget* parent,
                                        std::function<QString()> heading, int attempt = 1);

private:
    void retranslate();

    foundation::AppContext& context_;
    QLabel* line_;
    QLabel* retry_;
    int attempt_;
    widgets::PasswordField* field_;
    QDialogButtonBox* buttons_;
    QString password_;
};

} // namespace mv::shell
