#include "platform/ProcessExecutable.h"

#include <QFile>

namespace mv::platform {

QString processExecutable(qint64 pid, const QString& procRoot) {
    if (pid <= 0) {
        return {};
    }
    // symLinkTarget() of the link itself, not of the file it names: the kernel's text is the path.
    QString target = QFile::symLinkTarget(procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/exe"));
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted)) {
        target.chop(deleted.size());
    }
    return target;
}

} // namespace mv::platform
