#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mv::platform {

struct DesktopEntryFields {
    QString exec;
    QString icon;
};

// The Exec and Icon values of a desktop entry's [Desktop Entry] group; empty when unreadable.
DesktopEntryFields readDesktopEntry(const QString& path);

// The folders that hold application desktop entries: $XDG_DATA_HOME/applications, then each
// $XDG_DATA_DIRS folder's applications (default /usr/local/share and /usr/share).
QStringList applicationFolders();

// The icon of the desktop entry that runs `executable` (its Icon value: a theme name or a path).
// This is the Linux meaning of an executable's "first icon".
std::optional<QString> desktopEntryIcon(const QString& executable);

} // namespace mv::platform
