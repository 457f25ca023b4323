#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mv::crypto {

enum class Direction { Encipher, Decipher };

// The numeric ids are the interface between callers and the dispatcher; they are stored nowhere.
enum CipherId : int {
    Rc4 = 101,
    Des = 102,
    Blowfish = 103,
    Aes128 = 104,
    Xtea = 105,
    Rc4Block16 = 106,
    FeedbackStream = 107,
};

enum DigestKind : int {
    Md5 = 1,
    Sha1 = 2,
};

inline constexpr std::size_t kMd5Size = 16;
inline constexpr std::size_t kSha1Size = 20;
inline constexpr std::size_t kSha256Size = 32;
inline constexpr std::size_t kStampSize = 16;
inline constexpr std::size_t kMinWrapBlock = 16;

// Applies cipher `id` in place. Block ciphers touch only the whole blocks of the buffer; the
// bytes after the last whole block stay as they are. An empty key selects the built-in default
// key for RC4 and is refused by every other cipher. Returns false for an empty buffer or an
// unknown id.
bool applyCipher(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key, Direction direction, int id);

// Kind 1 = MD5, kind 2 = SHA-1. Fails for an empty input, an unknown kind or a too small output.
bool digest(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, int kind);

// The first 8 bytes of the block are its key: they travel with the block, hidden under the
// built-in wrap key, and encipher the rest with cipher `id`. Blocks shorter than 16 bytes are refused.
bool keyedBlockWrap(std::span<std::uint8_t> block, Direction direction, int id);

// A 16-byte self-checking block: random bytes 8-15, and bytes 0-7 the same bytes under Blowfish
// keyed with themselves. A buffer that passes the check was made here and deciphered with the
// right key.
bool makeValidityStamp(std::span<std::uint8_t> buffer);
bool checkValidityStamp(std::span<const std::uint8_t> buffer);

} // namespace mv::crypto
