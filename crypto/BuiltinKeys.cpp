/*
 * Rebuilds three fixed keys at call time from masked byte tables, each with its own mask byte,
 * through one shared unmask template. Each call builds and returns a new std::string; nothing is
 * cached between calls.
 */
#include "crypto/BuiltinKeys.h"

#include <array>
#include <cstdint>

namespace mv::crypto {
namespace {

// Each character is kept as (c + 7 * position) xor mask, so the plain text never appears.
template <std::size_t N> std::string unmask(const std::array<std::uint8_t, N>& masked, std::uint8_t mask) {
    std::string key;
    key.reserve(N);
    for (std::size_t i = 0; i < N; ++i) {
        // Inverts the stored form: the xor removes the mask, then 7 * i is subtracted, wrapping
        // modulo 256 through the uint8_t cast. For example, a stored 0x20 under mask 0x01 at index
        // 2 gives 0x21 - 14 = 0x13.
        key.push_back(static_cast<char>(static_cast<std::uint8_t>((masked[i] ^ mask) - 7 * i)));
    }
    return key;
}

} // namespace

std::string rc4DefaultKey() {
    static constexpr std::array<std::uint8_t, 18> masked{0x3f, 0x0f, 0x7d, 0x33, 0xd7, 0xc5, 0xdd, 0x06, 0xf8,
                                                         0xf0, 0x28, 0xd5, 0xf5, 0x9d, 0x86, 0x9c, 0x83, 0xb6};
    return unmask(masked, 0x52);
}

std::string wrapKey() {
    static constexpr std::array<std::uint8_t, 19> masked{0x8e, 0xa0, 0x97, 0x5c, 0xbe, 0x51, 0x7a, 0x86, 0x5c, 0x79,
                                                         0x61, 0x61, 0x13, 0x65, 0x0e, 0x0c, 0x3d, 0x71, 0x6e};
    return unmask(masked, 0xd9);
}

std::string formatKey() {
    static constexpr std::array<std::uint8_t, 22> masked{0x26, 0x16, 0x39, 0x29, 0x09, 0xf9, 0xf7, 0xf5,
                                                         0xf2, 0xd8, 0x07, 0xf3, 0xd2, 0xbf, 0xf7, 0xf0,
                                                         0xcb, 0xc2, 0xdf, 0xcd, 0x93, 0x6c};
    return unmask(masked, 0x6b);
}

} // namespace mv::crypto
