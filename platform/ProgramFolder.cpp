#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mv::platform {

QString executablePath() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString detectProgramFolder() {
    const QString own = QFileInfo(executablePath()).absolutePath();
    if (!own.isEmpty() && QFileInfo(own).isWritable()) {
        return own + QLatin1Char('/');
    }
    const QString data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Markvault/");
    QDir().mkpath(data);
    return data;
}

bool isAbsoluteStoredPath(const QString& path) {
    return path.startsWith(QLatin1Char('/')) || (path.size() > 2 && path.at(1) == QLatin1Char(':'));
}

} // namespace mv::platform
