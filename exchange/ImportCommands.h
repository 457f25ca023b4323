#pragma once

#include "exchange/BookmarkHtml.h"

#include <QString>

#include <functional>

namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
class LastVisitList;
} // namespace mv::store
namespace mv::foundation {
class LocalisedTexts;
} // namespace mv::foundation

namespace mv::foundation {
class BrowserRegistry;
} // namespace mv::foundation
namespace mv::exchange {

using SummarySink = std::function<void(const QString&)>;

// The HTML import command: a new "Imported bookmarks" folder at the end of the top level, the
// file read into it, every folder of it expanded, then the summary (named after the file). One
// document command; the folder stays (empty) when the file cannot be read.
HtmlImportResult runHtmlImport(store::BookmarkDocument& document, const QString& path,
                               const foundation::LocalisedTexts& texts, const SummarySink& show);

// The Favorites import command: "IE Favorites" below the selected item when new items go under
// the selection (and one is selected), else at the top level; expanded; then the summary with
// source "IE". Returns the new folder, or none when there is no Favorites folder (the summary
// then reports 0).
store::BookmarkItem* runFavoritesImport(store::BookmarkDocument& document, bool underSelected, const QString& favorites,
                                        const foundation::LocalisedTexts& texts, const SummarySink& show);

// The last-visited list as bookmarks: a new folder `folderTitle` at the end of the top level with
// one link per row whose address the tree does not hold yet, then the summary (source
// `folderTitle`). Returns the folder, or none when every row was in the tree already.
store::BookmarkItem* runLastListImport(store::BookmarkDocument& document, const store::LastVisitList& list,
                                       const foundation::BrowserRegistry& browsers, const QString& folderTitle,
                                       const foundation::LocalisedTexts& texts, const SummarySink& show);

} // namespace mv::exchange
