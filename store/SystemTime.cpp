/*
 * Converts between QDateTime and the stored broken-down time. Any zone is first turned into local
 * time, and reading a stored time back gives an invalid value when its date or clock fields are
 * impossible.
 */
#include "store/SystemTime.h"

namespace mv::store {

SystemTime toSystemTime(const QDateTime& localTime) {
    const QDateTime local = localTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    SystemTime result;
    result.year = static_cast<std::uint16_t>(date.year());
    result.month = static_cast<std::uint16_t>(date.month());
    // Qt numbers Monday 1 to Sunday 7; % 7 turns Sunday into 0, as stored, and leaves Monday as 1.
    result.dayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);
    result.day = static_cast<std::uint16_t>(date.day());
    result.hour = static_cast<std::uint16_t>(time.hour());
    result.minute = static_cast<std::uint16_t>(time.minute());
    result.second = static_cast<std::uint16_t>(time.second());
    result.milliseconds = static_cast<std::uint16_t>(time.msec());
    return result;
}

QDateTime fromSystemTime(const SystemTime& time) {
    const QDate date(time.year, time.month, time.day);
    const QTime clock(time.hour, time.minute, time.second, time.milliseconds);
    // A zero stored time has month and day 0, which QDate rejects, so it comes back invalid.
    if (!date.isValid() || !clock.isValid()) {
        return {};
    }
    return QDateTime(date, clock);
}

} // namespace mv::store
