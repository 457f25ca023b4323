#pragma once

#include <QString>

namespace mv::platform {

// The folder the program keeps its data, skins, language files and sounds in, always with a
// trailing "/". The executable's own folder when the user can write to it, so that a copy on a
// stick carries its data along; otherwise ~/.local/share/Markvault/.
QString detectProgramFolder();

// The executable's full path.
QString executablePath();

// The program's remembered values call a path absolute when it begins with "/", or with a drive
// letter and a colon as written on other systems.
bool isAbsoluteStoredPath(const QString& path);

} // namespace mv::platform
