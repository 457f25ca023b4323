#pragma once

#include "options/NetworkSettings.h"
#include "store/BookmarkTree.h"
#include "store/DatabaseFile.h"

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
};

// An open database: its tree and header, loaded from a file or new.
struct OpenDatabase {
    QString path;
    store::BookmarkTree tree;
    store::DatabaseFile file;
};

struct Profile {
    int hotCapacity = store::kDefaultHotCapacity;
    options::NetworkSettings network;
};

// Applies what the user's profile says about texts and browsers and returns the rest of what
// shapes the output; never writes the profile.
Profile applyProfile();

// Loads `path` into `db`; prints the failure and returns false when it cannot. A missing file is
// an empty new database when `createWhenMissing`.
bool openDatabase(const QString& path, OpenDatabase& db, const Profile& profile, PasswordSource& passwords,
                  bool createWhenMissing = false);
bool saveDatabase(OpenDatabase& db);

void printOut(const QString& text);
void printError(const QString& text);

} // namespace mv::cli
