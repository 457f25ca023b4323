#pragma once

#include "store/DatabaseFile.h"

#include <QDialog>

#include <functional>
#include <utility>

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
    // A password nobody took is written over.
    ~PasswordPromptDialog() override;

    // What was typed, once the dialog was confirmed with OK; handed over once, empty otherwise.
    QString takePassword() { return std::exchange(password_, QString()); }
    // However the dialog closes, the field is wiped: the typed password does not stay in it.
    void done(int result) override;

    // The loader's prompt: each call asks with a new dialog, headed by what `heading` gives at
    // that moment (the document takes over a new path only once the load has succeeded). The
    // entered text on OK, nothing on Cancel.
    static store::PasswordPrompt prompt(AppContext& context, QWidget* parent, std::function<QString()> heading);

private:
    void retranslate();

    AppContext& context_;
    QLabel* line_;
    panel::PasswordField* field_;
    QDialogButtonBox* buttons_;
    QString password_;
};

} // namespace mv::shell
