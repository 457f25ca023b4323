#pragma once

#include <cstdint>

namespace mv::store {
class LastVisitList;
}

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation
namespace mv::options {

// A row count read from the profile is not trusted beyond this many rows.
inline constexpr std::uint32_t kMaxStoredLastVisitRows = 1000;

// Writes the rows top first under "Settings\LastUrl", keys "1" to "N", and sets `storedRows`
// (the options block's count) to N. Keys beyond N from earlier saves stay as they are: the count
// alone says how many rows belong to the list.
void saveLastVisitList(foundation::AppSettings& settings, const store::LastVisitList& list, std::uint32_t& storedRows);

// Replaces the list's rows with the first `storedRows` stored rows. Rows that cannot be read are
// skipped; reading stops at the first missing key and after kMaxStoredLastVisitRows keys. The
// list's capacity is not applied, so a list saved before the capacity shrank comes back whole.
void loadLastVisitList(const foundation::AppSettings& settings, std::uint32_t storedRows, store::LastVisitList& list);

} // namespace mv::options
