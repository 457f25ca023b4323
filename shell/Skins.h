#pragma once

#include <QString>

class QWidget;

namespace mv::shell {

class AppContext;

// Skins are Qt style sheets. The program's own sheet is built in; a sheet the user loads replaces it
// and is remembered for the next start.
QString builtInSkin();
// The built-in sheet of the main panel, on top of the program's skin.
QString builtInPanelSkin();

// The remembered sheet, or the built-in one when there is none or it cannot be read.
void applyStoredSkin(AppContext& context);
// False when the file cannot be read; the skin stays as it was.
bool loadSkin(AppContext& context, const QString& path);
void useDefaultSkin(AppContext& context);

} // namespace mv::shell
