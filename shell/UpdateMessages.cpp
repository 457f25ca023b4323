/*
 * Unpacks the update checker's message into a result and shows it. A failure or an up-to-date
 * result is shown only for a manual check. A newer version is always asked about, and Yes opens
 * the download page from the network settings.
 */
#include "shell/UpdateMessages.h"

#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "options/NetworkSettings.h"
#include "widgets/MessageBoxes.h"

namespace mv::shell {

UpdateResult UpdateResult::of(const foundation::AppMessageEvent& message) {
    UpdateResult result;
    result.outcome = static_cast<UpdateOutcome>(message.wParam());
    const auto version = static_cast<std::uint32_t>(message.lParam());
    // Reverses the checker's packing: the low byte gives the major and the next byte the minor, so
    // 0x0502 gives 2.5. Failed and up-to-date messages carry 0, giving 0.0.
    result.newest = {static_cast<int>(version & 0xFF), static_cast<int>((version >> 8) & 0xFF)};
    // Only a failed manual check posts error text as its payload.
    result.error = message.payload().toString();
    return result;
}

void showUpdateResult(foundation::AppContext& context, widgets::MessageBoxes& messages, const UpdateResult& result,
                      bool manual, QWidget* window) {
    switch (result.outcome) {
    case UpdateOutcome::Failed:
        if (manual) {
            messages.information(
                QStringLiteral("%1 %2").arg(context.text(foundation::Text::MessageUpdateFailed), result.error), window);
        }
        return;
    case UpdateOutcome::UpToDate:
        if (manual) {
            messages.information(context.text(foundation::Text::MessageUpToDate), window);
        }
        return;
    case UpdateOutcome::Newer: {
        // Asked over everything, not over the panel, which may be out of sight.
        const QString question =
            QStringLiteral("%1 %2.%3 %4")
                .arg(context.text(foundation::Text::MessageNewVersion), QString::number(result.newest.major),
                     QString::number(result.newest.minor), context.text(foundation::Text::MessageNewVersionQuestion));
        // A null parent puts the question above every window. The download page is read from the
        // settings only when the user answers Yes.
        if (messages.ask(question, nullptr)) {
            context.shell().openAddress(options::NetworkSettings::load(context.settings()).downloadPage);
        }
        return;
    }
    }
}

} // namespace mv::shell
