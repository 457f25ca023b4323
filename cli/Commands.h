#pragma once

#include <QStringList>

namespace mv::cli {

// Runs the command line (without the program name); returns the exit code:
// 0 success, 1 failure, 2 usage error.
int run(const QStringList& arguments);

} // namespace mv::cli
