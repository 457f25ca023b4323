#pragma once

#include "store/DatabaseFile.h"

#include <QString>

#include <functional>

namespace mv::store {

struct BookmarkRecord;

// Every record whose title or address contains `text`, any case (the items findAll() finds in the
// loaded tree), read from the database file at `path` as it is inflated: no tree is built, and
// only a small piece of the records is in memory at a time. `found` gets them in pre-order. The
// result is the one a load of the same file gives with the same answers to the password prompt;
// after a failure, the records `found` got are to be dropped.
FileResult findInDatabaseFile(const QString& path, const QString& text, const PasswordPrompt& askPassword,
                              const std::function<void(const BookmarkRecord&)>& found);

} // namespace mv::store
