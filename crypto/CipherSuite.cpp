/*
 * Maps cipher ids to OpenSSL primitives or local routines and fits each key to its cipher: DES
 * gets exactly 8 bytes, AES-128 and XTEA get the key repeated to 16 bytes, and Blowfish takes it
 * as given. applyCipher checks its input, handles RC4 itself and passes the other ids to
 * applyBlockCipher. keyedBlockWrap and the validity stamp are both built on applyCipher.
 */
#include "crypto/CipherSuite.h"

#include "crypto/BuiltinKeys.h"
#include "crypto/KeystreamCiphers.h"
#include "crypto/OpenSslPrimitives.h"
#include "crypto/Xtea.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace mv::crypto {
namespace {

constexpr std::size_t kWrapKeySize = 8;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::span<std::uint8_t> wholeBlocks(std::span<std::uint8_t> buffer, std::size_t blockSize) {
    // Rounds down: a 20-byte buffer with 8-byte blocks gives its first 16 bytes, and a 5-byte
    // buffer gives an empty span.
    return buffer.first(buffer.size() - buffer.size() % blockSize);
}

std::array<std::uint8_t, 16> repeatedTo16(std::span<const std::uint8_t> key) {
    std::array<std::uint8_t, 16> repeated{};
    for (std::size_t n = 0; n < repeated.size(); ++n) {
        // Cycles the key: a 5-byte key k0..k4 becomes k0..k4 three times, then k0. It needs a
        // non-empty key, which applyCipher ensures before any block cipher is reached.
        repeated[n] = key[n % key.size()];
    }
    return repeated;
}

// DES takes exactly 8 key bytes; a shorter key is zero-filled rather than read past its end.
std::array<std::uint8_t, 8> desKey(std::span<const std::uint8_t> key) {
    std::array<std::uint8_t, 8> padded{};
    std::copy_n(key.begin(), std::min(key.size(), padded.size()), padded.begin());
    return padded;
}

bool applyBlockCipher(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key, Direction direction, int id) {
    switch (id) {
    case Des: {
        const auto blocks = wholeBlocks(buffer, 8);
        const auto k = desKey(key);
        // An empty block range counts as success without calling OpenSSL, so a 5-byte buffer
        // returns true unchanged.
        return blocks.empty() || openssl::applyEcb(openssl::EcbCipher::Des, blocks, k, direction);
    }
    case Blowfish: {
        const auto blocks = wholeBlocks(buffer, 8);
        return blocks.empty() || openssl::applyEcb(openssl::EcbCipher::Blowfish, blocks, key, direction);
    }
    case Aes128: {
        const auto blocks = wholeBlocks(buffer, 16);
        const auto k = repeatedTo16(key);
        return blocks.empty() || openssl::applyEcb(openssl::EcbCipher::Aes128, blocks, k, direction);
    }
    // The local routines report no failure, so these cases always return true.
    case Xtea:
        xteaEcb(wholeBlocks(buffer, 8), repeatedTo16(key), direction);
        return true;
    case Rc4Block16:
        rc4Block16(wholeBlocks(buffer, 16), key, direction);
        return true;
    // FeedbackStream gets the whole buffer, not only whole blocks, so it covers every byte.
    case FeedbackStream:
        feedbackStream(buffer, key, direction);
        return true;
    default:
        return false;
    }
}

} // namespace

bool applyCipher(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key, Direction direction, int id) {
    // The range test relies on the ids running without gaps from Rc4 (101) to FeedbackStream
    // (107).
    if (buffer.data() == nullptr || buffer.empty() || id < Rc4 || id > FeedbackStream) {
        return false;
    }
    // RC4 takes no direction: the same call enciphers and deciphers.
    if (id == Rc4) {
        if (key.empty()) {
            const std::string defaultKey = rc4DefaultKey();
            return openssl::applyRc4(buffer, bytesOf(defaultKey));
        }
        return openssl::applyRc4(buffer, key);
    }
    if (key.empty()) {
        return false;
    }
    return applyBlockCipher(buffer, key, direction, id);
}

bool digest(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, int kind) {
    if (input.empty() || input.data() == nullptr) {
        return false;
    }
    if (kind == Md5 && output.size() >= kMd5Size) {
        return openssl::md5(input, output.first<kMd5Size>());
    }
    if (kind == Sha1 && output.size() >= kSha1Size) {
        return openssl::sha1(input, output.first<kSha1Size>());
    }
    return false;
}

bool keyedBlockWrap(std::span<std::uint8_t> block, Direction direction, int id) {
    if (block.data() == nullptr || block.size() < kMinWrapBlock) {
        return false;
    }
    const std::string wrap = wrapKey();
    // The key is copied out first, so the body can still be enciphered with it after the first 8
    // bytes are hidden under the wrap key.
    std::array<std::uint8_t, kWrapKeySize> key{};
    std::copy_n(block.begin(), kWrapKeySize, key.begin());
    // Enciphering does the body under the plain 8-byte key, then those 8 bytes under the wrap key
    // with RC4; deciphering undoes them in the opposite order.
    if (direction == Direction::Encipher) {
        return applyCipher(block.subspan(kWrapKeySize), key, direction, id) &&
               applyCipher(block.first(kWrapKeySize), bytesOf(wrap), direction, Rc4);
    }
    if (!applyCipher(key, bytesOf(wrap), direction, Rc4)) {
        return false;
    }
    // The recovered key is written back into the block, so after deciphering the whole block is
    // plain.
    std::copy(key.begin(), key.end(), block.begin());
    return applyCipher(block.subspan(kWrapKeySize), key, direction, id);
}

bool makeValidityStamp(std::span<std::uint8_t> buffer) {
    if (buffer.data() == nullptr || buffer.size() < kStampSize) {
        return false;
    }
    // Bytes 0-7 get random data and are copied to 8-15; bytes 0-7 are then enciphered with
    // Blowfish keyed by 8-15, their own plain copy.
    if (!openssl::randomBytes(buffer.first(8))) {
        return false;
    }
    std::copy_n(buffer.begin(), 8, buffer.begin() + 8);
    return applyCipher(buffer.first(8), buffer.subspan(8, 8), Direction::Encipher, Blowfish);
}

bool checkValidityStamp(std::span<const std::uint8_t> buffer) {
    if (buffer.data() == nullptr || buffer.size() < kStampSize) {
        return false;
    }
    // A copy is deciphered, so the caller's buffer stays unchanged; the check passes when the
    // deciphered first half equals the second half.
    std::array<std::uint8_t, kStampSize> copy{};
    std::copy_n(buffer.begin(), kStampSize, copy.begin());
    const std::span<std::uint8_t> stamp(copy);
    return applyCipher(stamp.first(8), stamp.subspan(8, 8), Direction::Decipher, Blowfish) &&
           std::equal(copy.begin(), copy.begin() + 8, copy.begin() + 8);
}

} // namespace mv::crypto
