#include "shell/Skins.h"

#include "options/RememberedPaths.h"
#include "shell/AppContext.h"
#include "shell/StyleSheetCheck.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace mv::shell {
namespace {

std::optional<QString> readSheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return styleSheetText(file.read(kMaxStyleSheetBytes + 1));
}

void applySheet(const QString& sheet) {
    qApp->setStyleSheet(sheet);
}

} // namespace

QString builtInSkin() {
    return readSheet(QStringLiteral(":/skins/default.qss")).value_or(QString());
}

QString builtInPanelSkin() {
    return readSheet(QStringLiteral(":/skins/panel.qss")).value_or(QString());
}

void applyStoredSkin(AppContext& context) {
    const QString stored = context.paths().read(options::FileKind::Skin);
    if (!stored.isEmpty()) {
        if (const std::optional<QString> sheet = readSheet(context.paths().absolute(stored))) {
            applySheet(*sheet);
            return;
        }
    }
    applySheet(builtInSkin());
}

bool loadSkin(AppContext& context, const QString& path) {
    const std::optional<QString> sheet = readSheet(path);
    if (!sheet) {
        return false;
    }
    applySheet(*sheet);
    context.paths().write(options::FileKind::Skin, path);
    return true;
}

void useDefaultSkin(AppContext& context) {
    // Kept as an empty value, as the profile has always held it.
    context.paths().write(options::FileKind::Skin, QString());
    applySheet(builtInSkin());
}

void applyPanelSkin(QWidget& panel) {
    panel.setStyleSheet(qApp->styleSheet() == builtInSkin() ? builtInPanelSkin() : QString());
}

} // namespace mv::shell
