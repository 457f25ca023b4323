#pragma once

#include <QString>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::exchange {

enum class HtmlImportResult { Imported, NotBookmarkFile, CannotOpen, TooLarge };

// Reads a Netscape bookmark file (as browsers export them) into the tree below `parent`. Folders
// become directories, links keep their names and addresses with character references decoded. The
// file is read a piece at a time; one past the size limit (1 GiB) is refused before it is read.
HtmlImportResult importBookmarkHtml(const QString& path, store::BookmarkTree& tree, store::BookmarkItem* parent);

// The whole tree as a Netscape bookmark file; false when the file could not be written (the
// previous file, if any, is then left as it was).
bool exportBookmarkHtml(const QString& path, const store::BookmarkTree& tree);
QByteArray bookmarkHtml(const store::BookmarkTree& tree);

// The folder an HTML import goes into, at the end of the top level.
store::BookmarkItem* addImportFolder(store::BookmarkTree& tree);

// Character references (&amp; &lt; &gt; &quot; &#39; &apos; &#NNN; &#xHH;) to characters; anything
// else is kept as written.
QString decodeCharacterReferences(QStringView text);
// &, <, > and " to references, so that an exported text reads back exactly.
QString escapeHtml(const QString& text);

} // namespace mv::exchange
