#include "store/StreamingSearch.h"

#include "store/BookmarkRecord.h"
#include "store/TreeOperations.h"

namespace mv::store {

FileResult findInDatabaseFile(const QString& path, const QString& text, const PasswordPrompt& askPassword,
                              const std::function<void(const BookmarkRecord&)>& found) {
    // An empty text matches nothing, but the file is read all the same: it fails as a load would.
    const RecordTextMatch matches(text);
    return DatabaseFile::readRecords(path, askPassword, [&](std::span<const BookmarkRecord> records) {
        if (text.isEmpty()) {
            return;
        }
        for (const BookmarkRecord& record : records) {
            if (matches(record)) {
                found(record);
            }
        }
    });
}

} // namespace mv::store
