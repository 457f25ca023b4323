#pragma once

#include "exchange/BookmarkHtml.h"

#include <QString>

#include <functional>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::exchange {

using SummarySink = std::function<void(const QString&)>;

// The HTML import command: a new "Imported bookmarks" folder at the end of the top level, the
// file read into it, every folder of it expanded, then the summary (named after the file).
HtmlImportResult runHtmlImport(store::BookmarkTree& tree, const QString& path, const SummarySink& show);

// The Favorites import command: "IE Favorites" below the selected item when new items go under
// the selection (and one is selected), else at the top level; expanded; then the summary with
// source "IE". Returns the new folder, or none when there is no Favorites folder (the summary
// then reports 0).
store::BookmarkItem* runFavoritesImport(store::BookmarkTree& tree, bool underSelected, const QString& favorites,
                                        const SummarySink& show);

} // namespace mv::exchange
