/*
 * Remembers which prompts are switched off: one integer per kind, keyed by the enum's number,
 * under one section. askPrompt skips the dialog when the stored value is nonzero; otherwise it
 * stores the box's final state.
 */
#include "exchange/PromptSwitch.h"

#include "foundation/AppSettings.h"

#include <QString>

namespace mv::exchange {
namespace {

const QString kSection = QStringLiteral("Settings\\Prompt");

QString keyFor(PromptKind kind) {
    return QString::number(static_cast<int>(kind));
}

} // namespace

bool PromptSwitch::isSwitchedOff(PromptKind kind) const {
    return settings_.readInt(kSection, keyFor(kind), 0) != 0;
}

bool PromptSwitch::askPrompt(PromptKind kind) {
    if (isSwitchedOff(kind)) {
        return true;
    }
    // With no asker, the default answer counts as not confirmed with the box unticked, so 0 is
    // stored.
    const PromptAnswer answer = dialog_ ? dialog_(kind) : PromptAnswer{};
    // The check box is stored however the dialog ended, Cancel included.
    settings_.writeInt(kSection, keyFor(kind), answer.dontShowAgain ? 1 : 0);
    return answer.confirmed;
}

} // namespace mv::exchange
