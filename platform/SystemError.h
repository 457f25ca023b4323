#pragma once

#include <QString>

#include <cstring>

namespace mv::platform {

// The system's words for an errno value ("No space left on device"). Not strerror(): its buffer
// is shared by every thread. GNU strerror_r returns the text itself, either a constant or written
// into the buffer.
inline QString systemErrorText(int error) {
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

} // namespace mv::platform
