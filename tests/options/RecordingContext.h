#pragma once

#include "foundation/AppContext.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "support/TestHome.h"

#include <memory>
#include <vector>

namespace mv::test {

// The desktop services a window test listens to: the addresses opened and the sounds played.
struct RecordedServices {
    std::vector<QString> opened;
    std::vector<QString> played;
};

// The program's context in a temporary home (program folder "Markvault/" there), no browsers,
// the built-in texts, and services that only note what they are asked to do.
inline std::unique_ptr<foundation::AppContext> recordingContext(const TestHome& home, RecordedServices& recorded) {
    class Shell : public platform::Shell {
    public:
        explicit Shell(RecordedServices& to) : to_(to) {}
        bool openAddress(const QString& address) override {
            to_.opened.push_back(address);
            return true;
        }
        bool startProgram(const QString&, const QString&) override { return true; }

    private:
        RecordedServices& to_;
    };
    class Sound : public platform::SoundPlayer {
    public:
        explicit Sound(RecordedServices& to) : to_(to) {}
        void playFile(const QString& path) override { to_.played.push_back(path); }

    private:
        RecordedServices& to_;
    };
    foundation::PlatformServices services;
    services.shell = std::make_unique<Shell>(recorded);
    services.sound = std::make_unique<Sound>(recorded);
    return std::make_unique<foundation::AppContext>(foundation::AppContext::Setup{
        home.path(QStringLiteral("Markvault/")), home.path(QStringLiteral("profile.conf")), std::move(services),
        [](const QString&) { return std::optional<QString>(); }, [](const QString&) { return QString(); }});
}

} // namespace mv::test
