/*
 * Supplies the program's format constants, which are kept only as a 48-byte enciphered table.
 * formatParameters copies that table into the struct and deciphers it in place. The accessors then
 * read member names and derive the header and second-layer keys from the deciphered fields, so
 * they give useful results only between unseal() and seal().
 */
#include "store/FormatParameters.h"

#include "crypto/BuiltinKeys.h"
#include "crypto/CipherSuite.h"

#include <algorithm>
#include <cstring>

namespace mv::store {
namespace {

// strnlen stops at the 4-byte slot, so a name filling all four bytes needs no terminator; "AB\0\0"
// gives "AB" and "ABCD" gives "ABCD".
std::string memberName(const char (&slot)[4]) {
    return std::string(slot, strnlen(slot, sizeof slot));
}

std::span<std::uint8_t> bytesOf(FormatParameters& parameters) {
    return {reinterpret_cast<std::uint8_t*>(&parameters), sizeof parameters};
}

// The parameters as sealed by KeyedBlockWrap with DES; see formatParameters().
constexpr std::array<std::uint8_t, 48> kSealedParameters{
    0x6e, 0xb2, 0x2b, 0x7a, 0x16, 0x52, 0xbc, 0xd4, 0x58, 0xda, 0xd8, 0x3b, 0x58, 0x45, 0x52, 0xb7,
    0x74, 0x05, 0xd6, 0x89, 0x33, 0x1e, 0xe8, 0x36, 0xe0, 0x43, 0x59, 0x36, 0x5f, 0x24, 0x31, 0x53,
    0x7c, 0x84, 0xd1, 0x87, 0x81, 0xd2, 0x66, 0x36, 0xe0, 0x43, 0x59, 0x36, 0x5f, 0x24, 0x31, 0x53};

} // namespace

std::string FormatParameters::headerMemberName() const {
    return memberName(firstMemberName);
}
std::string FormatParameters::payloadMemberName() const {
    return memberName(secondMemberName);
}

std::array<std::uint8_t, 8> FormatParameters::memberNameKey() const {
    std::array<std::uint8_t, 8> key{};
    // Copies the raw slots, NUL padding included, so the key differs from the concatenated names
    // whenever a name is shorter than four.
    std::memcpy(key.data(), firstMemberName, 4);
    std::memcpy(key.data() + 4, secondMemberName, 4);
    return key;
}

std::array<std::uint8_t, 8> FormatParameters::secondLayerKey() const {
    std::array<std::uint8_t, 8> key{};
    std::copy(std::begin(seed), std::end(seed), key.begin());
    const std::string format = crypto::formatKey();
    // Takes the first 16 bytes of formatKey(), so that string must hold at least 16 bytes.
    const std::span<const std::uint8_t> formatKey16(reinterpret_cast<const std::uint8_t*>(format.data()), 16);
    crypto::applyCipher(key, formatKey16, crypto::Direction::Decipher, crypto::FeedbackStream);
    return key;
}

bool FormatParameters::seal() {
    // Enciphers all 48 bytes in place; unseal reverses it with the same cipher.
    return crypto::keyedBlockWrap(bytesOf(*this), crypto::Direction::Encipher, crypto::Des);
}

bool FormatParameters::unseal() {
    return crypto::keyedBlockWrap(bytesOf(*this), crypto::Direction::Decipher, crypto::Des);
}

FormatParameters formatParameters() {
    FormatParameters parameters;
    // The table and the struct are both 48 bytes, so the copy fills every field before
    // deciphering.
    std::memcpy(&parameters, kSealedParameters.data(), sizeof parameters);
    parameters.unseal();
    return parameters;
}

} // namespace mv::store
