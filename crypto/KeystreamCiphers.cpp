/*
 * Two keyed byte transforms share one RC4 generator. feedbackStream draws eight keystream bytes
 * per buffer byte and threads a feedback byte through the whole buffer, so both directions must
 * start with the same key and cover the same bytes in the same order. rc4Block16 draws 512 bytes
 * once into two tables and runs four invertible passes over each 16-byte block on its own.
 * Deciphering runs the inverse passes in reverse order.
 */
#include "crypto/KeystreamCiphers.h"

namespace mv::crypto {

// The RC4 key schedule shuffles the identity permutation 256 times, with key bytes cycling by n %
// key.size(), so a 5-byte key is read as 0..4, 0..4 and so on; j wraps mod 256.
Rc4Generator::Rc4Generator(std::span<const std::uint8_t> key) {
    for (std::size_t n = 0; n < state_.size(); ++n) {
        state_[n] = static_cast<std::uint8_t>(n);
    }
    std::uint8_t j = 0;
    for (std::size_t n = 0; n < state_.size(); ++n) {
        j = static_cast<std::uint8_t>(j + state_[n] + key[n % key.size()]);
        std::swap(state_[n], state_[j]);
    }
}

// i and j start at zero, so the first call uses i = 1. The result is the state byte at the sum of
// the two swapped bytes, mod 256.
std::uint8_t Rc4Generator::next() {
    i_ = static_cast<std::uint8_t>(i_ + 1);
    j_ = static_cast<std::uint8_t>(j_ + state_[i_]);
    std::swap(state_[i_], state_[j_]);
    return state_[static_cast<std::uint8_t>(state_[i_] + state_[j_])];
}

namespace {

constexpr int kFeedbackSteps = 4;

std::uint8_t add(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a + b);
}
std::uint8_t subtract(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a - b);
}

} // namespace

void feedbackStream(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key, Direction direction) {
    Rc4Generator generator(key);
    // The feedback is seeded from the first keystream byte and then absorbs each plain byte, so
    // one changed byte alters every later output byte.
    std::uint8_t feedback = generator.next();
    std::array<std::uint8_t, kFeedbackSteps> x{};
    std::array<std::uint8_t, kFeedbackSteps> y{};
    for (std::uint8_t& byte : buffer) {
        for (int k = 0; k < kFeedbackSteps; ++k) {
            x[k] = generator.next();
            y[k] = generator.next();
        }
        if (direction == Direction::Encipher) {
            feedback ^= byte;
            // c starts as x0 ^ f, then alternates mod-256 additions of y0..y3 with XORs of x1..x3.
            std::uint8_t c = x[0] ^ feedback;
            for (int k = 0; k < kFeedbackSteps; ++k) {
                c = add(c, y[k]);
                if (k + 1 < kFeedbackSteps) {
                    c ^= x[k + 1];
                }
            }
            byte = c;
        } else {
            std::uint8_t d = byte;
            // Peeling the layers from y3 back to x1 leaves (x0 ^ f) + y0, where f is the old
            // feedback XORed with this plain byte.
            for (int k = kFeedbackSteps - 1; k >= 1; --k) {
                d = subtract(d, y[k]) ^ x[k];
            }
            // x0 ^ f_old ^ (x0 ^ f_old ^ plain) is the plain byte, which then updates the feedback
            // exactly as enciphering did.
            const std::uint8_t plain = x[0] ^ feedback ^ subtract(d, y[0]);
            byte = plain;
            feedback ^= plain;
        }
    }
}

namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kSegment = 64;
constexpr std::size_t kReadsPerByte = 4;

// The two tables, each four 64-byte segments; segment s serves pass s.
struct PassTables {
    std::array<std::uint8_t, 256> xorTable{};
    std::array<std::uint8_t, 256> addTable{};
};

// Alternate draws fill the two tables; pass s reads entries s*64 to s*64+63 of each.
PassTables makeTables(std::span<const std::uint8_t> key) {
    Rc4Generator generator(key);
    PassTables tables;
    for (std::size_t n = 0; n < 256; ++n) {
        tables.xorTable[n] = generator.next();
        tables.addTable[n] = generator.next();
    }
    return tables;
}

// One byte's four xor-then-add steps with the table bytes at `s1` and `s2`.
std::uint8_t mix(std::uint8_t x, const std::uint8_t* s1, const std::uint8_t* s2) {
    for (std::size_t r = 0; r < kReadsPerByte; ++r) {
        x = add(x ^ s1[r], s2[r]);
    }
    return x;
}

std::uint8_t unmix(std::uint8_t x, const std::uint8_t* s1, const std::uint8_t* s2) {
    for (std::size_t r = kReadsPerByte; r-- > 0;) {
        x = subtract(x, s2[r]) ^ s1[r];
    }
    return x;
}

enum class PassKind { Chained, Final };
enum class Order { Forward, Backward };

std::size_t positionAt(std::size_t step, Order order) {
    return order == Order::Forward ? step : kBlock - 1 - step;
}

// The two table segments a pass reads.
struct Segment {
    const std::uint8_t* s1;
    const std::uint8_t* s2;
};

Segment segmentOf(const PassTables& tables, std::size_t segment) {
    return {tables.xorTable.data() + segment * kSegment, tables.addTable.data() + segment * kSegment};
}

// A chained pass feeds each output byte into the next; the final pass feeds the running xor of
// the input bytes. Table bytes are taken in processing order, four per byte.
void pass(std::uint8_t* block, const PassTables& tables, std::size_t segment, PassKind kind, Order order) {
    const auto [s1, s2] = segmentOf(tables, segment);
    std::uint8_t chain = 0;
    for (std::size_t step = 0; step < kBlock; ++step) {
        std::uint8_t& byte = block[positionAt(step, order)];
        // The table offset follows the step, not the position, so a backward pass also reads its
        // segment from the start; 16 steps of 4 reads use exactly 64 bytes.
        const std::size_t t = step * kReadsPerByte;
        if (kind == PassKind::Chained) {
            byte = mix(byte ^ chain, s1 + t, s2 + t);
            chain = byte;
        } else {
            chain ^= byte;
            byte = mix(chain, s1 + t, s2 + t);
        }
    }
}

void inversePass(std::uint8_t* block, const PassTables& tables, std::size_t segment, PassKind kind, Order order) {
    const auto [s1, s2] = segmentOf(tables, segment);
    std::uint8_t chain = 0;
    for (std::size_t step = 0; step < kBlock; ++step) {
        std::uint8_t& byte = block[positionAt(step, order)];
        const std::size_t t = step * kReadsPerByte;
        const std::uint8_t enciphered = byte;
        if (kind == PassKind::Chained) {
            // The chain is the enciphered byte, because mix's output fed the next step when
            // enciphering.
            byte = unmix(enciphered, s1 + t, s2 + t) ^ chain;
            chain = enciphered;
        } else {
            // The unmixed value is the running XOR; XORing it with the previous running value
            // recovers the single input byte.
            const std::uint8_t running = unmix(enciphered, s1 + t, s2 + t);
            byte = running ^ chain;
            chain = running;
        }
    }
}

} // namespace

void rc4Block16(std::span<std::uint8_t> blocks, std::span<const std::uint8_t> key, Direction direction) {
    const PassTables tables = makeTables(key);
    // Only whole blocks are processed: with 40 bytes, offsets 0 and 16 run and bytes 32 to 39 stay
    // unchanged.
    for (std::size_t offset = 0; offset + kBlock <= blocks.size(); offset += kBlock) {
        std::uint8_t* block = blocks.data() + offset;
        if (direction == Direction::Encipher) {
            pass(block, tables, 0, PassKind::Chained, Order::Forward);
            pass(block, tables, 1, PassKind::Chained, Order::Backward);
            pass(block, tables, 2, PassKind::Chained, Order::Forward);
            pass(block, tables, 3, PassKind::Final, Order::Backward);
        } else {
            inversePass(block, tables, 3, PassKind::Final, Order::Backward);
            inversePass(block, tables, 2, PassKind::Chained, Order::Forward);
            inversePass(block, tables, 1, PassKind::Chained, Order::Backward);
            inversePass(block, tables, 0, PassKind::Chained, Order::Forward);
        }
    }
}

} // namespace mv::crypto
