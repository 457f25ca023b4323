#pragma once

#include "shell/OpenFileChooser.h"

class QWidget;

namespace mv::exchange {
class PromptSwitch;
}

namespace mv::shell {

class AppContext;
class MessageBoxes;

// The Language and Skins submenus. A new language reaches every open window through the
// context's textsChanged; a new skin reaches every window at once, the main panel included.
class AppearanceCommands {
public:
    // `panel` is the main panel window, whose own sheet goes with the built-in skin.
    AppearanceCommands(AppContext& context, MessageBoxes& messages, exchange::PromptSwitch& prompts,
                       OpenFileChooser chooseFile, QWidget* panel);

    // Default / Load language file / Get more languages, Default skin / Load skin / The more
    // skins; false for any other command.
    bool run(int command);

private:
    void chooseLanguage();
    void chooseSkin();
    void useDefaultSkin();
    void followSkin();

    AppContext& context_;
    MessageBoxes& messages_;
    exchange::PromptSwitch& prompts_;
    OpenFileChooser chooseFile_;
    QWidget* panel_;
};

} // namespace mv::shell
