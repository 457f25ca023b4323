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

// Replaces `path` with `bytes` so that a reader sees either the old file or the complete new one:
// a temporary file in the same folder, written, flushed and fsynced, then renamed over the target,
// and the folder fsynced. On any failure the target is untouched and the temporary file removed.
// A new file is owner-only; a replaced file keeps its permissions.
bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, const WriteFunction& write = {});

} // namespace mv::platform
