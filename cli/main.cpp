#include "cli/Commands.h"
#include "platform/Secrets.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    // Any command may hold a password, or a protected database's records, until it ends (find
    // holds what it prints while its reader is slow): no core dump, no other process of the user
    // reading its memory.
    const mv::platform::NoCoreDumps noCoreDumps;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Markvault Lite"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return mv::cli::run(arguments);
}
