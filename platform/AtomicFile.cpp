#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv::platform {
namespace {

class TemporaryFile {
public:
    explicit TemporaryFile(const QByteArray& targetPath) {
        const QFileInfo info(QFile::decodeName(targetPath));
        name_ = QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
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
    bool renameTo(const QByteArray& target) {
        renamed_ = ::rename(name_.constData(), target.constData()) == 0;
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

// The permissions the new file gets: the old file's, or owner read and write only.
mode_t permissionsFor(const QByteArray& target) {
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    return S_IRUSR | S_IWUSR;
}

void syncFolder(const QByteArray& target) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString WriteOutcome::reason() const {
    if (error == 0) {
        return {};
    }
    // Not strerror(): its buffer is shared by every thread. GNU strerror_r returns the text itself,
    // either a constant or written into the buffer.
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

WriteOutcome writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, const WriteFunction& write) {
    const QByteArray target = QFile::encodeName(path);
    TemporaryFile temporary(target);
    if (!temporary.isOpen()) {
        return {errno != 0 ? errno : EIO};
    }
    if (::fchmod(temporary.fd(), permissionsFor(target)) != 0 || !writeAll(temporary.fd(), bytes, write) ||
        ::fsync(temporary.fd()) != 0 || !temporary.closeFile() || !temporary.renameTo(target)) {
        const int error = errno != 0 ? errno : EIO;
        return {error};
    }
    syncFolder(target);
    return {};
}

} // namespace mv::platform
