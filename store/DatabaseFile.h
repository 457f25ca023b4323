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

// The ".mvd" file: a ZIP archive with an enciphered header member and the flattened tree as the
// payload member (enciphered too when the database has a password). Holds the header of the open
// database.
class DatabaseFile {
public:
    DatabaseFile();

    const DatabaseHeader& header() const { return header_; }
    // The property and password dialogs edit the header through this; changes reach the file with
    // the next save.
    DatabaseHeader& header() { return header_; }
    // A new database starts with a zero header.
    void startNew();

    // Writes the whole file anew, atomically: on failure the previous file is left as it was.
    bool save(const QString& path, BookmarkTree& tree);
    // Attaches the file's records to the tree. Every failure (unreadable or damaged file, wrong or
    // cancelled password, bad tree shape) gives false and a zero header.
    bool load(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword);

    // For tests of failing storage.
    void setWriteFunction(platform::WriteFunction write) { write_ = std::move(write); }

private:
    bool loadInto(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword);

    DatabaseHeader header_;
    platform::WriteFunction write_;
};

} // namespace mv::store
