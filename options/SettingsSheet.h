#pragma once

#include "options/CHotKeyEdit.h"
#include "widgets/OpenFileChooser.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace mv::widgets {
class CUrlPropertySheet;
} // namespace mv::widgets
namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::options {

class CPageOption;
class CPageOptionAdvanced;
class CPageSound;

// The settings: the property sheet with the General, Advanced and Sound pages. OK stores what the
// opened pages show and lets the program apply it; Cancel stores nothing.
class SettingsSheet {
public:
    struct Hooks {
        KeyCaptureRouter setKeyCapture;
        bool hotKeysAvailable = false;
        // Shows a transparency on the float window (while the slider moves, and the stored one after).
        std::function<void(std::uint32_t alpha)> showTransparency;
        // After OK has stored the options: the program applies them to its windows and lists.
        std::function<void()> applied;
        widgets::OpenFileChooser chooseFile;
        QString executable; // what the session's autostart entry starts
    };

    SettingsSheet(foundation::AppContext& context, Hooks hooks, QWidget* parent = nullptr);
    ~SettingsSheet();
    SettingsSheet(const SettingsSheet&) = delete;
    SettingsSheet& operator=(const SettingsSheet&) = delete;

    widgets::CUrlPropertySheet& sheet() { return *sheet_; }
    CPageOption& general() { return *general_; }
    CPageSound& sound() { return *sound_; }
    CPageOptionAdvanced& advanced() { return *advanced_; }

private:
    void apply();

    Hooks hooks_;
    std::unique_ptr<widgets::CUrlPropertySheet> sheet_;
    CPageOption* general_;
    CPageSound* sound_;
    CPageOptionAdvanced* advanced_;
};

} // namespace mv::options
