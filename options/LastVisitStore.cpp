/*
 * Saves and loads the last-visited list as formatted strings under numbered keys in
 * "Settings\LastUrl". The row count lives with the caller, not in this section, so a save reports
 * the count back through its reference parameter and a load takes it as input.
 */
#include "options/LastVisitStore.h"

#include "foundation/AppSettings.h"
#include "store/LastVisitList.h"
#include "store/LastVisitRows.h"

#include <algorithm>

namespace mv::options {
namespace {

const QString kSection = QStringLiteral("Settings\\LastUrl");

QString keyOf(std::uint32_t row) {
    return QString::number(row);
}

} // namespace

void saveLastVisitList(foundation::AppSettings& settings, const store::LastVisitList& list, std::uint32_t& storedRows) {
    const int count = list.count();
    for (int row = 0; row < count; ++row) {
        // Keys count from 1: row 0 goes under "1" and row 4 under "5".
        settings.writeString(kSection, keyOf(static_cast<std::uint32_t>(row) + 1),
                             store::formatLastVisitRow(list.entry(row)));
    }
    storedRows = static_cast<std::uint32_t>(count);
}

void loadLastVisitList(const foundation::AppSettings& settings, std::uint32_t storedRows, store::LastVisitList& list) {
    list.clear();
    // For example, a stored count of 50000 reads at most 1000 keys.
    const std::uint32_t rows = std::min(storedRows, kMaxStoredLastVisitRows);
    for (std::uint32_t key = 1; key <= rows; ++key) {
        // A missing key ends the list; later keys are never read, even when they exist.
        if (!settings.contains(kSection, keyOf(key))) {
            return;
        }
        if (auto entry = store::parseLastVisitRow(settings.readString(kSection, keyOf(key)))) {
            list.append(std::move(*entry));
        }
    }
}

} // namespace mv::options
