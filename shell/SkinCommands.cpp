#include "shell/SkinCommands.h"

#include "shell/AppContext.h"
#include "shell/MessageBoxes.h"
#include "shell/Skins.h"
#include "shell/StyleSheetCheck.h"

#include <QDir>
#include <QFile>

namespace mv::shell {
namespace {

bool isStyleSheet(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && styleSheetText(file.read(kMaxStyleSheetBytes + 1)).has_value();
}

} // namespace

bool loadSkinFile(AppContext& context, MessageBoxes& messages, const QString& path, QWidget* parent) {
    if (isStyleSheet(path) && loadSkin(context, path)) {
        return true;
    }
    useDefaultSkin(context);
    messages.warning(
        QStringLiteral("%1\n%2").arg(context.text(Text::MessageSkinLoadFailed), QDir::toNativeSeparators(path)),
        parent);
    return false;
}

} // namespace mv::shell
