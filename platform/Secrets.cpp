/*
 * Zeroes the characters of Qt and standard strings in place before clearing them, and keeps the
 * process's dumpable flag off for the life of a NoCoreDumps object, restoring it on destruction
 * only if it was on at construction.
 */
#include "platform/Secrets.h"

#include <algorithm>
#include <sys/prctl.h>

namespace mv::platform {
namespace {

// Through a volatile pointer, so that the compiler cannot drop stores to memory about to be freed.
template <typename T> void zero(T* data, std::size_t count) {
    volatile T* out = data;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = T{};
    }
}

} // namespace

// A QString's size() counts UTF-16 units, so every unit of the text is zeroed, including both
// halves of a surrogate pair.
void wipe(QString& secret) {
    if (!secret.isEmpty()) {
        zero(reinterpret_cast<char16_t*>(secret.data()), static_cast<std::size_t>(secret.size()));
    }
    secret.clear();
}

void wipe(QByteArray& secret) {
    if (!secret.isEmpty()) {
        zero(secret.data(), static_cast<std::size_t>(secret.size()));
    }
    secret.clear();
}

void wipe(std::string& secret) {
    if (!secret.empty()) {
        zero(secret.data(), secret.size());
    }
    secret.clear();
}

// The old state is read before the flag is cleared; read afterwards, it would always be 0 and the
// destructor would never restore it.
NoCoreDumps::NoCoreDumps() : wasDumpable_(processIsDumpable()) {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

NoCoreDumps::~NoCoreDumps() {
    if (wasDumpable_) {
        ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    }
}

bool NoCoreDumps::processIsDumpable() {
    return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
}

} // namespace mv::platform
