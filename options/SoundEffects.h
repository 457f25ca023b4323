#pragma once

#include <QString>

namespace mv::platform {
class SoundPlayer;
}

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation

namespace mv::foundation {
class RememberedPaths;
} // namespace mv::foundation

namespace mv::options {

enum class SoundEvent { GrabSuccess = 0, GrabFailed = 1, GrabSame = 2, SlideIn = 3, SlideOut = 4, CheckEnd = 5 };

inline constexpr int kSoundEventCount = 6;

// The key of an event under "Settings\\Sound": "grab_success", ... "check_end".
QString soundKey(SoundEvent event);

// The switch of every event at once, "Settings\\Sound"/"on": 0 keeps the program quiet, anything
// else (and no value at all) lets the events sound.
bool soundEffectsOn(const foundation::AppSettings& settings);
void setSoundEffectsOn(foundation::AppSettings& settings, bool on);
// The user's file of an event as stored (possibly relative to the program folder); empty: the
// built-in sound.
QString storedSoundFile(const foundation::AppSettings& settings, SoundEvent event);
void setStoredSoundFile(foundation::AppSettings& settings, SoundEvent event, const QString& file);

// Plays the six events: the user's file for the event when it exists, else the built-in sound.
class SoundEffects {
public:
    SoundEffects(const foundation::AppSettings& settings, const foundation::RememberedPaths& paths,
                 platform::SoundPlayer& player)
        : settings_(settings), paths_(paths), player_(player) {}

    // Numbers outside 0-5 do nothing, and nothing sounds while the effects are switched off.
    void play(int event);

    // The built-in sound of an event as a file the player can open (unpacked once from the
    // program's resources into the cache folder).
    static QString builtInSoundFile(SoundEvent event);
    // What an event plays: `file` when it names a file, else the built-in sound.
    static QString fileToPlay(SoundEvent event, const QString& file);

private:
    const foundation::AppSettings& settings_;
    const foundation::RememberedPaths& paths_;
    platform::SoundPlayer& player_;
};

} // namespace mv::options
