#include "shell/SkinCommands.h"

#include "shell/AppContext.h"
#include "shell/MessageBoxes.h"
#include "shell/Skins.h"

#include <QDir>

namespace mv::shell {

QStringList skinNameFilters() {
    return {QStringLiteral("Qt style sheets (*.qss)"), QStringLiteral("All Files (*)")};
}

bool loadSkinFile(AppContext& context, MessageBoxes& messages, const QString& path, QWidget* parent) {
    if (loadSkin(context, path)) {
        return true;
    }
    useDefaultSkin(context);
    messages.warning(
        QStringLiteral("%1\n%2").arg(context.text(Text::MessageSkinLoadFailed), QDir::toNativeSeparators(path)),
        parent);
    return false;
}

} // namespace mv::shell
