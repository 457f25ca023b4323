/*
 * Encodes text straight into a byte buffer. Each put first calls room() to reserve space, writes
 * there and then advances used_; room() flushes the filled part to the sink before growing the
 * buffer. finish() flushes the tail and reports whether any sink call failed. Without a sink,
 * take() hands over everything written.
 */
#include "exchange/Utf8Output.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace mv::exchange {
namespace {

// The starting buffer is 64 KiB; with a sink it grows only when a single request is larger than
// that.
constexpr std::size_t kChunk = std::size_t{1} << 16;

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

Utf8Output::Utf8Output(Sink sink) : sink_(std::move(sink)) {
    buffer_.resize(static_cast<qsizetype>(kChunk));
}

char* Utf8Output::room(std::size_t bytes) {
    const auto size = static_cast<std::size_t>(buffer_.size());
    // Example: size 65536, used 65530, 10 bytes asked: the 65530 bytes go to the sink and the
    // request then fits at 0. If 100000 bytes are asked, the buffer grows to max(100000, 131072) =
    // 131072.
    if (used_ + bytes > size) {
        if (sink_ && used_ > 0) {
            // failed_ is sticky: one refused chunk makes finish() return false even if later
            // chunks are taken.
            failed_ = !sink_(std::span<const char>(buffer_.constData(), used_)) || failed_;
            used_ = 0;
        }
        if (used_ + bytes > size) {
            buffer_.resize(static_cast<qsizetype>(std::max(used_ + bytes, 2 * size)));
        }
    }
    return buffer_.data() + used_;
}

void Utf8Output::put(std::string_view ascii) {
    if (ascii.empty()) {
        return; // an empty view may point nowhere, which memcpy may not be given
    }
    std::memcpy(room(ascii.size()), ascii.data(), ascii.size());
    used_ += ascii.size();
}

void Utf8Output::putSpaces(int count) {
    const auto length = static_cast<std::size_t>(std::max(count, 0));
    if (length == 0) {
        return;
    }
    std::memset(room(length), ' ', length);
    used_ += length;
}

void Utf8Output::putUtf16(std::u16string_view text) {
    // Three bytes are the most one UTF-16 unit takes (a surrogate pair takes four for two).
    char* const start = room(3 * text.size());
    char* out = start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // ASCII takes one byte; below 0x800 takes two, e.g. U+00E9 gives C3 A9.
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F
            // 98 80.
            const char32_t code = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[++i]} - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            *out++ = '?';
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    used_ += static_cast<std::size_t>(out - start);
}

void Utf8Output::putNumber(std::int64_t value) {
    // The longest int64, -9223372036854775808, is 20 characters, so to_chars always has room.
    constexpr std::size_t kDigits = 20;
    char* start = room(kDigits);
    used_ += static_cast<std::size_t>(std::to_chars(start, start + kDigits, value).ptr - start);
}

bool Utf8Output::finish() {
    if (sink_ && used_ > 0) {
        failed_ = !sink_(std::span<const char>(buffer_.constData(), used_)) || failed_;
        used_ = 0;
    }
    return !failed_;
}

QByteArray Utf8Output::take() {
    // Drops the reserved but unwritten tail, then leaves an empty buffer behind.
    buffer_.truncate(static_cast<qsizetype>(used_));
    used_ = 0;
    return std::exchange(buffer_, QByteArray());
}

} // namespace mv::exchange
