/*
 * Runs the commands that open dialogs: the settings sheet, the duplicate and broken-link check,
 * the update check, and the language and skin commands, which it hands to AppearanceCommands.
 * Hooks can replace the file chooser, the modal runner, the prompt dialog and the executable path;
 * the constructor fills an empty chooser and an empty path with the defaults. Update results
 * arrive as an AppMessageEvent and are handled in event(). run() returns false for any id it does
 * not own, so the caller can pass the id on.
 */
#include "shell/DialogCommands.h"

#include "exchange/BookmarkVisitor.h"
#include "exchange/CheckDialog.h"
#include "exchange/LinkChecker.h"
#include "exchange/PromptDialog.h"
#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "foundation/RememberedPaths.h"
#include "foundation/WebPages.h"
#include "options/CPageOptionAdvanced.h"
#include "options/NetworkSettings.h"
#include "options/SettingsSheet.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/TreeCommandIds.h"
#include "platform/ProgramFolder.h"
#include "shell/AppearanceCommands.h"
#include "shell/UpdateMessages.h"
#include "store/BookmarkDocument.h"
#include "store/LastVisitList.h"
#include "widgets/CUrlPropertySheet.h"
#include "widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QDialog>

#include <algorithm>

namespace mv::shell {
namespace {

namespace command = panel::command;

} // namespace

DialogCommands::DialogCommands(foundation::AppContext& context, store::BookmarkDocument& document,
                               panel::CMarkvaultFormView& view, const widgets::IconList& icons,
                               widgets::MessageBoxes& messages, QWidget* window, Hooks hooks)
    : context_(context), document_(document), view_(view), icons_(icons), messages_(messages), window_(window),
      hooks_(std::move(hooks)),
      prompts_(context.settings(), hooks_.promptDialog ? hooks_.promptDialog : exchange::showPromptDialog([&context] {
                   return context.texts();
               })) {
    if (!hooks_.chooseFile) {
        hooks_.chooseFile = widgets::chooseOpenFile;
    }
    if (hooks_.executable.isEmpty()) {
        hooks_.executable = platform::executablePath();
    }
    // The visitor adds each opened record to the view's last-visited list and tells the view about
    // an address it could not open.
    visitor_ = std::make_unique<exchange::BookmarkVisitor>(
        document_, context_.browsers(), context_.shell(),
        exchange::BookmarkVisitor::Hooks{
            {},
            [this](const store::BookmarkRecord& record) { view_.addToLastVisited(record); },
            [this](const QString& address) { view_.tellLinkNotOpened(address); }});
    // The update site and path are read once here; a change in the network settings reaches the
    // checker only when this object is next created.
    const options::NetworkSettings network = options::NetworkSettings::load(context_.settings());
    updates_ = std::make_unique<UpdateChecker>(this, network.updateSite, network.updatePath);
}

DialogCommands::~DialogCommands() = default;

bool DialogCommands::run(int id) {
    switch (id) {
    case command::kSettings:
        openSettings();
        return true;
    case command::kCheckForUpdate:
        startUpdateCheck(true);
        return true;
    case command::kFindDuplicated:
        openCheckDialog(exchange::CheckMode::Duplicates);
        return true;
    case command::kFindBrokenLinks:
        openCheckDialog(exchange::CheckMode::BrokenLinks);
        return true;
    case command::kLanguageDefault:
    case command::kLanguageLoad:
    case command::kLanguageMore:
    case command::kSkinDefault:
    case command::kSkinLoad:
    case command::kSkinMore:
        // A fresh AppearanceCommands is built for each of these commands, working on the shared
        // prompts and file chooser.
        return AppearanceCommands(context_, messages_, prompts_, hooks_.chooseFile, window_).run(id);
    default:
        return false;
    }
}

// When a runModal hook is set, it runs the dialog in place of exec().
void DialogCommands::runModal(QDialog& dialog) {
    if (hooks_.runModal) {
        hooks_.runModal(dialog);
    } else {
        dialog.exec();
    }
}

// Settings -------------------------------------------------------------------------------------------

void DialogCommands::openSettings() {
    // Whether hot keys are available is asked once, when the sheet opens; applyWindowOptions() is
    // called back when window options are applied.
    options::SettingsSheet settings(context_,
                                    {hooks_.setKeyCapture, hooks_.hotKeysAvailable && hooks_.hotKeysAvailable(),
                                     hooks_.applyTransparency, [this] { applyWindowOptions(); }, hooks_.chooseFile,
                                     hooks_.executable},
                                    window_);
    runModal(settings.sheet());
}

void DialogCommands::applyWindowOptions() {
    const foundation::SetBlock& set = context_.set();
    if (hooks_.applyTransparency) {
        hooks_.applyTransparency(set.floatTransparency);
    }
    // The panel's lists pick up new counts at once.
    view_.applyListCounts();
    // The tray tooltip, the status bar's prompt and the menus name the hot keys: they follow at once.
    Q_EMIT context_.textsChanged();
}

// Check dialog -----------------------------------------------------------------------------------------

void DialogCommands::openCheckDialog(exchange::CheckMode mode) {
    // Only the broken-link check needs the network; when the test connection fails, the user is
    // told and no dialog opens.
    if (mode == exchange::CheckMode::BrokenLinks) {
        const options::NetworkSettings network = options::NetworkSettings::load(context_.settings());
        if (!exchange::testInternetConnection(network.checkHost, network.checkPort, network.checkTimeoutSeconds)) {
            messages_.information(context_.text(foundation::Text::MessageNoInternet), window_);
            return;
        }
    }
    // The dialog stands alone on the desktop while the panel and the float window step aside.
    const bool panelShown = window_ != nullptr && window_->isVisible();
    const bool floatShown = hooks_.floatWindowVisible && hooks_.floatWindowVisible();
    if (panelShown) {
        window_->hide();
    }
    if (floatShown && hooks_.showFloatWindow) {
        hooks_.showFloatWindow(false);
    }
    {
        exchange::CheckDialog dialog(mode, context_, document_, icons_,
                                     {[this] { return prompts_.askPrompt(exchange::PromptKind::ConfirmDelete); },
                                      [this](store::BookmarkItem* item) { visitor_->visit(item); },
                                      [this](std::uint32_t fingerprint, const QString& address) {
                                          store::LastVisitList& visits = view_.lastVisited();
                                          // Rows shift after each removal, so the lookup runs
                                          // again until no row matches both the fingerprint and
                                          // the address.
                                          for (int row; (row = visits.rowOf(fingerprint, address)) >= 0;) {
                                              visits.removeRow(row);
                                          }
                                      },
                                      this, hooks_.checkTimeouts});
        // The inner scope destroys the dialog before the panel and the float window are shown
        // again.
        runModal(dialog);
    }
    if (floatShown && hooks_.showFloatWindow) {
        hooks_.showFloatWindow(true);
    }
    if (panelShown) {
        window_->show();
    }
    // Whatever happened in the dialog, the database is saved like any edit.
    document_.setModified(true);
    // The status text shows the new state of the database.
    view_.updateStatusText();
}

// Update check and start-up notice ---------------------------------------------------------------------------

void DialogCommands::startUpdateCheck(bool manual) {
    // The manual flag changes only when a check actually starts, so a refused start leaves the
    // flag of the check still running.
    if (updates_->start(manual, context_.set().checkForUpdate != 0)) {
        manualUpdateCheck_ = manual;
    }
}

bool DialogCommands::isUpdateCheckRunning() const {
    return updates_->isRunning();
}

void DialogCommands::onUpdateResult(const foundation::AppMessageEvent& message) {
    // The manual flag decides how the result is shown.
    showUpdateResult(context_, messages_, UpdateResult::of(message), manualUpdateCheck_, window_);
}

bool DialogCommands::event(QEvent* event) {
    // Only update results are consumed here; any other event, or any other application message,
    // goes on to QObject.
    if (event->type() == foundation::AppMessageEvent::eventType() &&
        static_cast<foundation::AppMessageEvent*>(event)->message() == foundation::WM_UPDATE_RESULT) {
        onUpdateResult(*static_cast<foundation::AppMessageEvent*>(event));
        return true;
    }
    return QObject::event(event);
}

void DialogCommands::showHotKeysUnavailablePrompt() {
    // The prompt appears only when the hook exists and reports the hot keys unavailable; without
    // the hook nothing is shown.
    if (hooks_.hotKeysAvailable && !hooks_.hotKeysAvailable()) {
        prompts_.askPrompt(exchange::PromptKind::HotKeyUnavailable);
    }
}

} // namespace mv::shell
