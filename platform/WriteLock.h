#pragma once

#include "platform/FileLock.h"

#include <QString>

#include <chrono>

namespace mv::platform {

// One writer at a time for one file, whichever name (hard links, symbolic links), runtime folder
// or user reaches it: an exclusive flock(2) on the file itself, which the kernel keys by device
// and inode. A file that does not exist yet is stood for by its folder until it does. Saves
// replace the file by renaming a new one over it, so the lock is checked after it is had: when the
// name leads to another inode by then, the new one is locked instead. Nothing is written beside
// the file, and a holder that dies frees the lock with its last descriptor.
//
// Where the file system refuses such locks (a read-only descriptor on some network file systems,
// a file that is no regular file), the lock falls back to a per-user lock named after the path in
// `fallbackFolder`, which keeps out this user's other writers through the same path.
class WriteLock {
public:
    WriteLock() = default;
    ~WriteLock();
    WriteLock(WriteLock&& other) noexcept;
    WriteLock& operator=(WriteLock&& other) noexcept;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool isHeld() const { return fd_ >= 0 || fallback_.isHeld(); }
    // True while only the per-user fallback holds.
    bool isFallback() const { return fallback_.isHeld(); }
    // The path the lock was taken for, as given.
    const QString& key() const { return key_; }
    void release();

    // Waits at most `wait` while another holder has the lock.
    static WriteLock acquire(const QString& path, std::chrono::milliseconds wait, const QString& fallbackFolder,
                             LockFailure* failure = nullptr);

private:
    int fd_ = -1;
    FileLock fallback_;
    QString key_;
};

// The process that holds a flock(2) on the file of `fd`, from /proc/locks; 0 when none is named.
qint64 flockHolderOf(int fd);

} // namespace mv::platform
