#pragma once

#include <QString>

class QWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::shell {

// Skins are Qt style sheets. The program's own sheet is built in; a sheet the user loads replaces it
// and is remembered for the next start.
QString builtInSkin();
// The built-in sheet of the main panel, on top of the program's skin.
QString builtInPanelSkin();

// The remembered sheet, or the built-in one when there is none or it is no style sheet.
void applyStoredSkin(foundation::AppContext& context);
// False when the file cannot be read or is no style sheet; the skin stays as it was.
bool loadSkin(foundation::AppContext& context, const QString& path);
void useDefaultSkin(foundation::AppContext& context);
// The main panel's own sheet goes with the built-in skin only: a sheet set on a window wins over
// the application's, so under a loaded skin the panel has none and the loaded one reaches it.
void applyPanelSkin(QWidget& panel);

} // namespace mv::shell
