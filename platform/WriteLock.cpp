/*
 * Takes an exclusive, non-blocking flock on a path's file, or on its folder while the file is
 * missing, and retries with growing pauses until a deadline. Each round reopens the target, so a
 * file that was renamed over or created meanwhile is the one locked next. When flock cannot be
 * used, the per-user FileLock in the fallback folder takes over. On timeout the holder's process
 * id is read from /proc/locks for the caller.
 */
#include "platform/WriteLock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace mv::platform {
namespace {

using namespace std::chrono_literals;

// What the lock stands on: the file when it exists, else its folder.
struct LockTarget {
    int fd = -1;
    bool isFolder = false;
    int error = 0; // why neither could be opened
};

// A path that opens but is not a regular file yields EINVAL and no descriptor, which acquire
// treats as unsupported and sends to the fallback.
LockTarget openTarget(const QByteArray& path) {
    // O_NONBLOCK: a FIFO planted at the path must not hang the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            return {fd, false, 0};
        }
        ::close(fd);
        return {-1, false, EINVAL};
    }
    if (errno != ENOENT) {
        return {-1, false, errno};
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folderFd >= 0 ? LockTarget{folderFd, true, 0} : LockTarget{-1, true, errno};
}

// Whether the locked descriptor still stands for the path: the same inode, or, for a folder,
// still no file of that name.
bool stillStandsFor(const LockTarget& target, const QByteArray& path) {
    struct stat now {};
    const bool exists = ::stat(path.constData(), &now) == 0;
    if (target.isFolder) {
        // A folder lock stands only while the file is still missing; once the file appears,
        // acquire locks the file itself.
        return !exists && errno == ENOENT;
    }
    struct stat locked {};
    return exists && ::fstat(target.fd, &locked) == 0 && locked.st_dev == now.st_dev && locked.st_ino == now.st_ino;
}

enum class Attempt { Locked, Busy, Unsupported };

Attempt tryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        return errno == EWOULDBLOCK ? Attempt::Busy : Attempt::Unsupported;
    }
    return Attempt::Locked;
}

void pauseBefore(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds& pause) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Sleeps the current pause, but never more than a millisecond past the deadline: with 5 ms
    // left and a 40 ms pause it sleeps 6 ms, and once the deadline has passed it sleeps 0.
    std::this_thread::sleep_for(std::clamp(left + 1ms, 0ms, pause));
    // Pauses double from 10 ms, giving 10, 20, 40, 80, then 100 ms for each later round.
    pause = std::min<std::chrono::milliseconds>(pause * 2, 100ms);
}

} // namespace

qint64 flockHolderOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return 0;
    }
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters' lines carry "->" and are skipped.
    const QByteArray identity = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':' +
                                QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') + ':' +
                                QByteArray::number(static_cast<qulonglong>(info.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Only FLOCK entries count, and the first whose device:inode field matches is taken; field
        // 4 is the holder's pid.
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(5) == identity) {
            return fields.at(4).toLongLong();
        }
    }
    return 0;
}

WriteLock::~WriteLock() {
    release();
}

WriteLock::WriteLock(WriteLock&& other) noexcept
    : fd_(other.fd_), fallback_(std::move(other.fallback_)), key_(std::move(other.key_)) {
    other.fd_ = -1;
}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        fallback_ = std::move(other.fallback_);
        key_ = std::move(other.key_);
        other.fd_ = -1;
    }
    return *this;
}

void WriteLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    fallback_.release();
}

WriteLock WriteLock::acquire(const QString& path, std::chrono::milliseconds wait, const QString& fallbackFolder,
                             LockFailure* failure) {
    LockFailure ignored;
    LockFailure& why = failure != nullptr ? *failure : ignored;
    why = {};
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = 10ms;
    WriteLock lock;
    lock.key_ = path;
    for (;;) {
        LockTarget target = openTarget(name);
        // A target that could not be opened counts as a refused lock, so a permission error also
        // ends in the fallback.
        const Attempt attempt = target.fd >= 0 ? tryLock(target.fd) : Attempt::Unsupported;
        if (attempt == Attempt::Unsupported) {
            if (target.fd >= 0) {
                ::close(target.fd);
            }
            lock.fallback_ = FileLock::acquire(fallbackFolder, path, wait, &why);
            // The fallback gets the whole wait again, and its failure details go straight into the
            // caller's record.
            return lock.fallback_.isHeld() ? std::move(lock) : WriteLock{};
        }
        if (attempt == Attempt::Locked) {
            if (stillStandsFor(target, name)) {
                lock.fd_ = target.fd;
                return lock;
            }
            ::close(target.fd); // replaced or created meanwhile: lock what is there now
            // A changed target is retried at once, with no pause and no deadline check.
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // The holder is looked up while the descriptor is still open, because flockHolderOf
            // uses it to fstat the file.
            why.holderPid = flockHolderOf(target.fd);
            ::close(target.fd);
            return {};
        }
        ::close(target.fd);
        pauseBefore(deadline, pause);
    }
}

} // namespace mv::platform
