/*
 * Maps an address to a 32-bit fingerprint. The value is the MD5 of the address's UTF-16 bytes used
 * as the key of a feedback-stream cipher over a fixed four-byte seed, so any change to the
 * address, letter case included, changes the result.
 */
#include "store/Fingerprint.h"

#include "crypto/CipherSuite.h"
#include "store/BookmarkRecord.h"

#include <array>

namespace mv::store {

std::uint32_t computeFingerprint(QStringView address) {
    if (address.isEmpty()) {
        return kNoFingerprint;
    }
    std::array<std::uint8_t, crypto::kMd5Size> md5{};
    const std::span<const std::uint8_t> utf16(reinterpret_cast<const std::uint8_t*>(address.utf16()),
                                              static_cast<std::size_t>(address.size()) * 2);
    // A failed digest gives the same kNoFingerprint as an empty address.
    if (!crypto::digest(utf16, md5, crypto::Md5)) {
        return kNoFingerprint;
    }
    constexpr std::uint32_t kSeed = 0x5B17C3E4u;
    // The seed is laid out low byte first (E4 C3 17 5B), and the enciphered bytes are read back
    // the same way.
    std::array<std::uint8_t, 4> value{static_cast<std::uint8_t>(kSeed), static_cast<std::uint8_t>(kSeed >> 8),
                                      static_cast<std::uint8_t>(kSeed >> 16), static_cast<std::uint8_t>(kSeed >> 24)};
    crypto::applyCipher(value, md5, crypto::Direction::Encipher, crypto::FeedbackStream);
    return std::uint32_t{value[0]} | (std::uint32_t{value[1]} << 8) | (std::uint32_t{value[2]} << 16) |
           (std::uint32_t{value[3]} << 24);
}

} // namespace mv::store
