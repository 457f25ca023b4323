#pragma once

#include <QString>

#include <memory>
#include <vector>

class QMimeData;

namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::exchange {

// The program's own clipboard form: the copied items' records, each with its depth below the
// topmost item copied, so that folders paste with their children into any database.
inline const QString kRecordsMimeType = QStringLiteral("application/x-markvault-records");

// What Copy puts on the clipboard for the items (each with its children): the records in the
// program's own form, the links' addresses as `text/uri-list` and `text/plain` (one a line), and a
// bookmark-HTML fragment as `text/html`, so that browsers' bookmark managers and editors take them.
// Login names and passwords are left out: every program on the desktop can read the clipboard.
std::unique_ptr<QMimeData> copyItems(const std::vector<const store::BookmarkItem*>& items);

// Adds what the clipboard holds below `parent` at `row` (-1: last), as one undo step: the
// program's own records first, else a link from `text/x-moz-url`, `text/html` or `text/uri-list`,
// else the addresses of `text/plain`. The number of items added; 0 when nothing could be used.
int pasteItems(store::BookmarkDocument& document, const QMimeData& data, store::BookmarkItem* parent, int row);

} // namespace mv::exchange
