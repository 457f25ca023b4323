#pragma once

#include "crypto/CipherSuite.h"

#include <array>
#include <cstdint>
#include <span>

namespace mv::crypto {

// The RC4 generator keyed with the caller's key repeated cyclically to 256 bytes; the shared
// source of both constructions below. The key must not be empty.
class Rc4Generator {
public:
    explicit Rc4Generator(std::span<const std::uint8_t> key);
    std::uint8_t next();

private:
    std::array<std::uint8_t, 256> state_{};
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};

// A byte stream cipher whose feedback byte carries every plain byte into the bytes after it.
void feedbackStream(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key, Direction direction);

// Four keyed mixing passes over each 16-byte block independently; the caller passes whole blocks.
void rc4Block16(std::span<std::uint8_t> blocks, std::span<const std::uint8_t> key, Direction direction);

} // namespace mv::crypto
