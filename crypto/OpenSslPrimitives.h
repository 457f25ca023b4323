#pragma once

#include "crypto/CipherSuite.h"

#include <cstdint>
#include <span>

namespace mv::crypto::openssl {

// The standard primitives come from libcrypto. DES, Blowfish and RC4 live in OpenSSL 3's legacy
// provider, so they are fetched from a library context of our own that loads the legacy and the
// default providers; the process-wide default context is left as the system configured it.
bool legacyProviderAvailable();

enum class EcbCipher { Des, Blowfish, Aes128 };

// ECB over whole blocks, no padding. The caller has already rounded the length to whole blocks.
bool applyEcb(EcbCipher cipher, std::span<std::uint8_t> blocks, std::span<const std::uint8_t> key, Direction direction);

// RC4 keystream XORed into the buffer; the same operation both ways.
bool applyRc4(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key);

// Unlike the public digest function these accept an empty input (MD5 of nothing is well defined
// and the empty password's verifier depends on it).
bool md5(std::span<const std::uint8_t> input, std::span<std::uint8_t, kMd5Size> output);
bool sha1(std::span<const std::uint8_t> input, std::span<std::uint8_t, kSha1Size> output);
// Uses the processor's SHA instructions where it has them: several times faster than Qt's own.
bool sha256(std::span<const std::uint8_t> input, std::span<std::uint8_t, kSha256Size> output);

bool randomBytes(std::span<std::uint8_t> output);

} // namespace mv::crypto::openssl
