/*
 * Computes and checks the 16-byte password verifier held in the database header, and copies the
 * verifier and payload key out of the header's raw byte array. A verifier starts as the MD5 of the
 * password's UTF-16 buffer. makeVerifier enciphers that digest with KeyedBlockWrap, and
 * checkPassword deciphers the stored value the same way before comparing it with a fresh digest,
 * so the two must stay paired on cipher and direction.
 */
#include "store/DatabaseHeader.h"

#include "crypto/CipherSuite.h"
#include "crypto/OpenSslPrimitives.h"

#include <algorithm>
#include <cstring>

namespace mv::store {
namespace {

// Hashes the raw UTF-16 code units, two bytes per QChar and no terminator, so "ab" hashes 4 bytes.
PasswordVerifier md5OfUtf16(const QString& password) {
    PasswordVerifier digest{};
    const std::span<const std::uint8_t> utf16(reinterpret_cast<const std::uint8_t*>(password.utf16()),
                                              static_cast<std::size_t>(password.size()) * 2);
    crypto::openssl::md5(utf16, digest);
    return digest;
}

} // namespace

PasswordVerifier DatabaseHeader::storedVerifier() const {
    PasswordVerifier value{};
    std::copy(std::begin(verifier), std::end(verifier), value.begin());
    return value;
}

void DatabaseHeader::setVerifier(const PasswordVerifier& value) {
    std::copy(value.begin(), value.end(), verifier);
}

std::array<std::uint8_t, 8> DatabaseHeader::payloadKey() const {
    std::array<std::uint8_t, 8> key{};
    // Only bytes 8 to 15 of the verifier form the key; the first 8 bytes play no part in it.
    std::copy(verifier + 8, verifier + 16, key.begin());
    return key;
}

DatabaseHeader zeroHeader() {
    DatabaseHeader header{};
    return header;
}

PasswordVerifier makeVerifier(const QString& password) {
    PasswordVerifier verifier = md5OfUtf16(password);
    if (!password.isEmpty()) {
        crypto::keyedBlockWrap(verifier, crypto::Direction::Encipher, crypto::Des);
    }
    return verifier;
}

bool checkPassword(const QString& password, const PasswordVerifier& stored) {
    PasswordVerifier unwrapped = stored;
    // An empty password skips the unwrap, as it does in makeVerifier, so its stored verifier is
    // compared as a plain digest.
    if (!password.isEmpty()) {
        crypto::keyedBlockWrap(unwrapped, crypto::Direction::Decipher, crypto::Des);
    }
    return unwrapped == md5OfUtf16(password);
}

} // namespace mv::store
