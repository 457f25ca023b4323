#include "options/FontConversion.h"

#include "store/BookmarkRecord.h"

#include <algorithm>
#include <cmath>

namespace mv::options {
namespace {

constexpr int kNormalWeight = 400;
constexpr double kPointsPerInch = 72.0;
constexpr double kPixelsPerInch = 96.0;

} // namespace

StoredFont fromQFont(const QFont& font) {
    StoredFont stored{};
    const int pixels = font.pixelSize() > 0
                           ? font.pixelSize()
                           : static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerInch / kPointsPerInch));
    stored.height = -pixels;
    stored.weight = font.weight();
    stored.italic = font.italic() ? 1 : 0;
    stored.underline = font.underline() ? 1 : 0;
    stored.strikeOut = font.strikeOut() ? 1 : 0;
    store::setSlotText(stored.faceName, font.family());
    return stored;
}

QFont toQFont(const StoredFont& stored) {
    QFont font(store::slotText(stored.faceName));
    if (stored.height != 0) {
        // Both the character height (negative) and the cell height come out as a pixel size; the
        // few pixels of internal leading are not worth a font-metrics round trip.
        constexpr long long kLargestPixelSize = 1000;
        font.setPixelSize(static_cast<int>(std::clamp(std::llabs(stored.height), 1LL, kLargestPixelSize)));
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(stored.weight == 0 ? kNormalWeight : stored.weight, 1, 1000)));
    font.setItalic(stored.italic != 0);
    font.setUnderline(stored.underline != 0);
    font.setStrikeOut(stored.strikeOut != 0);
    return font;
}

} // namespace mv::options
