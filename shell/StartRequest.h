#pragma once

#include <QString>
#include <QStringList>

namespace mv::shell {

// What the program's command line asks for.
struct StartRequest {
    enum class Kind { Start, CloseRunningCopy, RemoveTraces, ShowHelp, ShowVersion };
    Kind kind = Kind::Start;
    QString commandLine;  // the whole line, as a second start hands it over
    QString databasePath; // a ".mvd" path (quotes removed), else empty

    static StartRequest parse(const QStringList& arguments);
};

// The database a command line names: the whole line, trimmed and without surrounding quotes, when
// it ends in ".mvd"; else empty. Only a database is opened, whether at start or handed over.
QString databasePathIn(const QString& commandLine);

// What `markvault --help` prints.
QString startHelpText();

} // namespace mv::shell
