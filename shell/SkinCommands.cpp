/*
 * Offers the file filters of the skin dialog and applies a style sheet file the user chose. When
 * the file cannot be used, the program falls back to the built-in skin and warns the user, naming
 * the file.
 */
#include "shell/SkinCommands.h"

#include "foundation/AppContext.h"
#include "shell/Skins.h"
#include "widgets/MessageBoxes.h"

#include <QDir>

namespace mv::shell {

QStringList skinNameFilters() {
    return {QStringLiteral("Qt style sheets (*.qss)"), QStringLiteral("All Files (*)")};
}

bool loadSkinFile(foundation::AppContext& context, widgets::MessageBoxes& messages, const QString& path,
                  QWidget* parent) {
    if (loadSkin(context, path)) {
        return true;
    }
    // loadSkin left the current skin in place on failure. This call switches to the built-in sheet
    // and clears the remembered path.
    useDefaultSkin(context);
    messages.warning(QStringLiteral("%1\n%2").arg(context.text(foundation::Text::MessageSkinLoadFailed),
                                                  QDir::toNativeSeparators(path)),
                     parent);
    return false;
}

} // namespace mv::shell
