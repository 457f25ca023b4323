#include "platform/SafeRead.h"

#include "platform/SystemError.h"

#include <QCryptographicHash>

#include <QFile>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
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

RegularFileStream::RegularFileStream(const QString& path, qint64 limit) : limit_(limit) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        outcome_ = openFailure(name, errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        outcome_ = failed(ReadError::CannotRead, errno);
    } else if (!S_ISREG(info.st_mode)) {
        outcome_ = failed(ReadError::NotRegularFile, 0, kindOf(info.st_mode));
    } else if (info.st_size > limit) {
        // A file already larger than the limit is refused before a byte of it is read.
        outcome_ = failed(ReadError::TooLarge);
    } else {
        outcome_.facts = factsOf(info);
        fd_ = fd;
        return;
    }
    ::close(fd);
}

RegularFileStream::~RegularFileStream() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RegularFileStream::readMore(QByteArray& into, qint64 most) {
    if (fd_ < 0 || !outcome_.ok()) {
        return false;
    }
    // One byte past the limit is asked for, so that a file grown past it is told from one that ends there.
    const qint64 want = std::min(most, limit_ + 1 - read_);
    const qsizetype before = into.size();
    into.resize(before + static_cast<qsizetype>(want));
    ssize_t got = -1;
    do {
        got = ::read(fd_, into.data() + before, static_cast<std::size_t>(want));
    } while (got < 0 && errno == EINTR);
    into.resize(before + std::max<qsizetype>(0, static_cast<qsizetype>(got)));
    if (got < 0) {
        outcome_ = failed(ReadError::CannotRead, errno);
        return false;
    }
    read_ += got;
    if (read_ > limit_) {
        into.resize(before);
        outcome_ = failed(ReadError::TooLarge);
        return false;
    }
    return got > 0;
}

ReadOutcome readRegularFile(const QString& path, qint64 limit, QByteArray& content, bool withDigest) {
    content.clear();
    RegularFileStream file(path, limit);
    if (!file.outcome()) {
        return file.outcome();
    }
    // The reported size is only a hint for the first allocation, never a bound: the file may grow.
    content.reserve(
        static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(file.outcome().facts.size, 0), limit) + 1));
    while (file.readMore(content, kChunk)) {
    }
    ReadOutcome outcome = file.outcome();
    if (!outcome) {
        content.clear();
        return outcome;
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
