#pragma once

#include "store/BookmarkDocument.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mv::cli {

// Where passwords come from: the terminal without echo, or lines of standard input.
class PasswordSource {
public:
    explicit PasswordSource(bool fromStdin) : fromStdin_(fromStdin) {}
    std::optional<QString> read(const QString& prompt);

private:
    bool fromStdin_;
};

// The options every command understands.
struct CommonOptions {
    bool json = false;
    bool passwordStdin = false;
    bool skipConnectivityTest = false;
    // A database with other names (hard links) is written in place, so that every name sees it.
    bool inPlace = false;
};

// Opens `path` as the document; prints the failure and returns false when it cannot. A missing
// file is an empty new database named `path` when `createWhenMissing`. The password given at
// the prompt, if any, lands in `password`.
bool openDatabase(const QString& path, store::BookmarkDocument& document, PasswordSource& passwords,
                  bool createWhenMissing = false, QString* password = nullptr);
// Takes the lock of the database at `path` for the document's life; prints who holds it and returns
// false when it cannot be had.
bool lockDatabase(store::BookmarkDocument& document, const QString& path);
// Saves the document to `path`; prints the failure and returns false when it cannot.
bool saveDatabase(store::BookmarkDocument& document, const QString& path, bool inPlace = false);

void printOut(const QString& text);
void printError(const QString& text);

} // namespace mv::cli
