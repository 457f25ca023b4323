#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace mv::platform {

// What identifies one version of a file on disk. Two reads of the same version agree on the
// device, inode, size and modification time; the digest of the content settles the cases where
// they differ but the bytes do not (a sync client that rewrote the same bytes, a touch).
struct FileFacts {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    std::uint64_t links = 0; // hard links: more than one name shares the content
    QByteArray digest{};     // of the content; empty when it was not read

    bool sameVersionAs(const FileFacts& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs;
    }
};

// The digest FileFacts carries.
QByteArray contentDigest(std::span<const std::uint8_t> bytes);
QByteArray contentDigest(const QByteArray& bytes);

enum class ReadError {
    None,
    NotFound,       // no such file, or a symbolic link that leads nowhere
    NotRegularFile, // a folder, device, FIFO or socket
    TooLarge,
    CannotRead,
};

struct ReadOutcome {
    ReadError error = ReadError::None;
    int systemError = 0; // errno of the step that failed
    QString kind{};      // what the path is when it is not a regular file ("a FIFO", ...)
    FileFacts facts{};   // of the file read, with the digest of `content` when asked for

    bool ok() const { return error == ReadError::None; }
    explicit operator bool() const { return ok(); }
    // A short English explanation for messages and logs ("it is a FIFO, not a file").
    QString reason() const;
};

// Reads a whole file the program did not write and cannot trust: only a regular file is read
// (symbolic links are followed); the open never waits (a FIFO is opened without blocking and then
// refused); at most `limit` + 1 bytes are read whatever size the file reports, so a file that
// grows while it is read, or claims a wrong size, cannot make it allocate more.
ReadOutcome readRegularFile(const QString& path, qint64 limit, QByteArray& content, bool withDigest = false);

// readRegularFile's checks for a file read piece by piece, so that a large file (an HTML export)
// never has to be in memory whole: the same refusals at open, and the limit kept over all reads.
class RegularFileStream {
public:
    RegularFileStream(const QString& path, qint64 limit);
    ~RegularFileStream();
    RegularFileStream(const RegularFileStream&) = delete;
    RegularFileStream& operator=(const RegularFileStream&) = delete;

    // How the open, and then the reads so far, went; facts of the file opened.
    const ReadOutcome& outcome() const { return outcome_; }
    // Appends up to `most` next bytes to `into`: false at the end of the file or on a failure
    // (then outcome() says which), with nothing appended.
    bool readMore(QByteArray& into, qint64 most);

private:
    int fd_ = -1;
    qint64 limit_ = 0;
    qint64 read_ = 0;
    ReadOutcome outcome_;
};

// The facts of the file at `path` (following symbolic links) without reading it; `exists` false
// when there is nothing there.
FileFacts fileFactsOf(const QString& path);
// The same for an open file.
FileFacts fileFactsOfDescriptor(int fd);

// What is at `path` when it is not a regular file ("a folder", "a FIFO", "a device", "a socket"),
// or empty when it is one or does not exist. Never opens the path.
QString nonRegularKind(const QString& path);

} // namespace mv::platform
