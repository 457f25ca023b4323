#pragma once

#include <functional>

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation

namespace mv::exchange {

// Prompts the user can switch off: 1 more skins, 2 more languages, 3 hot key not available,
// 4 deleting check results.
enum class PromptKind { MoreSkins = 1, MoreLanguages = 2, HotKeyUnavailable = 3, ConfirmDelete = 4 };

struct PromptAnswer {
    bool confirmed = false;     // OK rather than Cancel, Escape or the close button
    bool dontShowAgain = false; // the state of the check box when the dialog ended
};

// Shows the prompt dialog of a kind; the window layer supplies it, tests answer it.
using PromptAsker = std::function<PromptAnswer(PromptKind kind)>;

// Remembers under "Settings\\Prompt" which prompts the user switched off.
class PromptSwitch {
public:
    PromptSwitch(foundation::AppSettings& settings, PromptAsker dialog)
        : settings_(settings), dialog_(std::move(dialog)) {}

    // True when the prompt counts as confirmed: switched off earlier, or answered with OK.
    bool askPrompt(PromptKind kind);
    bool isSwitchedOff(PromptKind kind) const;

private:
    foundation::AppSettings& settings_;
    PromptAsker dialog_;
};

} // namespace mv::exchange
