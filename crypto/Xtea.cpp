#include "crypto/Xtea.h"

#include <cstring>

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

// The per-half-round keys, sum + k[...], are the same for every block: compute them once.
struct RoundKeys {
    std::array<std::uint32_t, kCycles> first{};  // added before sum advances
    std::array<std::uint32_t, kCycles> second{}; // added after
};

RoundKeys roundKeys(const std::array<std::uint32_t, 4>& k) {
    RoundKeys keys;
    std::uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        keys.first[i] = sum + k[sum & 3];
        sum += kDelta;
        keys.second[i] = sum + k[(sum >> 11) & 3];
    }
    return keys;
}

std::uint32_t mixWord(std::uint32_t v) {
    return ((v << 4) ^ (v >> 5)) + v;
}

// Blocks are independent in ECB, so a group of them runs in lockstep: the compiler turns the
// lane loops into vector instructions, several times faster than one dependency chain per block.
template <std::size_t Lanes> struct BlockGroup {
    std::array<std::uint32_t, Lanes> v0{};
    std::array<std::uint32_t, Lanes> v1{};

    explicit BlockGroup(const std::uint8_t* blocks) {
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            v0[lane] = loadBigEndian(blocks + 8 * lane);
            v1[lane] = loadBigEndian(blocks + 8 * lane + 4);
        }
    }
    void store(std::uint8_t* blocks) const {
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            storeBigEndian(v0[lane], blocks + 8 * lane);
            storeBigEndian(v1[lane], blocks + 8 * lane + 4);
        }
    }
};

template <std::size_t Lanes> void encipherGroup(std::uint8_t* blocks, const RoundKeys& keys) {
    BlockGroup<Lanes> g(blocks);
    for (int i = 0; i < kCycles; ++i) {
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            g.v0[lane] += mixWord(g.v1[lane]) ^ keys.first[i];
        }
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            g.v1[lane] += mixWord(g.v0[lane]) ^ keys.second[i];
        }
    }
    g.store(blocks);
}

template <std::size_t Lanes> void decipherGroup(std::uint8_t* blocks, const RoundKeys& keys) {
    BlockGroup<Lanes> g(blocks);
    for (int i = kCycles - 1; i >= 0; --i) {
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            g.v1[lane] -= mixWord(g.v0[lane]) ^ keys.second[i];
        }
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            g.v0[lane] -= mixWord(g.v1[lane]) ^ keys.first[i];
        }
    }
    g.store(blocks);
}

constexpr std::size_t kGroup = 8;
constexpr std::size_t kGroupBytes = 8 * kGroup;

RoundKeys roundKeysOf(const std::array<std::uint8_t, 16>& key) {
    return roundKeys({loadBigEndian(key.data()), loadBigEndian(key.data() + 4), loadBigEndian(key.data() + 8),
                      loadBigEndian(key.data() + 12)});
}

void runGroup(std::uint8_t* group, const RoundKeys& keys, bool encipher) {
    encipher ? encipherGroup<kGroup>(group, keys) : decipherGroup<kGroup>(group, keys);
}

void runTail(std::span<std::uint8_t> blocks, std::size_t offset, const RoundKeys& keys, bool encipher) {
    for (; offset + 8 <= blocks.size(); offset += 8) {
        encipher ? encipherGroup<1>(blocks.data() + offset, keys) : decipherGroup<1>(blocks.data() + offset, keys);
    }
}

} // namespace

void xteaEcb(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction) {
    const RoundKeys keys = roundKeysOf(key);
    const bool encipher = direction == Direction::Encipher;
    // ECB maps equal blocks to equal blocks, and most of a record is the zero padding of its text
    // slots. A group that consists of the zero block (enciphering) or of the zero block's cipher
    // (deciphering) takes the group computed once here instead of 32 cycles of its own.
    std::array<std::uint8_t, kGroupBytes> zeros{};
    std::array<std::uint8_t, kGroupBytes> zeroCipher{};
    encipherGroup<kGroup>(zeroCipher.data(), keys);
    const std::uint8_t* known = encipher ? zeros.data() : zeroCipher.data();
    const std::uint8_t* knownResult = encipher ? zeroCipher.data() : zeros.data();
    std::size_t offset = 0;
    for (; offset + kGroupBytes <= blocks.size(); offset += kGroupBytes) {
        std::uint8_t* group = blocks.data() + offset;
        if (std::memcmp(group, known, kGroupBytes) == 0) {
            std::memcpy(group, knownResult, kGroupBytes);
        } else {
            runGroup(group, keys, encipher);
        }
    }
    runTail(blocks, offset, keys, encipher);
}

void xteaEcbEveryBlock(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction) {
    const RoundKeys keys = roundKeysOf(key);
    const bool encipher = direction == Direction::Encipher;
    std::size_t offset = 0;
    for (; offset + kGroupBytes <= blocks.size(); offset += kGroupBytes) {
        runGroup(blocks.data() + offset, keys, encipher);
    }
    runTail(blocks, offset, keys, encipher);
}

} // namespace mv::crypto
