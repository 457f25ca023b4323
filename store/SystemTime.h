#pragma once

#include <QDateTime>

#include <cstdint>

namespace mv::store {

// The broken-down local time stored in records: year, month, day of week, day, hour, minute,
// second, milliseconds, each a little-endian u16.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0; // 0 = Sunday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};
static_assert(sizeof(SystemTime) == 16);

SystemTime toSystemTime(const QDateTime& localTime);
// An invalid QDateTime for a zero or impossible stored time.
QDateTime fromSystemTime(const SystemTime& time);

} // namespace mv::store
