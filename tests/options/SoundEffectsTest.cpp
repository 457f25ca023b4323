/*
 * Tests how SoundEffects picks a file for a numbered event and hands it to a player. The fixture
 * builds settings in a scratch home, remembered paths rooted at a program folder inside it, and a
 * recording player, and passes all three to one SoundEffects. Each test writes values under the
 * Settings\Sound section, calls play with an event number, and checks the paths the player
 * received.
 */
#include "options/SoundEffects.h"
#include "foundation/AppSettings.h"
#include "foundation/RememberedPaths.h"
#include "platform/SoundPlayer.h"

#include "support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::options;

namespace {

// Stands in for the platform player by keeping each requested path in call order, so tests can
// count the calls and read the latest one.
class RecordingPlayer : public mv::platform::SoundPlayer {
public:
    void playFile(const QString& path) override { played.push_back(path); }
    std::vector<QString> played;
};

class SoundEffectsTest : public testing::Test {
protected:
    void setSound(const QString& key, const QString& value) {
        settings.writeString(QStringLiteral("Settings\\Sound"), key, value);
    }

    mv::test::TestHome home;
    foundation::AppSettings settings{home.path(QStringLiteral("profile.conf"))};
    // Relative sound values are expected to resolve against this folder: Markvault/ plus
    // Sound/ding.wav gives the file the first test writes.
    QString programFolder = home.path(QStringLiteral("Markvault/"));
    foundation::RememberedPaths paths{settings, programFolder};
    RecordingPlayer player;
    // Declared last because members are built in declaration order, so settings, paths and player
    // already exist when it is constructed.
    SoundEffects effects{settings, paths, player};
};

TEST_F(SoundEffectsTest, CustomFileWhenItExistsElseTheBuiltInSound) {
    const QString custom = home.writeFile(QStringLiteral("Markvault/Sound/ding.wav"), "RIFF");
    setSound(QStringLiteral("grab_success"), QStringLiteral("Sound/ding.wav"));
    // Event 0 reads the grab_success key, as the fallback check against SoundEvent::GrabSuccess
    // below confirms.
    effects.play(0);
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played.back(), custom) << "relative values resolve against the program folder";

    // Once the custom file is gone, the same setting falls back to the built-in sound rather than
    // playing nothing.
    QFile::remove(custom);
    effects.play(0);
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.played.back(), SoundEffects::builtInSoundFile(SoundEvent::GrabSuccess));

    // An empty value for event 5 also yields the built-in sound for CheckEnd.
    setSound(QStringLiteral("check_end"), QString());
    effects.play(5);
    EXPECT_EQ(player.played.back(), SoundEffects::builtInSoundFile(SoundEvent::CheckEnd));
}

TEST_F(SoundEffectsTest, EventsOutsideZeroToFivePlayNothing) {
    effects.play(6);
    effects.play(-1);
    EXPECT_TRUE(player.played.empty());
}

TEST_F(SoundEffectsTest, BuiltInSoundsAreDistinctWaveFiles) {
    QStringList files;
    for (int event = 0; event < kSoundEventCount; ++event) {
        const QString path = SoundEffects::builtInSoundFile(static_cast<SoundEvent>(event));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << path.toStdString();
        EXPECT_GT(file.size(), 1000);
        EXPECT_TRUE(path.startsWith(home.path(QStringLiteral(".cache")))) << "unpacked into the cache";
        files << path;
    }
    // If two events shared one file, removing duplicates would leave fewer than kSoundEventCount
    // paths.
    files.removeDuplicates();
    EXPECT_EQ(files.size(), kSoundEventCount);
}

} // namespace
