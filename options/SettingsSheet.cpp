/*
 * Builds the settings property sheet from three pages and wires its OK and Cancel signals. The
 * pages are created with new and handed to the sheet through addPage, and sheet_ is the only owner
 * kept here. The raw page pointers serve apply, the Cancel handler and the accessors. On OK, apply
 * stores each opened page and then calls the applied hook.
 */
#include "options/SettingsSheet.h"

#include "foundation/AppContext.h"
#include "options/CPageOption.h"
#include "options/CPageOptionAdvanced.h"
#include "options/CPageSound.h"
#include "widgets/CUrlPropertySheet.h"

namespace mv::options {

SettingsSheet::SettingsSheet(foundation::AppContext& context, Hooks hooks, QWidget* parent)
    : hooks_(std::move(hooks)),
      sheet_(std::make_unique<widgets::CUrlPropertySheet>(widgets::CUrlPropertySheet::Mode::Settings, context, parent)),
      general_(new CPageOption(context, hooks_.setKeyCapture, hooks_.hotKeysAvailable)),
      sound_(new CPageSound(context, hooks_.chooseFile)),
      advanced_(new CPageOptionAdvanced(context, hooks_.executable, hooks_.showTransparency)) {
    sheet_->setObjectName(QStringLiteral("settingsSheet"));
    sheet_->addPage(general_, context.text(foundation::Text::PanelSettingsGeneral));
    sheet_->addPage(advanced_, context.text(foundation::Text::PanelSettingsAdvanced));
    sheet_->addPage(sound_, context.text(foundation::Text::PanelSettingsSound));
    QObject::connect(sheet_.get(), &widgets::CUrlPropertySheet::accepted, [this] { apply(); });
    // Cancel reverts only the Advanced page, and only when it was opened; that is the page that
    // received the showTransparency hook.
    QObject::connect(sheet_.get(), &widgets::CUrlPropertySheet::rejected, [this] {
        if (advanced_->isOpened()) {
            advanced_->revert();
        }
    });
}

SettingsSheet::~SettingsSheet() = default;

// A page the user never opened is skipped, so its stored values stay as they were; applied runs
// last, after every opened page has stored its values.
void SettingsSheet::apply() {
    if (general_->isOpened()) {
        general_->apply();
    }
    if (sound_->isOpened()) {
        sound_->apply();
    }
    if (advanced_->isOpened()) {
        advanced_->apply();
    }
    if (hooks_.applied) {
        hooks_.applied();
    }
}

} // namespace mv::options
