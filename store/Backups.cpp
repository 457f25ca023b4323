/*
 * Keeps earlier versions of a database file as timestamped copies in a folder of their own, and
 * prunes them by a policy of newest saves plus one per recent day. It also lists, finds and
 * restores these copies. The folder name comes from the resolved save target, so every path to one
 * file shares it. File names carry the UTC time of the save, so they sort in time order. keep()
 * writes a copy, rotate() deletes what backupsToKeep() rejects, and restore() keeps the current
 * file before writing the chosen copy over it.
 */
#include "store/Backups.h"

#include "platform/SafeRead.h"
#include "store/DatabaseFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace mv::store {
namespace {

// UTC, so that names sort in time order across daylight-saving changes.
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
// The length of a kTimeFormat stamp: yyyyMMdd-HHmmss-zzz is 8 + 1 + 6 + 1 + 3 = 19 characters.
constexpr qsizetype kTimeLength = 19;
const QString kEnding = QStringLiteral(".mvd");
// File names stay well below the 255 bytes a folder entry may have.
constexpr qsizetype kMaxNameLength = 120;

// Creates the parent folders, then this folder with mode 0700. A folder that already exists passes
// only if it is a directory owned by the effective user. Its mode is set to 0700 when it differs.
bool ensurePrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    return (info.st_mode & 0777) == S_IRWXU || ::chmod(name.constData(), S_IRWXU) == 0;
}

std::optional<QDateTime> timeOfName(const QString& name) {
    // A name must hold the 19 time characters, then Z, then anything ending in .mvd, so at least
    // 24 characters. Names with -2 or -3 before the ending therefore parse too. The ending check
    // here is case-sensitive.
    if (!name.endsWith(kEnding) || name.size() < kTimeLength + 1 + kEnding.size() ||
        name.at(kTimeLength) != QLatin1Char('Z')) {
        return std::nullopt;
    }
    QDateTime time = QDateTime::fromString(name.left(kTimeLength), kTimeFormat);
    if (!time.isValid()) {
        return std::nullopt;
    }
    // fromString reads the fields as local time. setTimeZone keeps the same date and clock fields
    // and marks them as UTC, which is how they were written.
    time.setTimeZone(QTimeZone::utc());
    return time;
}

QString folderFor(const QString& databasePath, const QString& root) {
    const QString target = platform::resolveSaveTarget(databasePath);
    QString name = QFileInfo(target).fileName();
    if (name.endsWith(kEnding, Qt::CaseInsensitive)) {
        name.chop(kEnding.size());
    }
    // The first 8 hex digits of the SHA-256 of the resolved path keep apart databases with the
    // same name in different folders. The name part is cut to 120 characters.
    const QByteArray digest = QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return root + QLatin1Char('/') + name.left(kMaxNameLength) + QLatin1Char('-') + QString::fromLatin1(digest);
}

std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

} // namespace

QString BackupPolicy::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Markvault/backups");
}

std::vector<bool> backupsToKeep(const std::vector<QDateTime>& times, const QDateTime& now, int keepSaves,
                                int keepDays) {
    std::vector<bool> keep(times.size(), false);
    // A negative keepSaves counts as 0. The newest saves are the last entries, because times come
    // oldest first.
    const std::size_t newest = static_cast<std::size_t>(std::max(0, keepSaves));
    // With 12 times and keepSaves 10, indices 2 to 11 are marked.
    for (std::size_t i = times.size() > newest ? times.size() - newest : 0; i < times.size(); ++i) {
        keep[i] = true;
    }
    // Days are compared in local time. With keepDays 14, days 0 to 13 back from today qualify.
    const QDate today = now.toLocalTime().date();
    std::set<QDate> daysSeen;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const QDate day = times[i].toLocalTime().date();
        // insert().second is true only for the first time seen on a day. Because times are oldest
        // first, that time is the day's oldest backup.
        if (day.daysTo(today) < keepDays && daysSeen.insert(day).second) {
            keep[i] = true;
        }
    }
    return keep;
}

DatabaseBackups::DatabaseBackups(const QString& databasePath, BackupPolicy policy)
    : policy_(std::move(policy)),
      folder_(folderFor(databasePath, policy_.root.isEmpty() ? BackupPolicy::defaultRoot() : policy_.root)) {}

platform::WriteOutcome DatabaseBackups::keep(const QByteArray& bytes, const QDateTime& now, QString* kept) {
    const QString root = QFileInfo(folder_).absolutePath();
    // Both the shared root and this database's folder must pass the owner and mode check before
    // anything is written. When errno is 0, EACCES is reported.
    if (!ensurePrivateFolder(root) || !ensurePrivateFolder(folder_)) {
        return {errno != 0 ? errno : EACCES};
    }
    const QString stamp = now.toUTC().toString(kTimeFormat) + QLatin1Char('Z');
    QString path = folder_ + QLatin1Char('/') + stamp + kEnding;
    // Two saves in the same millisecond get -2, -3 and so on before the ending, and timeOfName
    // still accepts those names.
    for (int copy = 2; QFileInfo::exists(path); ++copy) {
        path = folder_ + QLatin1Char('/') + stamp + QLatin1Char('-') + QString::number(copy) + kEnding;
    }
    platform::WriteOutcome written = platform::writeFileAtomically(path, asBytes(bytes));
    // The path is reported only when the write succeeded.
    if (written && kept != nullptr) {
        *kept = path;
    }
    return written;
}

std::vector<BackupEntry> DatabaseBackups::list() const {
    std::vector<BackupEntry> entries;
    // Files whose names fail timeOfName are skipped. The stable sort then orders the rest by time
    // and keeps the name order among equal times.
    const QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("*") + kEnding}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (const std::optional<QDateTime> time = timeOfName(file.fileName())) {
            entries.push_back({file.filePath(), file.fileName(), *time, file.size()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.time < b.time; });
    return entries;
}

void DatabaseBackups::rotate(const QDateTime& now) {
    const std::vector<BackupEntry> entries = list();
    std::vector<QDateTime> times;
    times.reserve(entries.size());
    for (const BackupEntry& entry : entries) {
        times.push_back(entry.time);
    }
    // times come from list(), oldest first, which is the order backupsToKeep expects.
    const std::vector<bool> keep = backupsToKeep(times, now, policy_.keepSaves, policy_.keepDays);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!keep[i]) {
            // A failed removal is ignored, and the file is considered again at the next rotate.
            QFile::remove(entries[i].path);
        }
    }
}

int DatabaseBackups::removeAll() {
    int removed = 0;
    for (const BackupEntry& entry : list()) {
        // Only files that list() recognises are removed. Other files in the folder remain.
        removed += QFile::remove(entry.path) ? 1 : 0;
    }
    return removed;
}

QString DatabaseBackups::restore(const BackupEntry& entry, const QString& databasePath, const QDateTime& now,
                                 bool inPlaceWhenHardLinked) {
    QByteArray restored;
    // The backup is read first, within the database size limit, so an unreadable backup fails
    // before the database is touched.
    if (const platform::ReadOutcome read = platform::readRegularFile(entry.path, kMaxDatabaseFileBytes, restored);
        !read) {
        return QStringLiteral("%1: %2").arg(entry.path, read.reason());
    }
    QByteArray current;
    const platform::ReadOutcome read = platform::readRegularFile(databasePath, kMaxDatabaseFileBytes, current);
    if (read) {
        // A database with other hard links is refused unless in-place writing was asked for. The
        // refusal is reported through a WriteOutcome marked hardLinked.
        if (read.facts.links > 1 && !inPlaceWhenHardLinked) {
            return platform::WriteOutcome{.hardLinked = true}.reason();
        }
        // The current file becomes one more backup before it is replaced. If that fails, nothing
        // is restored.
        if (const platform::WriteOutcome kept = keep(current, now); !kept) {
            return QStringLiteral("the current file could not be kept as a backup: %1").arg(kept.reason());
        }
    } else if (read.error != platform::ReadError::NotFound) {
        return QStringLiteral("%1: %2").arg(databasePath, read.reason());
    }
    platform::WriteOptions options;
    options.inPlaceWhenHardLinked = inPlaceWhenHardLinked;
    // The same inPlaceWhenHardLinked choice as the check above goes to the write.
    const platform::WriteOutcome written = platform::writeFileAtomically(databasePath, asBytes(restored), options);
    if (!written) {
        return QStringLiteral("%1: %2").arg(databasePath, written.reason());
    }
    return {};
}

std::optional<BackupEntry> DatabaseBackups::find(const QString& nameOrPath) const {
    const QString wanted = QFileInfo(nameOrPath).fileName();
    // A slash marks a path, and then both the name and the absolute path must match the entry.
    // Without a slash, only the name is compared against this database's backups.
    const bool byPath = nameOrPath.contains(QLatin1Char('/'));
    for (const BackupEntry& entry : list()) {
        if (entry.name == wanted && (!byPath || QFileInfo(nameOrPath).absoluteFilePath() == entry.path)) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace mv::store
