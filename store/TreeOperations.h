#pragma once

#include <QString>

#include <string>
#include <string_view>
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
// How many items clearEmptyBookmarks() would remove now.
int countEmptyBookmarks(const BookmarkDocument& document);

// Title or address containing a text, any case, read in place from a record's slots (an address
// only where the record has one). Most searches and most slots are plain ASCII: those are folded
// into a small buffer and searched bytewise. Anything else takes Qt's own case folding (some
// non-ASCII letters fold to ASCII ones, such as the Kelvin sign to "k"), so the answers are Qt's
// in every case.
class RecordTextMatch {
public:
    explicit RecordTextMatch(const QString& text);
    bool operator()(const BookmarkRecord& record) const;

private:
    static char foldAscii(char16_t c);
    bool contains(std::u16string_view slot) const;

    QString wanted_;
    std::string folded_; // the text folded, when it is all ASCII
};

// The next item after `after` (pre-order, wrapping to the top) whose title or address contains
// `text`, ignoring case; none when nothing matches.
BookmarkItem* findNext(const BookmarkTree& tree, const QString& text, const BookmarkItem* after);
// Every item findNext() would stop at, in pre-order, found in one pass.
std::vector<BookmarkItem*> findAll(const BookmarkTree& tree, const QString& text);

} // namespace mv::store
