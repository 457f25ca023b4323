// Any text as a stored last-visited row: reading must never crash, never give an address longer
// than a record holds, and an entry it gives must survive being written and read again.
#include "store/LastVisitRows.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString row = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto entry = mv::store::parseLastVisitRow(row);
    if (!entry) {
        return 0;
    }
    if (entry->address.size() > mv::store::kMaxTextLength) {
        __builtin_trap();
    }
    // The text ends at the first "<", so whatever was accepted is written back as a row that reads
    // the same.
    if (mv::store::parseLastVisitRow(mv::store::formatLastVisitRow(*entry)) != entry) {
        __builtin_trap();
    }
    return 0;
}
