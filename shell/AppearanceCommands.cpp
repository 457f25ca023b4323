/*
 * Dispatches the Language and Skins menu commands by id: the defaults and loads go through the
 * context, and the "more" commands show a notice and then open a shipped page. Language and skin
 * files are picked through the injected chooser, starting in the folder the file dialog plan gives
 * for each kind. After a skin changes, the main panel's own style is applied again.
 */
#include "shell/AppearanceCommands.h"

#include "exchange/PromptSwitch.h"
#include "foundation/AppContext.h"
#include "foundation/RememberedPaths.h"
#include "foundation/WebPages.h"
#include "panel/TreeCommandIds.h"
#include "shell/SkinCommands.h"
#include "shell/Skins.h"

#include <QWidget>

namespace mv::shell {
namespace {

namespace command = panel::command;

// The download pages are shipped beside the executable, wherever the profile's program folder is.
void openPageAfterPrompt(foundation::AppContext& context, exchange::PromptSwitch& prompts, exchange::PromptKind kind,
                         foundation::WebPage page) {
    // A notice, not a question: the page opens whatever the answer.
    prompts.askPrompt(kind);
    context.shell().openAddress(foundation::shippedWebPage(page));
}

} // namespace

AppearanceCommands::AppearanceCommands(foundation::AppContext& context, widgets::MessageBoxes& messages,
                                       exchange::PromptSwitch& prompts, widgets::OpenFileChooser chooseFile,
                                       QWidget* panel)
    : context_(context), messages_(messages), prompts_(prompts),
      chooseFile_(chooseFile ? std::move(chooseFile) : widgets::OpenFileChooser(widgets::chooseOpenFile)),
      panel_(panel) {}

bool AppearanceCommands::run(int id) {
    switch (id) {
    case command::kLanguageDefault:
        context_.useDefaultLanguage();
        return true;
    case command::kLanguageLoad:
        chooseLanguage();
        return true;
    case command::kLanguageMore:
        openPageAfterPrompt(context_, prompts_, exchange::PromptKind::MoreLanguages, foundation::WebPage::Languages);
        return true;
    case command::kSkinDefault:
        useDefaultSkin();
        return true;
    case command::kSkinLoad:
        chooseSkin();
        return true;
    case command::kSkinMore:
        openPageAfterPrompt(context_, prompts_, exchange::PromptKind::MoreSkins, foundation::WebPage::Skins);
        return true;
    default:
        // False tells the caller the command was not handled here.
        return false;
    }
}

void AppearanceCommands::chooseLanguage() {
    foundation::DatabaseFileDialog dialogs(context_.paths());
    const foundation::FileDialogPlan plan =
        dialogs.plan(foundation::FileKind::Language, foundation::DatabaseFileDialog::Mode::Open);
    const QString chosen = chooseFile_(panel_, plan.startFolder, plan.nameFilters);
    // An empty result leaves the current language as it is.
    if (!chosen.isEmpty()) {
        context_.loadLanguageFile(dialogs.accept(foundation::FileKind::Language, chosen));
    }
}

void AppearanceCommands::chooseSkin() {
    // The skin kind's folder and remembered file, showing the style sheets our skins are.
    const foundation::FileDialogPlan plan =
        foundation::DatabaseFileDialog(context_.paths())
            .plan(foundation::FileKind::Skin, foundation::DatabaseFileDialog::Mode::Open);
    // The skin chooser lists skinNameFilters instead of the plan's filters, unlike chooseLanguage.
    const QString chosen = chooseFile_(panel_, plan.startFolder, skinNameFilters());
    if (chosen.isEmpty()) {
        return;
    }
    loadSkinFile(context_, messages_, chosen, panel_);
    // Runs after loadSkinFile, so applyPanelSkin acts once the new skin has been loaded.
    followSkin();
}

void AppearanceCommands::useDefaultSkin() {
    shell::useDefaultSkin(context_);
    followSkin();
}

void AppearanceCommands::followSkin() {
    // Without a panel window, the context's skin change is all there is to do.
    if (panel_ != nullptr) {
        applyPanelSkin(*panel_);
    }
}

} // namespace mv::shell
