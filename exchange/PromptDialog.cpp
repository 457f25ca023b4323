/*
 * Builds the modal dialog for one prompt kind from the current texts: an icon, the message, a
 * "don't show again" box, OK, and a Cancel that only the delete question shows. answer() reads how
 * the dialog ended and the box's state once exec() has returned. showPromptDialog wraps building,
 * exec() and answer() into the PromptAsker that PromptSwitch calls, fetching the texts anew each
 * time so a language change since the last prompt is seen.
 */
#include "exchange/PromptDialog.h"

#include "foundation/LocalisedText.h"
#include "widgets/ProgramIcon.h"
#include "widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv::exchange {
namespace {

using foundation::Text;

constexpr int kIconSize = 32;
constexpr int kTextWidth = 320;

// ConfirmDelete breaks out to the return below, so a value outside the four named kinds also gets
// the delete question's text.
Text promptText(PromptKind kind) {
    switch (kind) {
    case PromptKind::MoreSkins:
        return Text::PromptMoreSkins;
    case PromptKind::MoreLanguages:
        return Text::PromptMoreLanguages;
    case PromptKind::HotKeyUnavailable:
        return Text::PromptHotKeyUnavailable;
    case PromptKind::ConfirmDelete:
        break;
    }
    return Text::PromptConfirmDelete;
}

} // namespace

PromptDialog::PromptDialog(PromptKind kind, const foundation::LocalisedTexts& texts, QWidget* parent)
    : QDialog(parent), kind_(kind), message_(new QLabel(texts.text(promptText(kind)), this)),
      dontShowAgain_(new QCheckBox(texts.text(Text::MessageDontShowAgain), this)),
      ok_(new QPushButton(texts.text(Text::PanelOk), this)),
      cancel_(new QPushButton(texts.text(Text::PromptCancel), this)) {
    setObjectName(QStringLiteral("promptDialog"));
    setWindowTitle(QStringLiteral("Markvault Bookmark Manager"));
    setWindowIcon(widgets::ribbonIcon());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(widgets::bookmarkRibbon(kIconSize, widgets::kRestingBlue, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);
    message_->setWordWrap(true);
    message_->setMinimumWidth(kTextWidth);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ticked at the start, so pressing OK, or even Cancel, without touching the box switches this
    // prompt off in PromptSwitch.
    dontShowAgain_->setChecked(true);
    ok_->setDefault(true);
    // Only the question before deleting can be declined; the other prompts are notices.
    cancel_->setVisible(kind == PromptKind::ConfirmDelete);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(icon);
    top->addWidget(message_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(dontShowAgain_);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized; with Cancel hidden, the
    // button row is just narrower.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

PromptAnswer PromptDialog::answer() const {
    // Only OK calls accept(); Escape, Cancel and the close button leave Rejected, so confirmed is
    // false for them.
    return {result() == QDialog::Accepted, dontShowAgain_->isChecked()};
}

void PromptDialog::showEvent(QShowEvent* event) {
    // A dialog without a parent has no window to be centred over, so it is placed before the base
    // class shows it.
    if (parentWidget() == nullptr) {
        widgets::centreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

PromptAsker showPromptDialog(const std::function<foundation::LocalisedTexts()>& texts) {
    // The texts function is copied into the asker and called once per prompt; the dialog has no
    // parent, so it opens centred on the screen.
    return [texts](PromptKind kind) {
        PromptDialog dialog(kind, texts());
        dialog.exec();
        return dialog.answer();
    };
}

} // namespace mv::exchange
