#include "shell/AppearanceCommands.h"

#include "exchange/PromptSwitch.h"
#include "options/RememberedPaths.h"
#include "panel/TreeCommandIds.h"
#include "shell/AppContext.h"
#include "shell/SkinCommands.h"
#include "shell/Skins.h"
#include "shell/WebPages.h"

#include <QWidget>

namespace mv::shell {
namespace {

namespace command = panel::command;

// The download pages are shipped beside the executable, wherever the profile's program folder is.
void openPageAfterPrompt(AppContext& context, exchange::PromptSwitch& prompts, exchange::PromptKind kind,
                         WebPage page) {
    // A notice, not a question: the page opens whatever the answer.
    prompts.askPrompt(kind);
    context.shell().openAddress(shippedWebPage(page));
}

} // namespace

AppearanceCommands::AppearanceCommands(AppContext& context, MessageBoxes& messages, exchange::PromptSwitch& prompts,
                                       OpenFileChooser chooseFile, QWidget* panel)
    : context_(context), messages_(messages), prompts_(prompts),
      chooseFile_(chooseFile ? std::move(chooseFile) : OpenFileChooser(chooseOpenFile)), panel_(panel) {}

bool AppearanceCommands::run(int id) {
    switch (id) {
    case command::kLanguageDefault:
        context_.useDefaultLanguage();
        return true;
    case command::kLanguageLoad:
        chooseLanguage();
        return true;
    case command::kLanguageMore:
        openPageAfterPrompt(context_, prompts_, exchange::PromptKind::MoreLanguages, WebPage::Languages);
        return true;
    case command::kSkinDefault:
        useDefaultSkin();
        return true;
    case command::kSkinLoad:
        chooseSkin();
        return true;
    case command::kSkinMore:
        openPageAfterPrompt(context_, prompts_, exchange::PromptKind::MoreSkins, WebPage::Skins);
        return true;
    default:
        return false;
    }
}

void AppearanceCommands::chooseLanguage() {
    options::DatabaseFileDialog dialogs(context_.paths());
    const options::FileDialogPlan plan =
        dialogs.plan(options::FileKind::Language, options::DatabaseFileDialog::Mode::Open);
    const QString chosen = chooseFile_(panel_, plan.startFolder, plan.nameFilters);
    if (!chosen.isEmpty()) {
        context_.loadLanguageFile(dialogs.accept(options::FileKind::Language, chosen));
    }
}

void AppearanceCommands::chooseSkin() {
    // The skin kind's folder and remembered file, showing the style sheets our skins are.
    const options::FileDialogPlan plan = options::DatabaseFileDialog(context_.paths())
                                             .plan(options::FileKind::Skin, options::DatabaseFileDialog::Mode::Open);
    const QString chosen = chooseFile_(panel_, plan.startFolder, skinNameFilters());
    if (chosen.isEmpty()) {
        return;
    }
    loadSkinFile(context_, messages_, chosen, panel_);
    followSkin();
}

void AppearanceCommands::useDefaultSkin() {
    shell::useDefaultSkin(context_);
    followSkin();
}

void AppearanceCommands::followSkin() {
    if (panel_ != nullptr) {
        applyPanelSkin(*panel_);
    }
}

} // namespace mv::shell
