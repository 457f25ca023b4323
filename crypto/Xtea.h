#pragma once

#include "crypto/CipherSuite.h"

#include <array>
#include <cstdint>
#include <span>

namespace mv::crypto {

// XTEA with 32 cycles over 8-byte blocks, big-endian words as in the published vectors.
// The caller passes whole blocks only. Blocks equal to one met shortly before (the zero block
// above all) are not computed again but take the remembered result: the same bytes either way.
void xteaEcb(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction);
// The same, computing every block: the reference for the tests and the benchmark.
void xteaEcbEveryBlock(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction);

} // namespace mv::crypto
