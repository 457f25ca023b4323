#pragma once

#include <QString>

namespace mv::platform {

// The Favorites folder: ~/Favorites when it exists (a copy of a Windows profile's Favorites);
// empty when there is none.
QString favoritesFolder();

// The desktop folder the session names (XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop), where
// desktop shortcuts go; empty when it does not exist or is the home folder itself, which is how a
// session says it has no desktop.
QString desktopFolder();

} // namespace mv::platform
