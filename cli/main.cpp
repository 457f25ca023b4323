#include "cli/Commands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Markvault Lite"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return mv::cli::run(arguments);
}
