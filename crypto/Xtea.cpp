#include "crypto/Xtea.h"

namespace mv::crypto {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 32;

std::uint32_t loadBigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

void storeBigEndian(std::uint32_t value, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}

void encipherBlock(std::uint8_t* block, const std::array<std::uint32_t, 4>& k) {
    std::uint32_t v0 = loadBigEndian(block);
    std::uint32_t v1 = loadBigEndian(block + 4);
    std::uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += kDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
    storeBigEndian(v0, block);
    storeBigEndian(v1, block + 4);
}

void decipherBlock(std::uint8_t* block, const std::array<std::uint32_t, 4>& k) {
    std::uint32_t v0 = loadBigEndian(block);
    std::uint32_t v1 = loadBigEndian(block + 4);
    std::uint32_t sum = kDelta * kCycles;
    for (int i = 0; i < kCycles; ++i) {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
        sum -= kDelta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
    }
    storeBigEndian(v0, block);
    storeBigEndian(v1, block + 4);
}

} // namespace

void xteaEcb(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction) {
    const std::array<std::uint32_t, 4> words{loadBigEndian(key.data()), loadBigEndian(key.data() + 4),
                                             loadBigEndian(key.data() + 8), loadBigEndian(key.data() + 12)};
    for (std::size_t offset = 0; offset + 8 <= blocks.size(); offset += 8) {
        if (direction == Direction::Encipher) {
            encipherBlock(blocks.data() + offset, words);
        } else {
            decipherBlock(blocks.data() + offset, words);
        }
    }
}

} // namespace mv::crypto
