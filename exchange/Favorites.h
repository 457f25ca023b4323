#pragma once

#include "platform/SpecialFolders.h"

#include <QString>

#include <functional>
#include <optional>

namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
class BookmarkTree;
struct BookmarkRecord;
} // namespace mv::store
namespace mv::foundation {
class LocalisedTexts;
} // namespace mv::foundation

namespace mv::exchange {

// The browser the imported Favorites open with. Internet Explorer's executable exists only on
// Windows; elsewhere the links open with the default browser.
QString internetExplorerPath();

// Copies a folder of Internet shortcuts into the tree below `parent`: in every folder the ".url"
// links first (hidden files and other names skipped), then the sub-folders, each in name order. A
// relative folder is taken from the working folder. Shortcuts that cannot be read (not a regular
// file, a symbolic link to nothing, no permission) are left out and counted in `unreadable`.
void importFavoritesFolder(store::BookmarkTree& tree, const QString& folder, store::BookmarkItem* parent,
                           int* unreadable = nullptr);

// Adds "IE Favorites" below `parent` and fills it from `favorites`; none when that folder does not
// exist.
store::BookmarkItem* importIeFavorites(store::BookmarkTree& tree, store::BookmarkItem* parent,
                                       const QString& favorites = platform::favoritesFolder(),
                                       int* unreadable = nullptr);

// The summary an import shows (in a message box, or on standard output), with a line for the
// files that could not be read when there were any.
QString importSummaryText(const foundation::LocalisedTexts& texts, int countBefore, int countNow, qint64 elapsedSeconds,
                          const QString& sourceName, int unreadable = 0);

// The address of an Internet shortcut file ("URL" of section "InternetShortcut"); empty when it has
// none, none when the file cannot be read.
std::optional<QString> shortcutAddress(const QString& path);

enum class DesktopLinkResult { Written, NoAddress, NoDesktopFolder, CannotWrite };

// Writes the record as a desktop link, "<folder>/<title>.desktop" (a desktop entry of type Link,
// which GNOME, KDE Plasma and Xfce show on the desktop and open in the browser); the session's
// desktop folder when no folder is given. The title becomes a file name that stays inside the
// folder, and the entry's values cannot add keys of their own.
DesktopLinkResult writeDesktopLink(const store::BookmarkRecord& record, const QString& folder = {});
QString shortcutFileName(const QString& title);

struct DroppedShortcut {
    store::BookmarkItem* item = nullptr; // the new or existing bookmark, selected
    bool added = false;
};

// A ".url" file dropped on the program: adds its bookmark at the top level, or selects the one
// that has its address already.
DroppedShortcut readUrlShortcut(store::BookmarkDocument& document, const QString& path);

} // namespace mv::exchange
