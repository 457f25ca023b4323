/*
 * Loads and saves the program's options in the "Settings" section of AppSettings. They come in
 * three forms: the fixed-size SetBlock, which is enciphered in place on the way in and out; the
 * fixed-size StatusBlock, which is stored plain; and GeneralSettings, a set of plain int and
 * string values. A block whose stored size differs from its struct size reads as its defaults.
 * StatusBlock also resets each window rectangle that no longer fits the given desktop.
 * updateOldDefaults takes a loaded SetBlock and GeneralSettings pair and changes both in memory.
 */
#include "foundation/SettingsBlocks.h"

#include "crypto/CipherSuite.h"
#include "foundation/AppSettings.h"

#include <cstring>
#include <span>

namespace mv::foundation {
namespace {

const QString kSection = QStringLiteral("Settings");
const QString kSetKey = QStringLiteral("Set");
const QString kStatusKey = QStringLiteral("Status");
const QString kFilterKey = QStringLiteral("filter");
const QString kImportKey = QStringLiteral("import");
const QString kPathKey = QStringLiteral("path");
const QString kReopenLastKey = QStringLiteral("reopen_last");
const QString kLastDatabaseKey = QStringLiteral("last_database");
const QString kDefaultsKey = QStringLiteral("defaults");
constexpr int kCurrentDefaults = 1;

// The stored bytes are copied over the block only when their count equals sizeof(Block). Any other
// length leaves the block untouched and returns false, so the caller falls back to defaults
// instead of using a partial struct.
template <typename Block> bool readExact(const AppSettings& settings, const QString& key, Block& block) {
    const QByteArray stored = settings.readBinary(kSection, key);
    if (stored.size() != static_cast<qsizetype>(sizeof(Block))) {
        return false;
    }
    std::memcpy(&block, stored.constData(), sizeof(Block));
    return true;
}

// These are the raw struct bytes in memory order, padding included; the header's static_asserts
// pin the layout they rely on.
template <typename Block> QByteArray bytesOf(const Block& block) {
    return QByteArray(reinterpret_cast<const char*>(&block), static_cast<qsizetype>(sizeof(Block)));
}

// The test is half-open: a point at x == width or y == height is off the desktop.
bool onDesktop(std::int32_t x, std::int32_t y, const QSize& desktop) {
    return x >= 0 && y >= 0 && x < desktop.width() && y < desktop.height();
}

} // namespace

SetBlock SetBlock::defaults() {
    SetBlock block{};
    block.grabModifier1 = 17;
    block.grabKey = 192;
    // Ctrl+Alt+Z: Ctrl+Z, the earlier default, is undo in every program.
    block.panelModifier1 = kPanelHotKeyModifier1;
    block.panelModifier2 = kPanelHotKeyModifier2;
    block.panelKey = kPanelHotKeyKey;
    block.hotItemCount = 20;
    block.lastItemCount = 20;
    block.floatTransparency = 228;
    block.insertPosition = 1;
    block.notifyOnGrab = 1;
    block.checkForUpdate = 1;
    block.clearEmptyAfterCheck = 1;
    // Passwords are shown only when the user asks: a tooltip appears for whoever looks at the screen.
    block.tooltipShowsLogin = 0;
    return block;
}

SetBlock SetBlock::load(const AppSettings& settings) {
    SetBlock block{};
    if (!readExact(settings, kSetKey, block)) {
        return defaults();
    }
    // All 124 bytes, reserved ones included, are deciphered in place, and only after the size
    // check has passed.
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(&block), sizeof block);
    crypto::keyedBlockWrap(bytes, crypto::Direction::Decipher, crypto::Aes128);
    return block;
}

void SetBlock::save(AppSettings& settings) const {
    // A copy is enciphered, so the caller's block stays plain after saving.
    SetBlock copy = *this;
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(&copy), sizeof copy);
    crypto::keyedBlockWrap(bytes, crypto::Direction::Encipher, crypto::Aes128);
    settings.writeBinary(kSection, kSetKey, bytesOf(copy));
}

StoredRect StoredRect::fromQRect(const QRect& rect) {
    // QRect's right() and bottom() are inclusive, while the stored edges are exclusive. A QRect at
    // (10,20) of size 100x50 is stored with right 110 and bottom 70, and toQRect subtracts the 1
    // again.
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

StoredRect StatusBlock::defaultRect(const QSize& size, const QSize& desktop) {
    StoredRect rect{};
    // On a 1920x1080 desktop the 253x520 panel gets left 833, right 1086, top 186 and bottom 706.
    rect.left = (desktop.width() - size.width()) / 2;
    rect.right = (desktop.width() + size.width()) / 2;
    rect.top = (desktop.height() - size.height()) / 3;
    rect.bottom = rect.top + size.height();
    return rect;
}

bool StatusBlock::fitsDesktop(const StoredRect& rect, const QSize& desktop) {
    // The sizes are computed in 64 bits, so right - left cannot overflow for extreme stored int32
    // values.
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
    if (width > desktop.width() || height > desktop.height()) {
        return false;
    }
    // Only the top corners are tested. A rectangle hanging half off the left edge keeps its place,
    // because its top-right corner is still on screen.
    return onDesktop(rect.left, rect.top, desktop) || onDesktop(rect.right, rect.top, desktop);
}

StatusBlock StatusBlock::defaults(const QSize& desktop) {
    StatusBlock block{};
    block.floatWindowVisible = 1;
    block.mainPanelRect = defaultRect(kMainPanelSize, desktop);
    block.floatWindowRect = defaultRect(kFloatWindowSize, desktop);
    return block;
}

StatusBlock StatusBlock::load(const AppSettings& settings, const QSize& desktop) {
    StatusBlock block{};
    if (!readExact(settings, kStatusKey, block)) {
        return defaults(desktop);
    }
    // Each rectangle is checked on its own, so a good one survives while the other is reset.
    if (!fitsDesktop(block.mainPanelRect, desktop)) {
        block.mainPanelRect = defaultRect(kMainPanelSize, desktop);
    }
    if (!fitsDesktop(block.floatWindowRect, desktop)) {
        block.floatWindowRect = defaultRect(kFloatWindowSize, desktop);
    }
    return block;
}

void StatusBlock::save(AppSettings& settings) const {
    settings.writeBinary(kSection, kStatusKey, bytesOf(*this));
}

PanelTab StatusBlock::currentTab() const {
    // Values 0 to 2 map straight onto the enum; any larger value, such as 7, gives AllItems.
    return currentTabValue > 2 ? PanelTab::AllItems : static_cast<PanelTab>(currentTabValue);
}

GeneralSettings GeneralSettings::load(const AppSettings& settings) {
    GeneralSettings values;
    values.filter = settings.readInt(kSection, kFilterKey, kDefaultFilter);
    values.importState = settings.readInt(kSection, kImportKey, kDefaultImport);
    values.path = settings.readString(kSection, kPathKey);
    values.reopenLastDatabase = settings.readInt(kSection, kReopenLastKey, 1) != 0;
    // A profile without the "defaults" key reads as version 0, so updateOldDefaults treats it as
    // never updated.
    values.defaultsVersion = settings.readInt(kSection, kDefaultsKey, 0);
    values.lastDatabase = settings.readString(kSection, kLastDatabaseKey);
    return values;
}

void GeneralSettings::save(AppSettings& settings) const {
    settings.writeInt(kSection, kFilterKey, filter);
    settings.writeInt(kSection, kImportKey, importState);
    settings.writeString(kSection, kPathKey, path);
    settings.writeInt(kSection, kReopenLastKey, reopenLastDatabase ? 1 : 0);
    settings.writeInt(kSection, kDefaultsKey, defaultsVersion);
    settings.writeString(kSection, kLastDatabaseKey, lastDatabase);
}

bool updateOldDefaults(SetBlock& block, GeneralSettings& general) {
    // The version is raised before the hot key is looked at, so a key the user chose is never
    // tested again. The raised version lasts only if the caller saves general, even when this
    // returns false.
    if (general.defaultsVersion >= kCurrentDefaults) {
        return false;
    }
    general.defaultsVersion = kCurrentDefaults;
    constexpr std::uint32_t kCtrl = 0x11;
    constexpr std::uint32_t kZ = 0x5A;
    // Only the exact old default moves: 0x11 with no second modifier and key 0x5A. Setting Alt as
    // the second modifier makes it Ctrl+Alt+Z and leaves the first modifier and the key unchanged.
    if (block.panelModifier1 != kCtrl || block.panelModifier2 != 0 || block.panelKey != kZ) {
        return false;
    }
    block.panelModifier2 = kPanelHotKeyModifier2;
    return true;
}

} // namespace mv::foundation
