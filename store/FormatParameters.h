#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace mv::store {

// The constants both the database reader and writer use. The program holds them only enciphered
// and deciphers a copy when it needs one; files written with other values cannot be read.
struct FormatParameters {
    std::uint32_t threshold;    // payloads longer than this get a second header layer
    char firstMemberName[4];    // the header member, NUL-padded
    char secondMemberName[4];   // the payload member, NUL-padded
    std::uint32_t headerLength; // bytes of the header written to the header member
    std::uint32_t recordLength; // 1944
    std::uint32_t reserved20[3];
    std::uint8_t seed[8]; // the second header layer's key, enciphered
    std::uint32_t reserved40[2];

    std::string headerMemberName() const;
    std::string payloadMemberName() const;
    // The header's AES key: the two member-name slots, as stored.
    std::array<std::uint8_t, 8> memberNameKey() const;
    // The key of the second header layer: the seed deciphered under the built-in format key.
    std::array<std::uint8_t, 8> secondLayerKey() const;

    // Enciphers the parameters in place while they are not needed (an open password prompt),
    // and deciphers them again.
    bool seal();
    bool unseal();
};
static_assert(sizeof(FormatParameters) == 48);

// A deciphered copy of the program's parameters.
FormatParameters formatParameters();

} // namespace mv::store
