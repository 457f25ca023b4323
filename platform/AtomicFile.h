#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <sys/types.h>

namespace mv::platform {

// The write(2) the saver uses; tests put one in that fails after some bytes.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// How a write ended: 0, or the system's error number of the step that failed.
struct WriteOutcome {
    int error = 0;
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
    // The system's words for the error ("No space left on device").
    QString reason() const;
};

// Replaces `path` with `bytes` so that a reader sees either the old file or the complete new one:
// a temporary file in the same folder, written, flushed and fsynced, then renamed over the target,
// and the folder fsynced. On any failure the target is untouched and the temporary file removed.
// A new file is owner-only; a replaced file keeps its permissions.
WriteOutcome writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes,
                                 const WriteFunction& write = {});

} // namespace mv::platform
