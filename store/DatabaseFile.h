#pragma once

#include "platform/AtomicFile.h"
#include "store/DatabaseHeader.h"
#include "store/ZipArchive.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace mv::store {

class BookmarkTree;
struct BookmarkRecord;

// Asks the user for the database password; none when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>()>;

enum class FileError {
    None,
    NotFound,
    CannotRead,
    NotDatabase,
    Damaged,
    WrongPassword,
    Cancelled,
    CannotWrite,
    Locked,        // another process is changing the database (the reason names it)
    ChangedOnDisk, // the file changed since it was read; it is not written over without being asked
    PartlyLoaded,  // the file was read only in part; it is not written over without being asked
    HardLinked,    // the file has other names; it is written in place only when asked
};

// How an open or a save ended; `reason` carries the system's words where it gave some.
struct FileResult {
    FileError error = FileError::None;
    QString reason{};
    // A load that succeeded with records missing or a damaged member; `reason` says what.
    bool partial = false;
    // A save that set or changed the password removed this many earlier versions from the
    // backups: they were readable without it.
    int backupsRemoved = 0;

    bool ok() const { return error == FileError::None; }
    explicit operator bool() const { return ok(); }
};

// The payload is deflated at zlib's fastest level: records are mostly zero padding, which every
// level compresses alike, so the faster level costs little size and saves most of the time.
inline constexpr int kPayloadDeflateLevel = 1;

// Anything bigger cannot be a database this program wrote; readers stop there.
inline constexpr qint64 kMaxDatabaseFileBytes = static_cast<qint64>(kMaxMemberBytes) + (qint64{1} << 20);

// A sentence for the command-line tool and the logs: "<path>: <what went wrong>".
QString describeFileResult(const FileResult& result, const QString& path);

// The ".mvd" file: a ZIP archive with an enciphered header member and the flattened tree as the
// payload member (enciphered too when the database has a password). Holds the header of the open
// database.
class DatabaseFile {
public:
    DatabaseFile();

    const DatabaseHeader& header() const { return header_; }
    // The document's header changes (author, description, password) reach the file with the
    // next save.
    void setHeader(const DatabaseHeader& header) { header_ = header; }
    // A new database starts with a zero header.
    void startNew();

    // Writes the whole file anew, atomically: on failure the previous file is left as it was. A
    // symbolic link is saved through; a file with other names (hard links) is refused unless
    // in-place writes are allowed. A tree the loader would refuse is not written.
    FileResult save(const QString& path, BookmarkTree& tree);
    // Replaces what the tree holds by the file's records. A failure before the records were read
    // whole (missing, unreadable or damaged file, wrong or cancelled password) leaves the tree, the
    // header and the file facts as they were; a tree shape found bad while attaching leaves an
    // empty tree and a zero header.
    FileResult load(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword);
    // The last load failed after it had begun replacing the tree: the tree is empty now.
    bool treeLost() const { return treeLost_; }
    // Attaches the file's records below what the tree holds (an import); the same failures leave
    // the tree as it was.
    FileResult attach(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword);

    // Takes the records of the database at `path` in pieces, in file order (the tree's pre-order),
    // as they are inflated: no tree is built and the records never lie in memory whole. The
    // result is the one load() gives for the same file and answers; on a failure the pieces
    // handed over so far are to be dropped. The pieces' memory is reused and wiped afterwards.
    using RecordVisitor = std::function<void(std::span<const BookmarkRecord>)>;
    static FileResult readRecords(const QString& path, const PasswordPrompt& askPassword, const RecordVisitor& visit);

    // The header of the database at `path` (item count, protection, author) without its records
    // and without a password; none when it is no readable database.
    static std::optional<DatabaseHeader> readHeaderOf(const QString& path);

    // The file as the last load read it or the last save wrote it, with the digest of its bytes.
    const platform::FileFacts& fileFacts() const { return facts_; }
    void allowInPlaceWrites(bool allowed) { write_.inPlaceWhenHardLinked = allowed; }

    // For tests of failing storage.
    void setWriteFunction(platform::WriteFunction write) { write_.write = std::move(write); }
    // For tests of the order in which a save reaches the disk.
    void setSyncFunctions(platform::SyncFunction sync, platform::RenameFunction rename) {
        write_.sync = std::move(sync);
        write_.rename = std::move(rename);
    }

private:
    enum class Attach { Replacing, Below };
    // `touched` tells whether the tree was changed (a failure after it had begun).
    FileResult loadInto(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword, Attach attach,
                        bool& touched);

    DatabaseHeader header_;
    platform::WriteOptions write_;
    platform::FileFacts facts_;
    bool treeLost_ = false;
};

} // namespace mv::store
