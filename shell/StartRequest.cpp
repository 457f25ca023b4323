/*
 * Turns the program's arguments into a start request. A few exact switches choose an action, and
 * any other line counts as a database path only when it ends in ".mvd". The help text lists the
 * same switches.
 */
#include "shell/StartRequest.h"

namespace mv::shell {

QString databasePathIn(const QString& commandLine) {
    QString path = commandLine.trimmed();
    // Quotes are stripped only when they enclose the whole line, so "a b.mvd" with its quotes
    // becomes a b.mvd. The size of at least 2 keeps a lone quote from counting as both ends.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
    }
    // The test runs on the unquoted text and ignores case, so x.MVD passes while x.mvd --flag does
    // not.
    return path.endsWith(QStringLiteral(".mvd"), Qt::CaseInsensitive) ? path : QString();
}

StartRequest StartRequest::parse(const QStringList& arguments) {
    StartRequest request;
    // The arguments after the program name are joined with single spaces, so an unquoted path that
    // the shell split at blanks comes back whole.
    request.commandLine = arguments.mid(1).join(QLatin1Char(' '));
    const QString line = request.commandLine.trimmed();
    // -k and -x match in any case, while --help, -h and --version match only exactly. Each must be
    // the whole line, so -k foo falls through to the path test and yields an empty path.
    if (line.compare(QStringLiteral("-k"), Qt::CaseInsensitive) == 0) {
        request.kind = Kind::CloseRunningCopy;
    } else if (line.compare(QStringLiteral("-x"), Qt::CaseInsensitive) == 0) {
        request.kind = Kind::RemoveTraces;
    } else if (line == QLatin1String("--help") || line == QLatin1String("-h")) {
        request.kind = Kind::ShowHelp;
    } else if (line == QLatin1String("--version")) {
        request.kind = Kind::ShowVersion;
    } else {
        request.databasePath = databasePathIn(line);
    }
    return request;
}

QString startHelpText() {
    return QStringLiteral("usage: markvault [FILE.mvd | -k | -x | --help | --version]\n"
                          "\n"
                          "Markvault Lite keeps your bookmarks in a database file and lives in the tray.\n"
                          "\n"
                          "  FILE.mvd    open this database (a running copy opens it and shows its panel)\n"
                          "  -k          end the running copy, saving like File > Exit\n"
                          "  -x          remove the profile, the session start entry and the file type\n"
                          "  --help      this text\n"
                          "  --version   the program's version\n"
                          "\n"
                          "Without a display, use markvault-cli (markvault-cli --help).\n");
}

} // namespace mv::shell
