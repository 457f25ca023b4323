#include "foundation/AppSettings.h"

#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mv::foundation {
namespace {

// A profile holds a few hundred values; anything this large was never written by the program.
constexpr qint64 kMaxProfileBytes = qint64{8} * 1024 * 1024;

QString unusableProfileReason(const QString& path) {
    if (const QString kind = platform::nonRegularKind(path); !kind.isEmpty()) {
        return QStringLiteral("%1: it is %2, not a file").arg(path, kind);
    }
    const platform::FileFacts facts = platform::fileFactsOf(path);
    if (facts.exists && facts.size > kMaxProfileBytes) {
        return QStringLiteral("%1: the file is too large to be a profile").arg(path);
    }
    return {};
}

// The profile lists the user's databases and keeps the options: the user's alone, like the
// folder it lives in when the program made that folder.
void keepPrivate(const QString& path) {
    if (QFileInfo(path).isFile()) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

void makeFolderFor(const QString& profilePath) {
    const QString folder = QFileInfo(profilePath).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder)) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace

QString AppSettings::profileFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Markvault");
}

QString AppSettings::defaultProfilePath() {
    return profileFolder() + QStringLiteral("/Markvault Lite.conf");
}

AppSettings::AppSettings(const QString& profilePath)
    : path_(profilePath), problem_(unusableProfileReason(profilePath)),
      // A settings object without a file keeps its values in memory and never writes.
      settings_(std::make_unique<QSettings>(problem_.isEmpty() ? profilePath : QString(), QSettings::IniFormat)) {
    if (problem_.isEmpty()) {
        makeFolderFor(profilePath);
        keepPrivate(profilePath);
    }
}

AppSettings::~AppSettings() {
    // QSettings writes what is pending as it goes; the file it leaves is the user's alone.
    settings_.reset();
    if (problem_.isEmpty()) {
        keepPrivate(path_);
    }
}

QString AppSettings::keyPath(const QString& section, const QString& key) {
    QString group = section;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + key;
}

int AppSettings::readInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = settings_->value(keyPath(section, key)).toInt(&ok);
    return ok ? value : fallback;
}

QString AppSettings::readString(const QString& section, const QString& key, const QString& fallback) const {
    const QVariant value = settings_->value(keyPath(section, key));
    return value.isValid() ? value.toString() : fallback;
}

QByteArray AppSettings::readBinary(const QString& section, const QString& key) const {
    const QVariant value = settings_->value(keyPath(section, key));
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

bool AppSettings::contains(const QString& section, const QString& key) const {
    return settings_->contains(keyPath(section, key));
}

void AppSettings::writeInt(const QString& section, const QString& key, int value) {
    settings_->setValue(keyPath(section, key), value);
}

void AppSettings::writeString(const QString& section, const QString& key, const QString& value) {
    settings_->setValue(keyPath(section, key), value);
}

void AppSettings::writeBinary(const QString& section, const QString& key, const QByteArray& value) {
    settings_->setValue(keyPath(section, key), value);
}

void AppSettings::remove(const QString& section, const QString& key) {
    settings_->remove(keyPath(section, key));
}

bool AppSettings::sync() {
    settings_->sync();
    if (problem_.isEmpty()) {
        keepPrivate(path_);
    }
    return settings_->status() == QSettings::NoError;
}

} // namespace mv::foundation
