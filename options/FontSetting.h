#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation

namespace mv::options {

// A font as stored in the profile: the 92-byte logical-font record of the Windows profile, so
// that stored values keep their meaning across systems. FontConversion turns it into a QFont.
struct StoredFont {
    std::int32_t height; // negative: character height in pixels; positive: cell height
    std::int32_t width;
    std::int32_t escapement;
    std::int32_t orientation;
    std::int32_t weight; // 400 normal, 700 bold
    std::uint8_t italic;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    std::uint8_t charSet;
    std::uint8_t outPrecision;
    std::uint8_t clipPrecision;
    std::uint8_t quality;
    std::uint8_t pitchAndFamily;
    char16_t faceName[32];
};

static_assert(std::is_standard_layout_v<StoredFont> && sizeof(StoredFont) == 92);
static_assert(offsetof(StoredFont, weight) == 16);
static_assert(offsetof(StoredFont, italic) == 20);
static_assert(offsetof(StoredFont, pitchAndFamily) == 27);
static_assert(offsetof(StoredFont, faceName) == 28);

// The font of one list ("fonttree", "fonthot", "fontlast"), with its "is" flag.
class FontSetting {
public:
    FontSetting(foundation::AppSettings& settings, QString name) : settings_(settings), name_(std::move(name)) {}

    // The chosen font, when one was stored and can be read.
    std::optional<StoredFont> load() const;
    void store(const StoredFont& font);

private:
    foundation::AppSettings& settings_;
    QString name_;
};

} // namespace mv::options
