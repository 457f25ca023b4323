#pragma once

#include <QString>

#include <chrono>

namespace mv::platform {

// Where lock files live: "markvault-locks" in $XDG_RUNTIME_DIR when that folder is the user's own
// and closed to others, else ~/.cache/Markvault/locks. Never beside the locked file: a synced
// folder would carry the lock to other machines.
QString defaultLockFolder();

// Why a lock could not be had.
struct LockFailure {
    int systemError = 0;  // the lock file could not be made (errno); 0 when another process holds it
    qint64 holderPid = 0; // the process that holds it, when it said so
    // "held by process 1234" or the system's words.
    QString reason() const;
};

// An exclusive advisory lock between processes of this user, named by a key (a database's full
// path). It is an flock(2) on a small file, so the kernel frees it when its holder ends, crashed
// or not: nothing stale is ever left to break. The holder writes its process id into the file so
// that whoever waits can name it. Within one process two locks of the same key exclude each other
// too.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    const QString& key() const { return key_; }
    void release();

    // Takes the lock of `key` in `folder` (created owner-only when missing), waiting at most `wait`
    // while another holder has it. An unheld lock, with `failure` filled in, when it cannot.
    static FileLock acquire(const QString& folder, const QString& key, std::chrono::milliseconds wait,
                            LockFailure* failure = nullptr);

    // The lock file that stands for `key`.
    static QString lockFilePath(const QString& folder, const QString& key);

private:
    int fd_ = -1;
    QString key_;
};

} // namespace mv::platform
