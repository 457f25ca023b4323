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

// ECB maps equal blocks to equal blocks, and a database payload repeats itself a lot: most of a
// record is the zero padding of its text slots, and records are 243 blocks long, so fields that
// records share (size, flags, times of one import, browser) fall on equal blocks too. A block met
// recently takes the result remembered for it; only the others are computed, gathered in groups
// of eight so that they still run in lockstep.
class BlockMemo {
public:
    BlockMemo(const RoundKeys& keys, bool encipher) : keys_(keys), encipher_(encipher) {
        // Every slot starts as the zero block's pair: a slot is only consulted for blocks whose
        // hash names it, so the pair is right wherever it is found.
        std::array<std::uint8_t, 8> zero{};
        std::array<std::uint8_t, 8> zeroCipher{};
        encipherGroup<1>(zeroCipher.data(), keys_);
        const std::uint64_t plain = load(zero.data());
        const std::uint64_t cipher = load(zeroCipher.data());
        slots_.fill(encipher ? Slot{plain, cipher} : Slot{cipher, plain});
    }

    void run(std::span<std::uint8_t> blocks) {
        for (std::size_t offset = 0; offset + 8 <= blocks.size(); offset += 8) {
            std::uint8_t* block = blocks.data() + offset;
            const std::uint64_t input = load(block);
            const Slot& slot = slots_[slotOf(input)];
            if (slot.input == input) {
                store(slot.output, block);
                continue;
            }
            pending_[waiting_++] = block;
            if (waiting_ == kGroup) {
                runPending();
            }
        }
        runPending();
    }

private:
    struct Slot {
        std::uint64_t input;
        std::uint64_t output;
    };
    static constexpr std::size_t kSlotBits = 10;

    static std::uint64_t load(const std::uint8_t* bytes) {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    static void store(std::uint64_t value, std::uint8_t* bytes) { std::memcpy(bytes, &value, sizeof value); }
    static std::size_t slotOf(std::uint64_t input) {
        return static_cast<std::size_t>((input * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
    }

    // The blocks waiting are computed together (fewer than eight one by one) and remembered.
    void runPending() {
        std::array<std::uint64_t, kGroup> inputs{};
        for (std::size_t n = 0; n < waiting_; ++n) {
            inputs[n] = load(pending_[n]);
            std::memcpy(group_.data() + 8 * n, pending_[n], 8);
        }
        if (waiting_ == kGroup) {
            runGroup(group_.data(), keys_, encipher_);
        } else {
            runTail(std::span(group_.data(), 8 * waiting_), 0, keys_, encipher_);
        }
        for (std::size_t n = 0; n < waiting_; ++n) {
            std::memcpy(pending_[n], group_.data() + 8 * n, 8);
            slots_[slotOf(inputs[n])] = {inputs[n], load(pending_[n])};
        }
        waiting_ = 0;
    }

    const RoundKeys& keys_;
    bool encipher_;
    std::array<Slot, std::size_t{1} << kSlotBits> slots_;
    std::array<std::uint8_t*, kGroup> pending_{};
    std::size_t waiting_ = 0;
    std::array<std::uint8_t, kGroupBytes> group_{};
};

} // namespace

void xteaEcb(std::span<std::uint8_t> blocks, const std::array<std::uint8_t, 16>& key, Direction direction) {
    const RoundKeys keys = roundKeysOf(key);
    BlockMemo(keys, direction == Direction::Encipher).run(blocks);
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
