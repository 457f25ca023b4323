/*
 * Keeps one font in the "Settings" section as two values: the raw 92 bytes of a StoredFont under
 * the font's name, and an integer flag under "is" plus that name. load() returns a font only when
 * the flag is exactly 1 and the bytes are exactly the record's size. store() writes the bytes
 * first and sets the flag after them.
 */
#include "options/FontSetting.h"

#include "foundation/AppSettings.h"
#include <cstring>

namespace mv::options {
namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

std::optional<StoredFont> FontSetting::load() const {
    if (settings_.readInt(kSection, QStringLiteral("is") + name_, 0) != 1) {
        return std::nullopt;
    }
    const QByteArray bytes = settings_.readBinary(kSection, name_);
    // A value of any other length is treated as unreadable rather than copied in part.
    if (bytes.size() != static_cast<qsizetype>(sizeof(StoredFont))) {
        return std::nullopt;
    }
    StoredFont stored{};
    std::memcpy(&stored, bytes.constData(), sizeof stored);
    return stored;
}

void FontSetting::store(const StoredFont& stored) {
    settings_.writeBinary(kSection, name_,
                          QByteArray(reinterpret_cast<const char*>(&stored), static_cast<qsizetype>(sizeof stored)));
    settings_.writeInt(kSection, QStringLiteral("is") + name_, 1);
}

} // namespace mv::options
