/*
 * Maps the six sound events to keys in the "Settings\\Sound" section, and reads and writes the
 * master switch and each event's file. play checks the event number and the switch, then resolves
 * the stored file through the remembered paths. fileToPlay falls back to a built-in sound, which
 * unpackedResource copies from the program's resources into the cache folder when the cached copy
 * is missing or differs.
 */
#include "options/SoundEffects.h"

#include "foundation/AppSettings.h"
#include "foundation/RememberedPaths.h"
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>

namespace mv::options {
namespace {

const QString kSection = QStringLiteral("Settings\\Sound");

// Unpacks a resource into the cache folder unless an identical copy is already there.
QString unpackedResource(const QString& resource, const QString& fileName) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Markvault/sounds");
    const QString target = folder + QLatin1Char('/') + fileName;
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The resource is read in full and compared byte for byte with the cached copy; a size
    // mismatch stops the check before the cached file is read, and a match returns without writing
    // anything.
    const QByteArray content = source.readAll();
    QFile existing(target);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == content.size() && existing.readAll() == content) {
        return target;
    }
    QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no half-written sound; every failure returns an empty string, which play treats
    // as nothing to play.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return {};
    }
    out.write(content);
    return out.commit() ? target : QString();
}

} // namespace

QString soundKey(SoundEvent event) {
    // Indexed by the enum's value, so the order must follow SoundEvent's 0-5 numbering; at()
    // throws for a value outside the array.
    static const std::array<QString, kSoundEventCount> keys{
        QStringLiteral("grab_success"), QStringLiteral("grab_failed"), QStringLiteral("grab_same"),
        QStringLiteral("slide_in"),     QStringLiteral("slide_out"),   QStringLiteral("check_end")};
    return keys.at(static_cast<std::size_t>(event));
}

bool soundEffectsOn(const foundation::AppSettings& settings) {
    return settings.readInt(kSection, QStringLiteral("on"), 1) != 0;
}

void setSoundEffectsOn(foundation::AppSettings& settings, bool on) {
    settings.writeInt(kSection, QStringLiteral("on"), on ? 1 : 0);
}

QString storedSoundFile(const foundation::AppSettings& settings, SoundEvent event) {
    return settings.readString(kSection, soundKey(event));
}

void setStoredSoundFile(foundation::AppSettings& settings, SoundEvent event, const QString& file) {
    settings.writeString(kSection, soundKey(event), file);
}

QString SoundEffects::builtInSoundFile(SoundEvent event) {
    const QString name = soundKey(event) + QStringLiteral(".wav");
    return unpackedResource(QStringLiteral(":/sounds/") + name, name);
}

void SoundEffects::play(int event) {
    if (event < 0 || event >= kSoundEventCount || !soundEffectsOn(settings_)) {
        return;
    }
    const auto soundEvent = static_cast<SoundEvent>(event);
    // Whatever absolute makes of the stored value, fileToPlay keeps it only when it names an
    // existing file; otherwise the built-in sound plays.
    const QString file = fileToPlay(soundEvent, paths_.absolute(storedSoundFile(settings_, soundEvent)));
    if (!file.isEmpty()) {
        player_.playFile(file);
    }
}

QString SoundEffects::fileToPlay(SoundEvent event, const QString& file) {
    return QFileInfo(file).isFile() ? file : builtInSoundFile(event);
}

} // namespace mv::options
