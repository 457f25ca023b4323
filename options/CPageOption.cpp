/*
 * The General settings page. The constructor builds the widgets and sets their localised captions.
 * open() fills them from the options block and the general settings, and apply() writes them back.
 * The two hot-key edits are read and written only when hot keys are available on this desktop.
 */
#include "options/CPageOption.h"

#include "foundation/AppContext.h"
#include "foundation/AppSettings.h"
#include "foundation/SettingsBlocks.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mv::options {
namespace {

using foundation::Text;

} // namespace

// Each widget is parented to the page or to one of its group boxes, so Qt deletes them with the
// page. Both edits get the same capture router, and each edit sets or clears its consumer through
// it as it gains or loses focus.
CPageOption::CPageOption(foundation::AppContext& context, const KeyCaptureRouter& router, bool hotKeysAvailable,
                         QWidget* parent)
    : widgets::PropertyPage(parent), context_(context), hotKeysAvailable_(hotKeysAvailable),
      hotKeyGroup_(new QGroupBox(this)), hint_(new QLabel(hotKeyGroup_)), grabLabel_(new QLabel(hotKeyGroup_)),
      panelLabel_(new QLabel(hotKeyGroup_)), grabKey_(new CHotKeyEdit(router, hotKeyGroup_)),
      panelKey_(new CHotKeyEdit(router, hotKeyGroup_)), positionGroup_(new QGroupBox(this)),
      underRoot_(new QRadioButton(positionGroup_)), underSelected_(new QRadioButton(positionGroup_)),
      reopenLast_(new QCheckBox(this)) {
    grabKey_->setObjectName(QStringLiteral("grabHotKey"));
    panelKey_->setObjectName(QStringLiteral("panelHotKey"));
    hint_->setWordWrap(true);

    auto* keys = new QFormLayout(hotKeyGroup_);
    keys->addRow(hint_);
    keys->addRow(grabLabel_, grabKey_);
    keys->addRow(panelLabel_, panelKey_);
    auto* positions = new QVBoxLayout(positionGroup_);
    positions->addWidget(underRoot_);
    positions->addWidget(underSelected_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hotKeyGroup_);
    layout->addWidget(positionGroup_);
    layout->addWidget(reopenLast_);
    layout->addStretch();

    QString keyGroup = context_.text(Text::PanelHotKeyGroup);
    // When hot keys are unavailable, the reason is appended to the group's title rather than shown
    // in a separate label.
    if (!hotKeysAvailable_) {
        keyGroup += context_.text(Text::PanelHotKeyUnavailable);
    }
    hotKeyGroup_->setTitle(keyGroup);
    hint_->setText(context_.text(Text::PanelHotKeyHint));
    grabLabel_->setText(context_.text(Text::PanelGrabLinks));
    panelLabel_->setText(context_.text(Text::PanelOpenMainPanel));
    positionGroup_->setTitle(context_.text(Text::PanelInsertPositionGroup));
    underRoot_->setText(context_.text(Text::PanelUnderRoot));
    underSelected_->setText(context_.text(Text::PanelUnderSelected));
    reopenLast_->setText(context_.text(Text::PanelReopenLastDatabase));
    // Greyed edits get no focus, so they never start a key capture.
    grabKey_->setEnabled(hotKeysAvailable_);
    panelKey_->setEnabled(hotKeysAvailable_);
}

void CPageOption::open() {
    const foundation::SetBlock& set = context_.set();
    (set.insertPosition == 0 ? underRoot_ : underSelected_)->setChecked(true);
    grabKey_->setHotKey(grabHotKey(set));
    panelKey_->setHotKey(panelHotKey(set));
    // This switch lives in the general settings store, not in the options block.
    reopenLast_->setChecked(foundation::GeneralSettings::load(context_.settings()).reopenLastDatabase);
}

void CPageOption::apply() const {
    foundation::SetBlock& set = context_.set();
    // Only 0 or 1 is written back, so any other stored position becomes 1 after apply.
    set.insertPosition = underRoot_->isChecked() ? 0 : 1;
    // Loading, changing and saving keeps the other general settings as they were.
    foundation::GeneralSettings general = foundation::GeneralSettings::load(context_.settings());
    general.reopenLastDatabase = reopenLast_->isChecked();
    general.save(context_.settings());
    // The insert position and the reopen switch are already written here; returning now leaves the
    // stored hot keys untouched while their edits are greyed.
    if (!hotKeysAvailable_) {
        return;
    }
    const HotKey& grab = grabKey_->hotKey();
    set.grabModifier1 = grab.modifier1;
    set.grabModifier2 = grab.modifier2;
    set.grabKey = grab.key;
    const HotKey& panel = panelKey_->hotKey();
    set.panelModifier1 = panel.modifier1;
    set.panelModifier2 = panel.modifier2;
    set.panelKey = panel.key;
}

} // namespace mv::options
