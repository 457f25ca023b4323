#include "platform/SafeRead.h"

#include "platform/SystemError.h"

#include <QCryptographicHash>

#include <QFile>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv::platform {
namespace {

constexpr qint64 kChunk = qint64{1} << 20;

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("a folder");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("a FIFO");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("a socket");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("a device");
    }
    return S_ISREG(mode) ? QString() : QStringLiteral("not a regular file");
}

FileFacts factsOf(const struct stat& info) {
    FileFacts facts;
    facts.exists = true;
    facts.device = info.st_dev;
    facts.inode = info.st_ino;
    facts.size = info.st_size;
    facts.modifiedNs = qint64{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    facts.links = info.st_nlink;
    return facts;
}

ReadOutcome failed(ReadError error, int systemError = 0, QString kind = {}) {
    ReadOutcome outcome;
    outcome.error = error;
    outcome.systemError = systemError;
    outcome.kind = std::move(kind);
    return outcome;
}

// Why an open failed, in the terms a user understands: a socket cannot be opened at all, and a
// dangling symbolic link reads as a missing file.
ReadOutcome openFailure(const QByteArray& path, int error) {
    struct stat info {};
    if (error == ENOENT) {
        const bool dangling = ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
        return failed(ReadError::NotFound, error, dangling ? QStringLiteral("a symbolic link to nothing") : QString());
    }
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return failed(ReadError::NotRegularFile, error, kindOf(info.st_mode));
    }
    return failed(ReadError::CannotRead, error);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

// SHA-256 by libcrypto, which uses the processor's SHA instructions: a tenth of the time Qt's own
// takes on a database of some megabytes, and every save and load digests the whole file.
QByteArray contentDigest(std::span<const std::uint8_t> bytes) {
    QByteArray digest(SHA256_DIGEST_LENGTH, '\0');
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_sha256(),
                   nullptr) == 1 &&
        length == SHA256_DIGEST_LENGTH) {
        return digest;
    }
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha256);
}

QByteArray contentDigest(const QByteArray& bytes) {
    return contentDigest(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                       static_cast<std::size_t>(bytes.size())));
}

QString ReadOutcome::reason() const {
    switch (error) {
    case ReadError::None:
        return {};
    case ReadError::NotFound:
        return kind.isEmpty() ? QStringLiteral("no such file") : QStringLiteral("it is %1").arg(kind);
    case ReadError::NotRegularFile:
        return QStringLiteral("it is %1, not a file").arg(kind);
    case ReadError::TooLarge:
        return QStringLiteral("the file is too large");
    case ReadError::CannotRead:
        return systemError == 0 ? QStringLiteral("cannot read it") : systemErrorText(systemError);
    }
    return {};
}

ReadOutcome readRegularFile(const QString& path, qint64 limit, QByteArray& content, bool withDigest) {
    content.clear();
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return openFailure(name, errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return failed(ReadError::CannotRead, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return failed(ReadError::NotRegularFile, 0, kindOf(info.st_mode));
    }
    // A file already larger than the limit is refused before a byte of it is read.
    if (info.st_size > limit) {
        return failed(ReadError::TooLarge);
    }
    ReadOutcome outcome;
    outcome.facts = factsOf(info);
    // The reported size is only a hint for the first allocation, never a bound: the file may grow.
    content.reserve(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(info.st_size, 0), limit) + 1));
    while (content.size() <= limit) {
        const qint64 want = std::min<qint64>(kChunk, limit + 1 - content.size());
        const qsizetype before = content.size();
        content.resize(before + static_cast<qsizetype>(want));
        const ssize_t got = ::read(file.get(), content.data() + before, static_cast<std::size_t>(want));
        if (got < 0 && errno == EINTR) {
            content.resize(before);
            continue;
        }
        if (got < 0) {
            const int error = errno;
            content.clear();
            return failed(ReadError::CannotRead, error);
        }
        content.resize(before + static_cast<qsizetype>(got));
        if (got == 0) {
            break;
        }
    }
    if (content.size() > limit) {
        content.clear();
        return failed(ReadError::TooLarge);
    }
    if (withDigest) {
        outcome.facts.digest = contentDigest(content);
    }
    return outcome;
}

FileFacts fileFactsOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return factsOf(info);
}

FileFacts fileFactsOfDescriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {};
    }
    return factsOf(info);
}

QString nonRegularKind(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return kindOf(info.st_mode);
}

} // namespace mv::platform
