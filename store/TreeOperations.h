#pragma once

#include <QString>

#include <vector>

namespace mv::store {

class BookmarkDocument;
class BookmarkItem;
class BookmarkTree;
struct BookmarkRecord;

// The records that repeat an earlier record's address: for each address, in the order its first
// record appears in the RecordList, every later record with it. Records without an address are
// never listed.
std::vector<const BookmarkRecord*> findDuplicates(const BookmarkTree& tree);

// Deletes every item without an address and without children, and every folder left empty by
// that, up to the top level, as one document command. Returns the number of items removed.
int clearEmptyBookmarks(BookmarkDocument& document);

// The next item after `after` (pre-order, wrapping to the top) whose title or address contains
// `text`, ignoring case; none when nothing matches.
BookmarkItem* findNext(const BookmarkTree& tree, const QString& text, const BookmarkItem* after);
// Every item findNext() would stop at, in pre-order, found in one pass.
std::vector<BookmarkItem*> findAll(const BookmarkTree& tree, const QString& text);

} // namespace mv::store
