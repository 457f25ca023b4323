#pragma once

#include "platform/AtomicFile.h"
#include "store/DatabaseHeader.h"

#include <QString>

#include <functional>
#include <optional>

namespace mv::store {

class BookmarkTree;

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
};

// How an open or a save ended; `reason` carries the system's words where it gave some.
struct FileResult {
    FileError error = FileError::None;
    QString reason{};

    bool ok() const { return error == FileError::None; }
    explicit operator bool() const { return ok(); }
};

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

    // Writes the whole file anew, atomically: on failure the previous file is left as it was.
    FileResult save(const QString& path, BookmarkTree& tree);
    // Attaches the file's records to the tree. Every failure (unreadable or damaged file, wrong or
    // cancelled password, bad tree shape) leaves a zero header.
    FileResult load(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword);

    // For tests of failing storage.
    void setWriteFunction(platform::WriteFunction write) { write_ = std::move(write); }

private:
    FileResult loadInto(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword);

    DatabaseHeader header_;
    platform::WriteFunction write_;
};

} // namespace mv::store
