#include "shell/Skins.h"

#include "options/RememberedPaths.h"
#include "shell/AppContext.h"

#include <QApplication>
#include <QFile>

namespace mv::shell {
namespace {

// Style sheets are small; anything larger is not one.
constexpr qint64 kMaxSkinBytes = 1024 * 1024;

std::optional<QString> readSheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxSkinBytes + 1);
    if (bytes.size() > kMaxSkinBytes) {
        return std::nullopt;
    }
    return QString::fromUtf8(bytes);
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
    context.paths().forget(options::FileKind::Skin);
    applySheet(builtInSkin());
}

} // namespace mv::shell
