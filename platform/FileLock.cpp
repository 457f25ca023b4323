/*
 * Implements the per-key process lock. acquire makes an owner-only folder, opens a lock file named
 * by a hash of the key and takes flock on it, retrying with growing pauses until the deadline. The
 * winner writes its pid into the file, and a loser reads that pid to fill LockFailure. A FileLock
 * owns the descriptor: closing it in release drops the lock, and a move hands the descriptor over
 * and leaves the source unheld.
 */
#include "platform/FileLock.h"

#include "platform/SystemError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mv::platform {
namespace {

using namespace std::chrono_literals;

// Private means a directory owned by the effective user with no group or other permission bits;
// stat follows a symbolic link, so the link's target is what is judged.
bool isPrivateFolder(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Parent folders get default permissions; only the last one is made owner-only, and one that
// already exists passes only if isPrivateFolder accepts it.
bool makePrivateFolder(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    return isPrivateFolder(path);
}

// Reads at most 31 bytes from the start and parses the first line as a pid; empty, unparsable or
// non-positive text gives 0.
qint64 holderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) {
        return 0;
    }
    bool ok = false;
    const qint64 pid = QByteArray(text, static_cast<qsizetype>(got)).split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

void announceHolder(int fd) {
    const QByteArray text = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // Truncating first keeps a shorter pid from leaving digits of an earlier, longer one behind.
    if (::ftruncate(fd, 0) == 0) {
        // Only a name for whoever waits; the lock holds without it.
        [[maybe_unused]] const ssize_t written =
            ::pwrite(fd, text.constData(), static_cast<std::size_t>(text.size()), 0);
    }
}

} // namespace

QString defaultLockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        return runtime + QStringLiteral("/markvault-locks");
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Markvault/locks");
}

QString LockFailure::reason() const {
    if (systemError != 0) {
        return systemErrorText(systemError);
    }
    return holderPid > 0 ? QStringLiteral("held by process %1").arg(holderPid)
                         : QStringLiteral("held by another process");
}

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), key_(std::move(other.key_)) {
    other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        key_ = std::move(other.key_);
        other.fd_ = -1;
    }
    return *this;
}

void FileLock::release() {
    if (fd_ >= 0) {
        // The file stays: removing it could let two processes lock two different files of one name.
        ::close(fd_);
        fd_ = -1;
    }
}

QString FileLock::lockFilePath(const QString& folder, const QString& key) {
    // The first 32 hex digits of the SHA-256 of the key's UTF-8 bytes, so any path maps to a
    // fixed-length name that contains no folder separators.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return folder + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".lock");
}

FileLock FileLock::acquire(const QString& folder, const QString& key, std::chrono::milliseconds wait,
                           LockFailure* failure) {
    LockFailure ignored;
    LockFailure& why = failure != nullptr ? *failure : ignored;
    why = {};
    if (!makePrivateFolder(folder)) {
        // When a failure leaves errno at 0, EACCES is reported, so that systemError never reads 0,
        // which would mean another holder.
        why.systemError = errno != 0 ? errno : EACCES;
        return {};
    }
    const QByteArray path = QFile::encodeName(lockFilePath(folder, key));
    // O_NOFOLLOW refuses a symbolic link planted as the lock file; O_CLOEXEC keeps the descriptor,
    // and with it the lock, out of child processes.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        why.systemError = errno;
        return {};
    }
    FileLock lock;
    lock.fd_ = fd;
    lock.key_ = key;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = 10ms;
    // Each acquire opens its own file description, and flock conflicts between descriptions, which
    // is why two locks of one key exclude each other even within one process.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // Any error other than EWOULDBLOCK fails at once with its errno; EWOULDBLOCK past the
        // deadline fails with systemError 0 and the holder's pid when it wrote one.
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            why.systemError = errno == EWOULDBLOCK ? 0 : errno;
            why.holderPid = holderOf(fd);
            return {};
        }
        // Pauses double from 10 ms up to 100 ms (10, 20, 40, 80, 100, 100...) and never run more
        // than 1 ms past the deadline, so a wait of 0 tries exactly once.
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
            pause,
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()) + 1ms));
        pause = std::min<std::chrono::milliseconds>(pause * 2, 100ms);
    }
    announceHolder(fd);
    return lock;
}

} // namespace mv::platform
