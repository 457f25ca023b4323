#include "shell/Skins.h"

#include "foundation/AppContext.h"
#include "foundation/RememberedPaths.h"
#include "platform/SafeRead.h"
#include "shell/StyleSheetCheck.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace mv::shell {
namespace {

// The program's own sheets, built in as resources.
QString builtInSheet(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return styleSheetText(file.readAll()).value_or(QString());
}

// A sheet the user chose or the profile names: only a regular file of a sheet's size is read, so a
// FIFO or device there cannot hold up the start.
std::optional<QString> readSheet(const QString& path) {
    QByteArray bytes;
    if (!platform::readRegularFile(path, kMaxStyleSheetBytes, bytes)) {
        return std::nullopt;
    }
    return styleSheetText(bytes);
}

void applySheet(const QString& sheet) {
    qApp->setStyleSheet(sheet);
}

} // namespace

QString builtInSkin() {
    return builtInSheet(QStringLiteral(":/skins/default.qss"));
}

QString builtInPanelSkin() {
    return builtInSheet(QStringLiteral(":/skins/panel.qss"));
}

void applyStoredSkin(foundation::AppContext& context) {
    const QString stored = context.paths().read(foundation::FileKind::Skin);
    if (!stored.isEmpty()) {
        if (const std::optional<QString> sheet = readSheet(context.paths().absolute(stored))) {
            applySheet(*sheet);
            return;
        }
    }
    applySheet(builtInSkin());
}

bool loadSkin(foundation::AppContext& context, const QString& path) {
    const std::optional<QString> sheet = readSheet(path);
    if (!sheet) {
        return false;
    }
    applySheet(*sheet);
    context.paths().write(foundation::FileKind::Skin, path);
    return true;
}

void useDefaultSkin(foundation::AppContext& context) {
    // Kept as an empty value, as the profile has always held it.
    context.paths().write(foundation::FileKind::Skin, QString());
    applySheet(builtInSkin());
}

void applyPanelSkin(QWidget& panel) {
    panel.setStyleSheet(qApp->styleSheet() == builtInSkin() ? builtInPanelSkin() : QString());
}

} // namespace mv::shell
