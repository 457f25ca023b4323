// Any bytes as a language or shortcut file: decoding and lookup must never crash or overrun.
#include "foundation/CIniReader.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString content = mv::foundation::decodeIniBytes(bytes);
    for (const char* section : {"MENU", "PANEL", "InternetShortcut"}) {
        for (const char* key : {"1", "57", "URL"}) {
            const QString value = mv::foundation::lookUpIniValue(content, QString::fromLatin1(section),
                                                                 QString::fromLatin1(key), QString());
            if (value.size() > mv::foundation::kMaxIniValueLength) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
