#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace mv::platform {

// Overwrites a password's characters before the memory goes back to the allocator, then empties
// the string. Only this copy is wiped: a string still shared with another is detached first, so
// callers keep one copy of a password and pass it by reference.
void wipe(QString& secret);
void wipe(QByteArray& secret);
void wipe(std::string& secret);

// Keeps the process out of core dumps (and closed to ptrace by other processes of the user) while
// a password or a protected database is in memory: prctl(PR_SET_DUMPABLE). Each holder puts back
// what it found, so holders that end in the reverse order of their start leave the process as it
// was before the first.
class NoCoreDumps {
public:
    NoCoreDumps();
    ~NoCoreDumps();
    NoCoreDumps(const NoCoreDumps&) = delete;
    NoCoreDumps& operator=(const NoCoreDumps&) = delete;

    // Whether the process may be dumped right now.
    static bool processIsDumpable();

private:
    bool wasDumpable_;
};

} // namespace mv::platform
