#pragma once

#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mv::store {

// Which earlier versions of a database every save keeps.
struct BackupPolicy {
    bool enabled = true;
    int keepSaves = 10; // the newest this many
    int keepDays = 14;  // and the first of each of this many days, today included
    QString root{};     // the folder of every database's backups; empty: defaultRoot()

    // ~/.local/share/Markvault/backups
    static QString defaultRoot();
};

struct BackupEntry {
    QString path;
    QString name;
    QDateTime time; // when the save that replaced this version ran (UTC)
    qint64 size = 0;
};

// Which of the backups made at `times` (oldest first) the policy keeps at `now`: the newest
// `keepSaves`, and the oldest of every calendar day (local time) among the last `keepDays`.
std::vector<bool> backupsToKeep(const std::vector<QDateTime>& times, const QDateTime& now, int keepSaves, int keepDays);

// The backups of one database, in "<root>/<file name>-<short digest of its full path>/": files
// owner-only in an owner-only folder, named after the time of the save that replaced them. They
// are the replaced file's bytes as they were, so a protected database stays protected.
class DatabaseBackups {
public:
    // `databasePath` as saved to; symbolic links are followed so that every path of one file
    // shares its backups.
    DatabaseBackups(const QString& databasePath, BackupPolicy policy);

    const QString& folder() const { return folder_; }

    // Keeps `bytes`, the file a save at `now` is about to replace. The new backup's path lands in
    // `kept`.
    platform::WriteOutcome keep(const QByteArray& bytes, const QDateTime& now, QString* kept = nullptr);
    // Removes what the policy no longer keeps at `now`.
    void rotate(const QDateTime& now);
    // Removes every backup of the database; returns how many went.
    int removeAll();
    // Oldest first.
    std::vector<BackupEntry> list() const;
    // A backup named as list() names it, or by its path.
    std::optional<BackupEntry> find(const QString& nameOrPath) const;
    // Puts `entry` back as the database at `databasePath`, atomically, after keeping the file it
    // replaces as one more backup (made at `now`). A file with other names (hard links) is written
    // in place only when asked, as saves do. Empty when done, else why not. The caller holds the
    // database's lock.
    QString restore(const BackupEntry& entry, const QString& databasePath, const QDateTime& now,
                    bool inPlaceWhenHardLinked = false);

private:
    BackupPolicy policy_;
    QString folder_;
};

} // namespace mv::store
