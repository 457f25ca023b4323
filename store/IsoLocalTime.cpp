/*
 * Formats a SystemTime as ISO 8601 local text. Most times are written digit by digit into buffer_.
 * Times within a day of one of the zone's transitions, or any time when the zone is invalid, go
 * through QDateTime instead. Transition windows are cached per year. The returned view points into
 * buffer_ or converted_, so it holds only until the next call.
 */
#include "store/IsoLocalTime.h"

#include <QDate>

#include <algorithm>

namespace mv::store {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kUnixEpochJulianDay = 2440588;
// No zone is further from UTC than a day, so a transition moves the local clock only within a
// day either side of its UTC instant.
constexpr std::int64_t kTransitionReach = kSecondsPerDay;

// Fills exactly `count` characters from the right, zero-padded; putDigits(out, 7, 2) writes "07",
// and higher digits are dropped, which the year limit of 9999 keeps out.
void putDigits(char* out, unsigned value, int count) {
    for (int n = count - 1; n >= 0; --n) {
        out[n] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

IsoLocalTime::IsoLocalTime() : zone_(QTimeZone::systemTimeZone()) {}

const std::vector<std::pair<std::int64_t, std::int64_t>>& IsoLocalTime::nearTransitions(int year) {
    const auto known = transitionsByYear_.find(year);
    if (known != transitionsByYear_.end()) {
        return known->second;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> windows;
    // The range runs two days past each end of the year, so transitions just outside it whose
    // windows reach into the year are still found.
    const QDateTime from(QDate(year, 1, 1).addDays(-2), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(year, 12, 31).addDays(2), QTime(0, 0), Qt::UTC);
    for (const QTimeZone::OffsetData& transition : zone_.transitions(from, to)) {
        const std::int64_t at = transition.atUtc.toSecsSinceEpoch();
        windows.emplace_back(at - kTransitionReach, at + kTransitionReach);
    }
    return transitionsByYear_.emplace(year, std::move(windows)).first->second;
}

std::string_view IsoLocalTime::text(const SystemTime& time) {
    constexpr int kLastYear = 9999; // ISO texts have four-digit years; Qt writes none past them
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid() || time.year > kLastYear || time.hour > 23 || time.minute > 59 || time.second > 59 ||
        time.milliseconds > 999) {
        return {};
    }
    // Seconds of the wall-clock reading as if it were UTC. For example, 1970-01-02 01:00:05 gives
    // 86400 + 3600 + 5 = 90005. A day's reach either side covers the zone offset when this is
    // compared with UTC transition instants.
    const std::int64_t clock = (date.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay +
                               std::int64_t{time.hour} * 3600 + std::int64_t{time.minute} * 60 + time.second;
    bool nearTransition = !zone_.isValid(); // an unknown zone: every time the slow way
    if (!nearTransition) {
        const auto& windows = nearTransitions(time.year);
        nearTransition = std::any_of(windows.begin(), windows.end(), [clock](const auto& window) {
            return clock >= window.first && clock <= window.second;
        });
    }
    if (nearTransition) {
        const QDateTime local = fromSystemTime(time);
        // An invalid local time gives an empty view, like invalid input does.
        converted_ = local.isValid() ? local.toString(Qt::ISODate).toLatin1() : QByteArray();
        return {converted_.constData(), static_cast<std::size_t>(converted_.size())};
    }
    // The fast path writes 19 characters with no milliseconds and no zone offset.
    putDigits(buffer_, time.year, 4);
    buffer_[4] = '-';
    putDigits(buffer_ + 5, time.month, 2);
    buffer_[7] = '-';
    putDigits(buffer_ + 8, time.day, 2);
    buffer_[10] = 'T';
    putDigits(buffer_ + 11, time.hour, 2);
    buffer_[13] = ':';
    putDigits(buffer_ + 14, time.minute, 2);
    buffer_[16] = ':';
    putDigits(buffer_ + 17, time.second, 2);
    return {buffer_, 19};
}

} // namespace mv::store
