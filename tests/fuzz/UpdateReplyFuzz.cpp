// Any bytes as the update server's reply: the version reader must answer or refuse, never crash.
#include "shell/UpdateCheck.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto version =
        mv::shell::newestVersionIn(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (version && (version->major < 0 || version->major > 255 || version->minor < 0 || version->minor > 255)) {
        __builtin_trap();
    }
    return 0;
}
