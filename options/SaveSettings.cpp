/*
 * Reads the backup and file-lock options from the "Settings" section, clamping each number to a
 * sane range. applyTo() then hands the backup policy and the lock wait to a bookmark document. The
 * two steps are separate so that loading needs no document.
 */
#include "options/SaveSettings.h"

#include "foundation/AppSettings.h"
#include "platform/FileLock.h"
#include "store/BookmarkDocument.h"

#include <algorithm>

namespace mv::options {
namespace {

// Bounds that keep a mistyped value from filling the disk or hanging a save.
constexpr int kMostBackups = 1000;
constexpr int kLongestLockWait = 600;

} // namespace

SaveSettings SaveSettings::load(const foundation::AppSettings& settings) {
    const QString section = QStringLiteral("Settings");
    SaveSettings loaded;
    store::BackupPolicy& backups = loaded.backups;
    // Backups are on unless the profile stores exactly 0; a missing key counts as 1.
    backups.enabled = settings.readInt(section, QStringLiteral("backups"), 1) != 0;
    backups.keepSaves =
        std::clamp(settings.readInt(section, QStringLiteral("backup_saves"), backups.keepSaves), 0, kMostBackups);
    backups.keepDays =
        std::clamp(settings.readInt(section, QStringLiteral("backup_days"), backups.keepDays), 0, kMostBackups);
    backups.root = settings.readString(section, QStringLiteral("backup_folder"));
    // The wait is in seconds with a default of 10; for example, a stored 5000 becomes 600 and a
    // negative value becomes 0.
    const int wait = settings.readInt(section, QStringLiteral("lock_wait"), 10);
    loaded.lockWait = std::chrono::seconds(std::clamp(wait, 0, kLongestLockWait));
    return loaded;
}

void SaveSettings::applyTo(store::BookmarkDocument& document) const {
    // The lock folder is the platform default, so only the wait comes from the profile.
    document.setBackupPolicy(backups);
    document.setLocking(platform::defaultLockFolder(), lockWait);
}

} // namespace mv::options
