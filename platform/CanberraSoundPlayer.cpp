#include "platform/SoundPlayer.h"

#include <QFile>

#include <canberra.h>

#include <cstdint>

namespace mv::platform {
namespace {

constexpr std::uint32_t kEffectId = 1;

class CanberraSoundPlayer : public SoundPlayer {
public:
    ~CanberraSoundPlayer() override {
        if (context_ != nullptr) {
            ca_context_destroy(context_);
        }
    }

    void playFile(const QString& path) override {
        if (!ensureContext()) {
            return;
        }
        // Playback runs in libcanberra's own thread; cancelling the previous effect first makes a
        // new sound replace the old one instead of mixing with it.
        ca_context_cancel(context_, kEffectId);
        ca_context_play(context_, kEffectId, CA_PROP_MEDIA_FILENAME, QFile::encodeName(path).constData(),
                        CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    }

private:
    bool ensureContext() {
        if (context_ == nullptr && !failed_) {
            failed_ = ca_context_create(&context_) != CA_SUCCESS;
            if (!failed_) {
                ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Markvault Lite", nullptr);
            }
        }
        return context_ != nullptr;
    }

    ca_context* context_ = nullptr;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer() {
    return std::make_unique<CanberraSoundPlayer>();
}

} // namespace mv::platform
