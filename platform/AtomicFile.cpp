#include "platform/AtomicFile.h"

#include "platform/SystemError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace mv::platform {
namespace {

// mkostemp fills in the six X; the marker tells our temporaries from anybody else's files, and the
// process id after it tells whether the save that made one is still running.
constexpr char kTemporaryMarker[] = ".mvtmp-";
constexpr std::size_t kMarkerLength = sizeof kTemporaryMarker - 1;
constexpr std::size_t kRandomLength = 6;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a temporary's name says of it: ".<name>.mvtmp-<pid>-XXXXXX", as TemporaryFile makes them,
// or ".<name>.mvtmp-XXXXXX" from earlier versions, which name no process.
struct TemporaryName {
    bool ours = false;
    pid_t owner = 0;
};

TemporaryName parseTemporaryName(std::string_view name) {
    if (name.size() < 2 + kMarkerLength + kRandomLength || name.front() != '.') {
        return {};
    }
    const std::string_view random = name.substr(name.size() - kRandomLength);
    if (!std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c); })) {
        return {};
    }
    std::string_view rest = name.substr(0, name.size() - kRandomLength);
    if (rest.ends_with(kTemporaryMarker)) {
        return {true, 0};
    }
    if (!rest.ends_with('-')) {
        return {};
    }
    rest.remove_suffix(1);
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 10 && isDigit(rest[rest.size() - 1 - digits])) {
        ++digits;
    }
    if (digits == 0 || !rest.substr(0, rest.size() - digits).ends_with(kTemporaryMarker)) {
        return {};
    }
    pid_t owner = 0;
    for (const char c : rest.substr(rest.size() - digits)) {
        owner = owner * 10 + (c - '0');
    }
    return {true, owner};
}

bool isRunning(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

constexpr int kMaxLinkHops = 40;

class TemporaryFile {
public:
    explicit TemporaryFile(const QByteArray& targetPath) {
        const QFileInfo info(QFile::decodeName(targetPath));
        name_ = QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + kTemporaryMarker +
                QByteArray::number(static_cast<qint64>(::getpid())) + "-XXXXXX";
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        closeFile();
        if (created_ && !renamed_) {
            ::unlink(name_.constData());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool closeFile() {
        if (fd_ < 0) {
            return true;
        }
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }
    bool renameTo(const QByteArray& target, const RenameFunction& rename) {
        renamed_ = (rename ? rename(name_.constData(), target.constData())
                           : ::rename(name_.constData(), target.constData())) == 0;
        return renamed_;
    }

private:
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes, const WriteFunction& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t written = write ? write(fd, bytes.data() + done, bytes.size() - done)
                                      : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that moves nothing without saying why is a full device.
            if (errno == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The permissions the new file gets: the old file's, or what the options ask for a new one.
mode_t permissionsFor(const struct stat* existing, NewFilePermissions wanted) {
    if (existing != nullptr) {
        return existing->st_mode & 07777;
    }
    return wanted == NewFilePermissions::OwnerOnly ? S_IRUSR | S_IWUSR : static_cast<mode_t>(permissionsUnderUmask());
}

int syncFile(int fd, const SyncFunction& sync) {
    return sync ? sync(fd) : ::fsync(fd);
}

void syncFolder(const QByteArray& target, const SyncFunction& sync) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        syncFile(fd, sync);
        ::close(fd);
    }
}

FileFacts factsOfWritten(int fd, std::span<const std::uint8_t> bytes, bool withDigest) {
    FileFacts facts = fileFactsOfDescriptor(fd);
    if (withDigest) {
        facts.digest = contentDigest(bytes);
    }
    return facts;
}

int failure() {
    return errno != 0 ? errno : EIO;
}

// A file with other names keeps them: its own inode is rewritten. Not atomic, which is why only
// the user's explicit wish leads here.
WriteOutcome writeInPlace(const QByteArray& target, std::span<const std::uint8_t> bytes, const WriteOptions& options) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {failure()};
    }
    WriteOutcome outcome;
    if (!writeAll(fd, bytes, options.write) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        syncFile(fd, options.sync) != 0) {
        outcome.error = failure();
    } else {
        outcome.written = factsOfWritten(fd, bytes, options.withDigest);
    }
    if (::close(fd) != 0 && outcome.error == 0) {
        outcome.error = failure();
    }
    return outcome;
}

} // namespace

QString WriteOutcome::reason() const {
    if (hardLinked) {
        return QStringLiteral("the file has other names (hard links)");
    }
    if (error == 0) {
        return {};
    }
    return systemErrorText(error);
}

unsigned permissionsUnderUmask() {
    // umask(2) can only be read by changing it, which races with other threads creating files; the
    // kernel shows it in /proc since Linux 4.7.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    return 0666u & ~mask;
                }
            }
        }
    }
    return 0644u;
}

QString resolveSaveTarget(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (length <= 0 || length >= target.size()) {
            break;
        }
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        current = QDir::cleanPath(
            QDir::isAbsolutePath(next) ? next : QFileInfo(current).absolutePath() + QLatin1Char('/') + next);
    }
    const QFileInfo final(current);
    const QString folder = QFileInfo(final.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? final.absoluteFilePath() : QDir(folder).filePath(final.fileName());
}

int removeStaleTemporaries(const QString& folder, std::chrono::seconds age) {
    const QByteArray folderName = QFile::encodeName(folder);
    DIR* dir = ::opendir(folderName.constData());
    if (dir == nullptr) {
        return 0;
    }
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
    int removed = 0;
    // readdir shares nothing across threads but the stream, which is this call's own.
    while (const dirent* entry = ::readdir(dir)) { // NOLINT(concurrency-mt-unsafe)
        const TemporaryName temporary = parseTemporaryName(entry->d_name);
        if (!temporary.ours) {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        // A save still running keeps its file; one whose process has ended left it behind. The age
        // rule stays for names without a process and for a process id used again since.
        const bool abandoned = temporary.owner != 0 && !isRunning(temporary.owner);
        if (!abandoned && info.st_mtim.tv_sec >= before) {
            continue;
        }
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

WriteOutcome writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes,
                                 const WriteOptions& options) {
    const QString resolved = resolveSaveTarget(path);
    const QByteArray target = QFile::encodeName(resolved);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISREG(existing.st_mode) && existing.st_nlink > 1) {
        if (!options.inPlaceWhenHardLinked) {
            WriteOutcome refused;
            refused.hardLinked = true;
            return refused;
        }
        return writeInPlace(target, bytes, options);
    }
    TemporaryFile temporary(target);
    if (!temporary.isOpen()) {
        return {failure()};
    }
    if (exists && existing.st_gid != ::getegid()) {
        // A shared database keeps its group, so that the group can still write it; only root could
        // keep its owner too. Without the right to that group, the file gets ours.
        [[maybe_unused]] const int kept = ::fchown(temporary.fd(), static_cast<uid_t>(-1), existing.st_gid);
    }
    WriteOutcome outcome;
    if (::fchmod(temporary.fd(), permissionsFor(exists ? &existing : nullptr, options.permissions)) != 0 ||
        !writeAll(temporary.fd(), bytes, options.write) || syncFile(temporary.fd(), options.sync) != 0) {
        return {failure()};
    }
    // The inode keeps its identity through the rename, so these facts are the target's afterwards.
    outcome.written = factsOfWritten(temporary.fd(), bytes, options.withDigest);
    if (!temporary.closeFile() || !temporary.renameTo(target, options.rename)) {
        return {failure()};
    }
    syncFolder(target, options.sync);
    removeStaleTemporaries(QFileInfo(resolved).absolutePath());
    return outcome;
}

} // namespace mv::platform
