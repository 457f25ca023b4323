#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mv::foundation {

class AppSettings;

// The options block, stored enciphered under "Settings"/"Set". The field order is the stored
// layout; the reserved 32 bytes at offset 84 are kept as read.
struct SetBlock {
    std::uint32_t grabModifier1;
    std::uint32_t grabModifier2;
    std::uint32_t grabKey;
    std::uint32_t panelModifier1;
    std::uint32_t panelModifier2;
    std::uint32_t panelKey;
    std::uint32_t hotItemCount;
    std::uint32_t lastItemCount;
    std::uint32_t reserved32;
    std::uint32_t lastListRows;
    std::uint32_t customBrowserCount;
    std::uint32_t itemSheetPage;
    std::uint32_t settingsSheetPage;
    std::uint32_t floatTransparency;
    std::uint32_t treeTextColour;
    std::uint32_t hotTextColour;
    std::uint32_t lastTextColour;
    std::uint32_t insertPosition; // 0 = under the root, 1 = under the selected item
    std::uint32_t notifyOnGrab;
    std::uint32_t expandWhileDragging;
    std::uint32_t checkForUpdate;
    std::uint8_t reserved84[32];
    std::uint32_t clearEmptyAfterCheck;
    std::uint32_t tooltipShowsLogin;

    static SetBlock defaults();
    // The stored block when it is exactly 124 bytes, otherwise the defaults.
    static SetBlock load(const AppSettings& settings);
    void save(AppSettings& settings) const;
};

static_assert(std::is_standard_layout_v<SetBlock> && sizeof(SetBlock) == 124);
static_assert(offsetof(SetBlock, hotItemCount) == 24);
static_assert(offsetof(SetBlock, lastListRows) == 36);
static_assert(offsetof(SetBlock, floatTransparency) == 52);
static_assert(offsetof(SetBlock, insertPosition) == 68);
static_assert(offsetof(SetBlock, checkForUpdate) == 80);
static_assert(offsetof(SetBlock, reserved84) == 84);
static_assert(offsetof(SetBlock, clearEmptyAfterCheck) == 116);
static_assert(offsetof(SetBlock, tooltipShowsLogin) == 120);

// A Windows-style rectangle: left, top, right, bottom in screen coordinates.
struct StoredRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    QRect toQRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    static StoredRect fromQRect(const QRect& rect);
};

enum class PanelTab : std::uint32_t { AllItems = 0, HotItems = 1, LastItems = 2 };

// The window state block, stored plain under "Settings"/"Status".
struct StatusBlock {
    std::uint32_t mainPanelVisible;
    std::uint32_t floatWindowVisible;
    std::uint32_t classicMode;
    std::uint32_t currentTabValue;
    StoredRect mainPanelRect;
    StoredRect floatWindowRect;

    static constexpr QSize kMainPanelSize{253, 520};
    static constexpr QSize kFloatWindowSize{40, 40};

    static StatusBlock defaults(const QSize& desktop);
    // The stored block when it is exactly 48 bytes, with each rectangle that no longer fits the
    // desktop replaced by its default.
    static StatusBlock load(const AppSettings& settings, const QSize& desktop);
    void save(AppSettings& settings) const;

    // A stored tab above 2 counts as the first tab.
    PanelTab currentTab() const;
    void setCurrentTab(PanelTab tab) { currentTabValue = static_cast<std::uint32_t>(tab); }

    // Centred horizontally, a third of the way down.
    static StoredRect defaultRect(const QSize& size, const QSize& desktop);
    static bool fitsDesktop(const StoredRect& rect, const QSize& desktop);
};

static_assert(std::is_standard_layout_v<StatusBlock> && sizeof(StatusBlock) == 48);
static_assert(offsetof(StatusBlock, currentTabValue) == 12);
static_assert(offsetof(StatusBlock, mainPanelRect) == 16);
static_assert(offsetof(StatusBlock, floatWindowRect) == 32);

// The plain values of "Settings" beside the two blocks. A profile without a key, or with a value
// that is not a number, reads as the default here, so that every reader agrees on a new profile.
// The panel's default hot key, Ctrl+Alt+Z, as virtual-key codes.
inline constexpr std::uint32_t kPanelHotKeyModifier1 = 0x11; // Ctrl
inline constexpr std::uint32_t kPanelHotKeyModifier2 = 0x12; // Alt
inline constexpr std::uint32_t kPanelHotKeyKey = 0x5A;       // Z

struct GeneralSettings {
    static constexpr int kDefaultFilter = 1;
    static constexpr int kDefaultImport = 0;

    int filter = kDefaultFilter;      // "filter"
    int importState = kDefaultImport; // "import"
    QString path;                     // "path", empty until written
    bool reopenLastDatabase = true;   // "reopen_last"
    QString lastDatabase;             // "last_database": the database open at exit; empty for none
    int defaultsVersion = 0;          // "defaults": which changes of the defaults the profile has had

    static GeneralSettings load(const AppSettings& settings);
    void save(AppSettings& settings) const;
};

// Moves a profile onto the defaults changed since it was written, once: a panel hot key still at
// Ctrl+Z, the earlier default, becomes Ctrl+Alt+Z. A hot key the user chose stays. True when the
// options block changed.
bool updateOldDefaults(SetBlock& block, GeneralSettings& general);

} // namespace mv::foundation
