#pragma once

#include "store/BookmarkTree.h"
#include "store/DatabaseFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mv::test {

// Builds a tree from "title" entries whose leading spaces (two per level) give the depth:
// {"A", "  B", "  C", "D"} is A with children B and C, then D. Each link's address is
// "https://example.test/<title>".
void buildTree(store::BookmarkTree& tree, const std::vector<std::string>& outline);

// The tree's shape as text: "A(B,C),D".
std::string shape(const store::BookmarkTree& tree);

// Records with the given levels and titles, as a file's payload would hold them.
std::vector<store::BookmarkRecord> recordsWithLevels(const std::vector<std::pair<int, std::string>>& levels);

QString addressFor(const std::string& title);

// Password prompts: one that always gives `password`, one the user cancels.
inline store::PasswordPrompt answer(const QString& password) {
    return [password] { return std::optional<QString>(password); };
}
inline const store::PasswordPrompt kCancel = [] { return std::optional<QString>(); };

// Gives the file's next save `password` (none when empty).
void setPassword(store::DatabaseFile& file, const QString& password);

// A plain header member (no cipher layer) that the loader takes as read.
std::vector<std::uint8_t> plainHeader(std::uint32_t itemCount, std::uint32_t passwordSet = 0);

// A whole unprotected database file holding `records` as they stand, whose header counts `counted`.
QByteArray plainDatabase(const std::vector<store::BookmarkRecord>& records, std::uint32_t counted);

// Rewrites the database at `path` with only the first `kept` records of its payload, as a damaged
// copy would hold them; its header still counts them all. False when the file is no database.
bool cutDatabasePayload(const QString& path, std::size_t kept);

} // namespace mv::test
