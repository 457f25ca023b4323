/*
 * A modal dialog asks for a database password and hands it over once. prompt() wraps the dialog
 * into the loader's callback, which waits briefly, builds a fresh dialog for each call, and
 * returns the typed text or nothing. The password stays in the field until done() copies it and
 * wipes the field. It then stays in password_ until takePassword() or the destructor clears it.
 */
#include "shell/PasswordPromptDialog.h"

#include "foundation/AppContext.h"
#include "platform/Secrets.h"
#include "widgets/PasswordField.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mv::shell {

PasswordPromptDialog::PasswordPromptDialog(foundation::AppContext& context, const QString& heading, int attempt,
                                           QWidget* parent)
    : QDialog(parent), context_(context), line_(new QLabel(this)), retry_(new QLabel(this)), attempt_(attempt),
      field_(new widgets::PasswordField(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    auto* headingLabel = new QLabel(heading, this);
    headingLabel->setObjectName(QStringLiteral("heading"));
    headingLabel->setWordWrap(true);
    headingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    field_->setObjectName(QStringLiteral("password"));
    field_->setMinimumWidth(260);
    line_->setBuddy(field_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addSpacing(4);
    retry_->setObjectName(QStringLiteral("retry"));
    retry_->setWordWrap(true);
    // Only attempts after the first show the retry line.
    retry_->setVisible(attempt_ > 1);
    layout->addWidget(retry_);
    layout->addWidget(line_);
    layout->addWidget(field_);
    layout->addSpacing(6);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &PasswordPromptDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &PasswordPromptDialog::reject);
    // The texts are set again whenever the language changes while the dialog is open.
    connect(&context_, &foundation::AppContext::textsChanged, this, &PasswordPromptDialog::retranslate);
    retranslate();
}

PasswordPromptDialog::~PasswordPromptDialog() {
    platform::wipe(password_);
}

void PasswordPromptDialog::retranslate() {
    setWindowTitle(context_.text(foundation::Text::PanelPasswordPromptTitle));
    line_->setText(context_.text(foundation::Text::PanelPasswordPromptLine));
    // The message takes the attempt and the limit, for example attempt 2 with kTries 3.
    retry_->setText(context_.text(foundation::Text::MessagePasswordTryAgain).arg(attempt_).arg(kTries));
    buttons_->button(QDialogButtonBox::Ok)->setText(context_.text(foundation::Text::PanelOk));
    buttons_->button(QDialogButtonBox::Cancel)->setText(context_.text(foundation::Text::PanelCancel));
}

void PasswordPromptDialog::done(int result) {
    if (result == QDialog::Accepted) {
        // A copy of its own: the field writes over the characters it held.
        const QString typed = field_->text();
        password_ = QString(typed.constData(), typed.size());
    }
    field_->wipe();
    QDialog::done(result);
}

store::PasswordPrompt PasswordPromptDialog::prompt(foundation::AppContext& context, QWidget* parent,
                                                   std::function<QString()> heading, int attempt) {
    // The callback may run later, so the parent is held by a QPointer and becomes null if it was
    // deleted in the meantime. The context is captured by reference and must outlive the callback.
    return [&context, owner = QPointer<QWidget>(parent), heading = std::move(heading),
            attempt]() -> std::optional<QString> {
        QEventLoop pause;
        QTimer::singleShot(kShowDelayMs, &pause, &QEventLoop::quit);
        // User input is held back during the pause, so no click or key is handled before the
        // dialog exists.
        pause.exec(QEventLoop::ExcludeUserInputEvents);
        // heading is called now, not when the prompt was made; an empty function gives no heading.
        PasswordPromptDialog dialog(context, heading ? heading() : QString(), attempt, owner.data());
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.takePassword();
    };
}

} // namespace mv::shell
