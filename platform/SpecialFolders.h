#pragma once

#include <QString>

namespace mv::platform {

// The Favorites folder: ~/Favorites when it exists (a copy of a Windows profile's Favorites);
// empty when there is none.
QString favoritesFolder();

// The user's desktop folder, where desktop shortcuts go.
QString desktopFolder();

} // namespace mv::platform
