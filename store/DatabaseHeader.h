#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mv::store {

inline constexpr std::size_t kHeaderSize = 592;
inline constexpr std::uint32_t kHeaderConstant = 32;

using PasswordVerifier = std::array<std::uint8_t, 16>;

// The header block of a database file; the writer stores its first headerLength bytes.
struct DatabaseHeader {
    std::uint8_t stamp[16];
    std::uint32_t headerLength;
    std::uint32_t payloadLength;
    std::uint32_t itemCount;
    std::uint32_t constant;
    std::uint8_t reserved32[4];
    std::uint32_t passwordSet;
    std::uint8_t reserved40[16];
    std::uint32_t hotCount;
    std::uint8_t reserved60[20];
    std::uint8_t verifier[16];
    std::uint8_t reserved96[112];
    char16_t author[48];
    std::uint8_t reserved304[32];
    char16_t description[128];

    PasswordVerifier storedVerifier() const;
    void setVerifier(const PasswordVerifier& value);
    // The payload key: the last 8 bytes of the verifier, so a function of the password alone.
    std::array<std::uint8_t, 8> payloadKey() const;
};

static_assert(std::is_standard_layout_v<DatabaseHeader> && std::is_trivially_copyable_v<DatabaseHeader>);
static_assert(sizeof(DatabaseHeader) == kHeaderSize);
static_assert(offsetof(DatabaseHeader, headerLength) == 16);
static_assert(offsetof(DatabaseHeader, payloadLength) == 20);
static_assert(offsetof(DatabaseHeader, itemCount) == 24);
static_assert(offsetof(DatabaseHeader, constant) == 28);
static_assert(offsetof(DatabaseHeader, reserved32) == 32);
static_assert(offsetof(DatabaseHeader, passwordSet) == 36);
static_assert(offsetof(DatabaseHeader, reserved40) == 40);
static_assert(offsetof(DatabaseHeader, hotCount) == 56);
static_assert(offsetof(DatabaseHeader, reserved60) == 60);
static_assert(offsetof(DatabaseHeader, verifier) == 80);
static_assert(offsetof(DatabaseHeader, reserved96) == 96);
static_assert(offsetof(DatabaseHeader, author) == 208);
static_assert(offsetof(DatabaseHeader, reserved304) == 304);
static_assert(offsetof(DatabaseHeader, description) == 336);

DatabaseHeader zeroHeader();

// The empty password's verifier is the plain MD5 of nothing; any other password's is its MD5
// under KeyedBlockWrap with DES.
PasswordVerifier makeVerifier(const QString& password);
bool checkPassword(const QString& password, const PasswordVerifier& stored);

} // namespace mv::store
