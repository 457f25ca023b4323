#include "shell/StartRequest.h"

namespace mv::shell {

QString databasePathIn(const QString& commandLine) {
    QString path = commandLine.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
    }
    return path.endsWith(QStringLiteral(".mvd"), Qt::CaseInsensitive) ? path : QString();
}

StartRequest StartRequest::parse(const QStringList& arguments) {
    StartRequest request;
    request.commandLine = arguments.mid(1).join(QLatin1Char(' '));
    const QString line = request.commandLine.trimmed();
    if (line.compare(QStringLiteral("-k"), Qt::CaseInsensitive) == 0) {
        request.kind = Kind::CloseRunningCopy;
    } else if (line.compare(QStringLiteral("-x"), Qt::CaseInsensitive) == 0) {
        request.kind = Kind::RemoveTraces;
    } else {
        request.databasePath = databasePathIn(line);
    }
    return request;
}

} // namespace mv::shell
