#pragma once

#include "platform/SafeRead.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <sys/types.h>

namespace mv::platform {

// The write(2) the saver uses; tests put one in that fails after some bytes.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
// The fsync(2) and rename(2) the saver uses: only a test can tell whether a save reaches the disk
// before it replaces the old file, so tests put in ones that note the order of the steps.
using SyncFunction = std::function<int(int fd)>;
using RenameFunction = std::function<int(const char* from, const char* to)>;

enum class NewFilePermissions {
    OwnerOnly,   // databases and backups: read and write for the owner alone
    FollowUmask, // exports and shortcuts: what the user's umask leaves of read and write for all
};

struct WriteOptions {
    WriteOptions() = default;
    // Only the write function given: the defaults otherwise.
    WriteOptions(WriteFunction function) : write(std::move(function)) {} // NOLINT(google-explicit-constructor)

    WriteFunction write{};
    // Empty: the system's own.
    SyncFunction sync{};
    RenameFunction rename{};
    NewFilePermissions permissions = NewFilePermissions::OwnerOnly;
    // A file that has other names (hard links) cannot be replaced without parting it from them. Only
    // when this is set is it written in place, so that every name sees the new content; otherwise it
    // is refused (WriteOutcome::hardLinked) and left as it was.
    bool inPlaceWhenHardLinked = false;
    // Fill in WriteOutcome::written.digest.
    bool withDigest = false;
};

// How a write ended: 0, or the system's error number of the step that failed.
struct WriteOutcome {
    int error = 0;
    bool hardLinked = false; // refused: the file has other names and in-place writing was not asked for
    FileFacts written{};     // the file as written, when it succeeded

    bool ok() const { return error == 0 && !hardLinked; }
    explicit operator bool() const { return ok(); }
    // The system's words for the error ("No space left on device").
    QString reason() const;
};

// Replaces `path` with `bytes` so that a reader sees either the old file or the complete new one:
// a temporary file in the same folder, written, flushed and fsynced, then renamed over the target,
// and the folder fsynced. On any failure the target is untouched and the temporary file removed.
// A symbolic link is written through: the file it leads to is replaced and the link stays. A new
// file gets the permissions the options ask for; a replaced file keeps its own, and its group where
// the user belongs to it. After a successful write, the temporaries that saves killed half way left
// in the folder are removed (removeStaleTemporaries).
WriteOutcome writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes,
                                 const WriteOptions& options = {});

// The file a save to `path` replaces: symbolic links of the last part followed to their end, and
// the folder made canonical when it exists. Two paths of one file give the same answer.
QString resolveSaveTarget(const QString& path);

// Removes from `folder` this user's temporary files of this program's naming whose process has
// ended, and those older than `age` whatever their name says; returns how many went.
int removeStaleTemporaries(const QString& folder, std::chrono::seconds age = std::chrono::hours(1));

// The permission bits a new file gets under the process's umask (0666 & ~umask).
unsigned permissionsUnderUmask();

} // namespace mv::platform
