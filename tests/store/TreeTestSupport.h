#pragma once

#include "store/BookmarkTree.h"

#include <QString>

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

// Rewrites the database at `path` with only the first `kept` records of its payload, as a damaged
// copy would hold them; its header still counts them all. False when the file is no database.
bool cutDatabasePayload(const QString& path, std::size_t kept);

} // namespace mv::test
