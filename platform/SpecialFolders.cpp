#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mv::platform {

QString favoritesFolder() {
    const QString folder = QDir::homePath() + QStringLiteral("/Favorites");
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace mv::platform
