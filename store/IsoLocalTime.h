#pragma once

#include "store/SystemTime.h"

#include <QTimeZone>

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace mv::store {

// Writes stored local times as ISO 8601 text ("2026-12-13T10:00:00"), exactly as
// fromSystemTime(time).toString(Qt::ISODate) does (and nothing where that gives no text), without
// a time-zone conversion per time. The stored fields already are the local clock's reading; the
// zone only decides whether that reading exists (not in a gap of the clock moving forward). The
// system zone is looked up once, its transitions once per year met, and only a time within a day
// of a transition takes the per-time conversion.
class IsoLocalTime {
public:
    IsoLocalTime();

    // The text, valid until the next call; empty when the time has none (a zero or impossible
    // time, a year past 9999, a reading in a gap).
    std::string_view text(const SystemTime& time);

private:
    // The local-clock seconds (as if the clock were UTC) within a day of a transition of `year`.
    const std::vector<std::pair<std::int64_t, std::int64_t>>& nearTransitions(int year);

    QTimeZone zone_;
    char buffer_[20] = {};
    QByteArray converted_;
    std::map<int, std::vector<std::pair<std::int64_t, std::int64_t>>> transitionsByYear_;
};

} // namespace mv::store
