/*
 * Finds two optional user folders and returns an empty string whenever one is not a usable folder.
 */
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
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() ||
        info.canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath()) {
        return {};
    }
    return folder;
}

} // namespace mv::platform
