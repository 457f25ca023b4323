#pragma once

#include <QStringView>

#include <cstdint>

namespace mv::store {

// The 32-bit identity of an address: equal fingerprints mean duplicates. Any difference in the
// address, letter case included, gives another fingerprint; an empty address gives kNoFingerprint.
std::uint32_t computeFingerprint(QStringView address);

} // namespace mv::store
