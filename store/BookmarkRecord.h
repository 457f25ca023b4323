#pragma once

#include "store/SystemTime.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace mv::store {

static_assert(std::endian::native == std::endian::little, "records are read and written as little-endian memory");

inline constexpr std::uint32_t kNoFingerprint = 0xCCCCCCCCu;
inline constexpr std::uint32_t kRecordSize = 1944;
inline constexpr std::uint8_t kDefaultBrowser = 10;
// The longest title, address or comment a record holds (its 256-character slots keep a NUL).
inline constexpr int kMaxTextLength = 255;

// One tree item, folder or link: the unit of the database payload, so every offset is binding.
// Reserved bytes are zero in new records and carried unchanged through save and load.
struct BookmarkRecord {
    std::uint32_t size;
    std::uint8_t reserved4[8];
    std::uint8_t isLink;
    std::uint8_t expanded;
    std::uint8_t hot;
    std::uint8_t reserved15;
    std::int32_t level;
    std::uint8_t reserved20[4];
    std::int32_t hotIndex;
    std::uint32_t treeItem;
    std::uint8_t selected;
    std::uint8_t reserved33[7];
    SystemTime created;
    SystemTime lastVisited;
    std::uint8_t reserved72[24];
    std::uint8_t browser;
    std::uint8_t rate;
    std::uint8_t status;
    std::uint8_t browserVariant;
    std::int32_t visitCount;
    std::uint8_t reserved104[32];
    std::uint32_t fingerprint;
    std::uint8_t reserved140[12];
    char16_t title[256];
    char16_t address[256];
    char16_t comments[256];
    char16_t loginName[64];
    char16_t password[64];
};

static_assert(std::is_standard_layout_v<BookmarkRecord> && std::is_trivially_copyable_v<BookmarkRecord>);
static_assert(sizeof(BookmarkRecord) == kRecordSize);
static_assert(offsetof(BookmarkRecord, size) == 0);
static_assert(offsetof(BookmarkRecord, reserved4) == 4);
static_assert(offsetof(BookmarkRecord, isLink) == 12);
static_assert(offsetof(BookmarkRecord, expanded) == 13);
static_assert(offsetof(BookmarkRecord, hot) == 14);
static_assert(offsetof(BookmarkRecord, reserved15) == 15);
static_assert(offsetof(BookmarkRecord, level) == 16);
static_assert(offsetof(BookmarkRecord, reserved20) == 20);
static_assert(offsetof(BookmarkRecord, hotIndex) == 24);
static_assert(offsetof(BookmarkRecord, treeItem) == 28);
static_assert(offsetof(BookmarkRecord, selected) == 32);
static_assert(offsetof(BookmarkRecord, reserved33) == 33);
static_assert(offsetof(BookmarkRecord, created) == 40);
static_assert(offsetof(BookmarkRecord, lastVisited) == 56);
static_assert(offsetof(BookmarkRecord, reserved72) == 72);
static_assert(offsetof(BookmarkRecord, browser) == 96);
static_assert(offsetof(BookmarkRecord, rate) == 97);
static_assert(offsetof(BookmarkRecord, status) == 98);
static_assert(offsetof(BookmarkRecord, browserVariant) == 99);
static_assert(offsetof(BookmarkRecord, visitCount) == 100);
static_assert(offsetof(BookmarkRecord, reserved104) == 104);
static_assert(offsetof(BookmarkRecord, fingerprint) == 136);
static_assert(offsetof(BookmarkRecord, reserved140) == 140);
static_assert(offsetof(BookmarkRecord, title) == 152);
static_assert(offsetof(BookmarkRecord, address) == 664);
static_assert(offsetof(BookmarkRecord, comments) == 1176);
static_assert(offsetof(BookmarkRecord, loginName) == 1688);
static_assert(offsetof(BookmarkRecord, password) == 1816);

// Fixed UTF-16 slots hold at most capacity - 1 characters and always end in NUL.
template <std::size_t N> void setSlotText(char16_t (&slot)[N], QStringView text) {
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(text.size()), N - 1);
    std::copy_n(text.utf16(), count, slot);
    std::fill(slot + count, slot + N, u'\0');
}

// Reads up to the first NUL, or the whole slot when a file left it unterminated.
template <std::size_t N> QString slotText(const char16_t (&slot)[N]) {
    const std::size_t length = std::find(slot, slot + N, u'\0') - slot;
    return QString(reinterpret_cast<const QChar*>(slot), static_cast<qsizetype>(length));
}

// The same text in place, for reading without a copy.
template <std::size_t N> std::u16string_view slotView(const char16_t (&slot)[N]) {
    return {slot, static_cast<std::size_t>(std::find(slot, slot + N, u'\0') - slot)};
}

template <std::size_t N> bool slotIsEmpty(const char16_t (&slot)[N]) {
    return slot[0] == u'\0';
}

// A zeroed record with its size set: the starting point of every new record.
BookmarkRecord blankRecord();

} // namespace mv::store
