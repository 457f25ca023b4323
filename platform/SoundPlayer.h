#pragma once

#include <QString>

#include <memory>

namespace mv::platform {

// Plays sound files without blocking; a new sound replaces the one playing. Without an audio
// device nothing is heard and nothing is reported.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playFile(const QString& path) = 0;
};

// libcanberra behind the interface.
std::unique_ptr<SoundPlayer> makeSystemSoundPlayer();

} // namespace mv::platform
