/*
 * The Advanced settings page. It holds two list-size spin boxes, a transparency shown both as a
 * slider and as a digits-only edit that follow each other, and checkboxes for the options block's
 * switches and the session autostart. open() loads the widgets, checkInput() refuses a
 * transparency above kMaxTransparency or one that is not a number, apply() stores everything, and
 * revert() undoes the live preview. The preview callback runs each time the slider's value
 * changes, so the float window shows the choice before it is stored.
 */
#include "options/CPageOptionAdvanced.h"

#include "foundation/AppContext.h"
#include "platform/DesktopIntegration.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace mv::options {
namespace {

using foundation::Text;

constexpr int kNumberWidth = 56;

// The range 0..kMaxListCount means a larger stored count has to be capped by shown() before it is
// displayed.
QSpinBox* countBox(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, CPageOptionAdvanced::kMaxListCount);
    box->setMinimumWidth(kNumberWidth + 24);
    return box;
}

// Caps the unsigned value before converting it to int, so a huge stored value cannot wrap to a
// negative number. For example, 4294967295 with largest 100000 gives 100000.
int shown(std::uint32_t value, int largest) {
    return static_cast<int>(std::min<std::uint32_t>(value, static_cast<std::uint32_t>(largest)));
}

} // namespace

CPageOptionAdvanced::CPageOptionAdvanced(foundation::AppContext& context, QString executable,
                                         std::function<void(std::uint32_t alpha)> preview, QWidget* parent)
    : widgets::PropertyPage(parent), context_(context), executable_(std::move(executable)),
      preview_(std::move(preview)), lastLabel_(new QLabel(this)), lastCount_(countBox(this)),
      hotLabel_(new QLabel(this)), hotCount_(countBox(this)), transparencyLabel_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)), transparency_(new QLineEdit(this)),
      startWithSession_(new QCheckBox(this)), notifyOnGrab_(new QCheckBox(this)), checkForUpdate_(new QCheckBox(this)),
      expandWhileDragging_(new QCheckBox(this)), tooltipShowsLogin_(new QCheckBox(this)) {
    // The pattern below still lets up to four digits through, such as 9999, so the range is
    // enforced in checkInput.
    slider_->setRange(0, kMaxTransparency);
    // Digits only; whether the number lies in range is told when the sheet closes with OK.
    transparency_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), transparency_));
    transparency_->setFixedWidth(kNumberWidth);
    transparency_->setObjectName(QStringLiteral("transparency"));

    auto* transparencyRow = new QHBoxLayout;
    transparencyRow->addWidget(slider_, 1);
    transparencyRow->addWidget(transparency_);
    auto* form = new QFormLayout;
    form->addRow(lastLabel_, lastCount_);
    form->addRow(hotLabel_, hotCount_);
    form->addRow(transparencyLabel_, transparencyRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(6);
    for (QCheckBox* box :
         {startWithSession_, notifyOnGrab_, checkForUpdate_, expandWhileDragging_, tooltipShowsLogin_}) {
        layout->addWidget(box);
    }
    layout->addStretch();

    // The thumb writes the number and the number moves the thumb; the float window follows both.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // Comparing first keeps what the user typed. For example, typing "007" moves the slider to
        // 7, and 7 then equals the parsed text, so "007" is not rewritten as "7".
        if (enteredTransparency() != value) {
            transparency_->setText(QString::number(value));
        }
        // The preview is optional; an empty function skips it.
        if (preview_) {
            preview_(static_cast<std::uint32_t>(value));
        }
    });
    connect(transparency_, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only on user typing, not on setText, so the two connections do not
        // loop. Empty or out-of-range text leaves the slider where it was.
        if (const std::optional<int> value = enteredTransparency(); value && *value <= kMaxTransparency) {
            slider_->setValue(*value);
        }
    });
    retranslate();
}

void CPageOptionAdvanced::retranslate() {
    lastLabel_->setText(context_.text(Text::PanelLastItemCounts));
    hotLabel_->setText(context_.text(Text::PanelHotItemCounts));
    transparencyLabel_->setText(context_.text(Text::PanelFloatTransparency));
    startWithSession_->setText(context_.text(Text::PanelStartWithSession));
    notifyOnGrab_->setText(context_.text(Text::PanelNotifyOnGrab));
    checkForUpdate_->setText(context_.text(Text::PanelCheckForUpdate));
    expandWhileDragging_->setText(context_.text(Text::PanelExpandWhileDragging));
    tooltipShowsLogin_->setText(context_.text(Text::PanelTooltipShowsLogin));
}

// Empty or non-numeric text gives nullopt rather than 0.
std::optional<int> CPageOptionAdvanced::enteredTransparency() const {
    bool ok = false;
    const int value = transparency_->text().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void CPageOptionAdvanced::open() {
    const foundation::SetBlock& set = context_.set();
    // Stored counts above the spin boxes' range are shown as kMaxListCount.
    lastCount_->setValue(shown(set.lastItemCount, kMaxListCount));
    hotCount_->setValue(shown(set.hotItemCount, kMaxListCount));
    // Shown as stored, even out of range, so that the user sees what OK will refuse.
    transparency_->setText(QString::number(set.floatTransparency));
    {
        // Blocking signals keeps the value-changed handler from replacing an out-of-range text
        // with the clamped number and from previewing it. For example, a stored 300 leaves "300"
        // in the edit and the slider at 255.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(shown(set.floatTransparency, kMaxTransparency));
    }
    // Autostart comes from the desktop's own entry for this executable, not from the options
    // block.
    startWithSession_->setChecked(platform::DesktopIntegration(executable_).startsWithSession());
    // Any nonzero stored value counts as on.
    notifyOnGrab_->setChecked(set.notifyOnGrab != 0);
    checkForUpdate_->setChecked(set.checkForUpdate != 0);
    expandWhileDragging_->setChecked(set.expandWhileDragging != 0);
    tooltipShowsLogin_->setChecked(set.tooltipShowsLogin != 0);
}

std::optional<widgets::PropertyPage::InputProblem> CPageOptionAdvanced::checkInput() const {
    // For example, "255" passes, while "256" or an empty edit names the edit as the problem.
    if (const std::optional<int> value = enteredTransparency(); value && *value <= kMaxTransparency) {
        return std::nullopt;
    }
    return InputProblem{transparency_,
                        QStringLiteral("Please enter an integer between %1 and %2.").arg(0).arg(kMaxTransparency)};
}

void CPageOptionAdvanced::apply() const {
    // Written again when on, so that a program that moved is started from its new place.
    platform::DesktopIntegration(executable_).setStartsWithSession(startWithSession_->isChecked());
    foundation::SetBlock& set = context_.set();
    set.lastItemCount = static_cast<std::uint32_t>(lastCount_->value());
    set.hotItemCount = static_cast<std::uint32_t>(hotCount_->value());
    set.expandWhileDragging = expandWhileDragging_->isChecked() ? 1 : 0;
    set.notifyOnGrab = notifyOnGrab_->isChecked() ? 1 : 0;
    set.checkForUpdate = checkForUpdate_->isChecked() ? 1 : 0;
    set.tooltipShowsLogin = tooltipShowsLogin_->isChecked() ? 1 : 0;
    // When the text is not a number, the slider's value is stored instead.
    set.floatTransparency = static_cast<std::uint32_t>(enteredTransparency().value_or(slider_->value()));
}

void CPageOptionAdvanced::revert() const {
    if (preview_) {
        // Shows the stored transparency again, undoing whatever the slider previewed.
        preview_(context_.set().floatTransparency);
    }
}

} // namespace mv::options
