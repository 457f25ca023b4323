#pragma once

#include "crypto/CipherSuite.h"

#include <array>
#include <cstdint>
#include <span>

namespace mv::crypto {

// XTEA with 32 cycles over 8-byte blocks, big-endian words as in the published vectors.
// The caller passes whole blocks only. Groups of eight zero blocks (or, deciphering, of eight
// ciphers of the zero block) are not computed but copied: the result is the same byte for byte.
void xteaEcb(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction);
// The same, computing every block: the reference for the tests and the benchmark.
void xteaEcbEveryBlock(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction);

} // namespace mv::crypto
