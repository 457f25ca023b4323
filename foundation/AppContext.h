#pragma once

#include "foundation/AppSettings.h"
#include "foundation/BrowserRegistry.h"
#include "foundation/LocalisedText.h"
#include "foundation/RememberedPaths.h"
#include "foundation/SettingsBlocks.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace mv::foundation {

// What the program needs from the desktop; tests hand in recording fakes.
struct PlatformServices {
    std::unique_ptr<platform::Shell> shell;
    std::unique_ptr<platform::SoundPlayer> sound;

    // xdg-open and libcanberra.
    static PlatformServices system();
};

// Everything a front end (the window program, the command-line tool) sets up once at start and
// hands to what needs it: the profile and its options block, the remembered paths, the browser
// registry, the texts of the current language, the program folder and the platform services.
class AppContext : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString programFolder;          // empty: the detected program folder
        QString profilePath;            // empty: the usual profile place
        PlatformServices services = {}; // missing ones: the system's
        // The browser registry's lookups; empty: the desktop's and PATH.
        foundation::BrowserRegistry::IconLocator iconLocator = {};
        foundation::BrowserRegistry::ProgramFinder programFinder = {};
    };

    // Reads the profile, the options block, the browsers and the stored language file.
    AppContext();
    explicit AppContext(Setup setup);
    ~AppContext() override;

    // Ends with "/".
    const QString& programFolder() const { return programFolder_; }
    foundation::AppSettings& settings() { return *settings_; }
    const foundation::AppSettings& settings() const { return *settings_; }
    foundation::SetBlock& set() { return set_; }
    const foundation::SetBlock& set() const { return set_; }
    foundation::RememberedPaths& paths() { return *paths_; }
    foundation::BrowserRegistry& browsers() { return browsers_; }
    const foundation::BrowserRegistry& browsers() const { return browsers_; }
    platform::Shell& shell() { return *services_.shell; }
    platform::SoundPlayer& sound() { return *services_.sound; }

    // The texts as they are now; a copy stays as it is when the language changes.
    const LocalisedTexts& texts() const { return texts_; }
    QString text(Text id) const { return texts_.text(id); }
    // The hot list's and the last-visited list's counts as the options block says, within sane
    // bounds: how many rows the lists show and take.
    int hotCapacity() const;
    int lastCapacity() const;

    // The language commands: "Load language file" (remembered for the next start) and "Default".
    void loadLanguageFile(const QString& path);
    void useDefaultLanguage();

    // Writes the browsers and the options block back to the profile; false when it cannot.
    bool saveSettings();

Q_SIGNALS:
    // Every window retranslates.
    void textsChanged();

private:
    void setTexts(const QString& languageFile);

    QString programFolder_;
    std::unique_ptr<foundation::AppSettings> settings_;
    foundation::SetBlock set_;
    std::unique_ptr<foundation::RememberedPaths> paths_;
    foundation::BrowserRegistry browsers_;
    PlatformServices services_;
    LocalisedTexts texts_;
};

} // namespace mv::foundation
