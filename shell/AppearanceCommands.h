#pragma once

#include "widgets/OpenFileChooser.h"

class QWidget;

namespace mv::exchange {
class PromptSwitch;
}

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// The Language and Skins submenus. A new language reaches every open window through the
// context's textsChanged; a new skin reaches every window at once, the main panel included.
class AppearanceCommands {
public:
    // `panel` is the main panel window, whose own sheet goes with the built-in skin.
    AppearanceCommands(foundation::AppContext& context, widgets::MessageBoxes& messages,
                       exchange::PromptSwitch& prompts, widgets::OpenFileChooser chooseFile, QWidget* panel);

    // Default / Load language file / Get more languages, Default skin / Load skin / The more
    // skins; false for any other command.
    bool run(int command);

private:
    void chooseLanguage();
    void chooseSkin();
    void useDefaultSkin();
    void followSkin();

    foundation::AppContext& context_;
    widgets::MessageBoxes& messages_;
    exchange::PromptSwitch& prompts_;
    widgets::OpenFileChooser chooseFile_;
    QWidget* panel_;
};

} // namespace mv::shell
