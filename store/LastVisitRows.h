#pragma once

#include "store/LastVisitList.h"

#include <QString>

#include <optional>

namespace mv::store {

// One row of the last-visited list as the profile keeps it: the fingerprint as 8 upper-case hex
// digits, (browserVariant × 65536 + browser) as 8 lower-case hex digits, the row text (three
// blanks and the title), a blank, and the address in angle brackets.
QString formatLastVisitRow(const LastVisitEntry& entry);

// The entry a stored row stands for. The profile is outside input: a row that does not start
// with two 8-digit hex numbers gives nothing; whatever follows them always gives some entry.
std::optional<LastVisitEntry> parseLastVisitRow(const QString& row);

} // namespace mv::store
