#pragma once

#include <QString>

namespace mv::platform {

// The full path of the program a process runs, read from the process's "exe" link below
// `procRoot`; empty when the process is gone or belongs to someone else. A program replaced on
// disk while it runs (an update) is still named by its path.
QString processExecutable(qint64 pid, const QString& procRoot = QStringLiteral("/proc"));

} // namespace mv::platform
