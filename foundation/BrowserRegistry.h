#pragma once

#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "store/BrowserImages.h"

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation
namespace mv::foundation {
struct SetBlock;
} // namespace mv::foundation

namespace mv::foundation {

inline constexpr int kDefaultBrowserId = 10;
inline constexpr int kFirstBuiltInId = 11;
inline constexpr int kCustomBrowserId = 100;
inline constexpr int kBuiltInCount = 12;
inline constexpr int kFolderIcon = store::kFolderImage;
inline constexpr int kDefaultBrowserIcon = store::kDefaultBrowserImage;
inline constexpr int kFirstCustomIcon = 14;
// The sub id is one byte of the record.
inline constexpr int kMaxCustomBrowsers = 256;

struct BuiltInBrowser {
    QString windowsExecutable; // "firefox.exe"
    QStringList linuxExecutables;
    QString shortName;    // "Firefox", the check dialog's Browser column
    QString menuName;     // "Firefox", the name in menus and lists when the executable says no more
    QString iconResource; // ":/icons/browser-firefox.png"
};

const std::array<BuiltInBrowser, kBuiltInCount>& builtInBrowsers();

using store::BrowserChoice;
static_assert(kDefaultBrowserId == store::kDefaultBrowser);

struct BrowserMenuEntry {
    QString label;
    BrowserChoice browser;
};

struct BrowserChoiceRow {
    QString text;
    int image;
    std::uint32_t value; // browser id, or 100 + 65536 * sub id for a custom browser
};

// Where an icon of the shared list comes from: a resource path, or a desktop entry's Icon value
// (a theme icon name or a file path).
struct IconSource {
    QString name;
    bool fromResource;
};

// The browsers the program knows: the twelve built-in kinds recognised by their executable's
// name, and custom browsers learnt from the executables it meets. Safe to read from worker
// threads while the user-interface thread teaches it new executables.
class BrowserRegistry : public store::BrowserImages {
public:
    // Finds an executable's icon (the desktop entry that runs it); none means it cannot become a
    // custom browser.
    using IconLocator = std::function<std::optional<QString>(const QString& executable)>;
    // Finds a program by name on PATH; empty when absent.
    using ProgramFinder = std::function<QString(const QString& name)>;

    BrowserRegistry(IconLocator iconLocator = {}, ProgramFinder programFinder = {});

    // Default locations, then the custom browsers stored in the profile.
    void load(const foundation::AppSettings& settings, const foundation::SetBlock& set);
    void save(foundation::AppSettings& settings, foundation::SetBlock& set) const;
    // Forgets everything learnt (start of a new run, tests).
    void reset();

    BrowserChoice browserFromPath(const QString& executable) override;
    QString browserPath(int id, int subId) const;
    int browserIconIndex(const store::BookmarkRecord* record, bool linkTest) const;
    int linkImage(const store::BookmarkRecord& record) const override { return browserIconIndex(&record, true); }

    // The entries after the "Default browser" entry of a browser menu.
    std::vector<BrowserMenuEntry> menuEntries() const;
    BrowserChoice browserFromMenuPosition(int position) const;

    std::vector<BrowserChoiceRow> choiceRows() const;
    int choiceRowFor(int id, int subId) const;

    // The shared icon list: 0 folder, 1 default browser, 2-13 built-ins, then custom browsers.
    std::vector<IconSource> icons() const;

    bool isKnown(int position) const;
    QStringList customPaths() const;

private:
    struct State {
        std::array<bool, kBuiltInCount> known{};
        std::array<QString, kBuiltInCount> paths;
        QStringList customPaths;
        QStringList customIcons;
    };

    void findDefaultLocations(State& state) const;
    BrowserChoice builtInChoice(int position) const;
    // Callers hold the lock.
    std::optional<BrowserChoice> knownCustom(const QString& executable) const;
    std::vector<int> knownPositions() const;
    // The names lists and menus show; callers hold the lock.
    QString builtInName(int position) const;
    QString customName(qsizetype n) const;

    IconLocator iconLocator_;
    ProgramFinder programFinder_;
    mutable QReadWriteLock lock_;
    State state_;
};

// The built-in position whose executable this is, by file name: the Windows names and the
// same browsers' Linux executables, without regard to case. A bare name is never taken.
std::optional<int> builtInPositionFor(const QString& executable);

// The name people know the browser at `executable` by ("Firefox", "Chromium", "Google Chrome"),
// the same in every list and menu; `fallback` for an executable of no browser known by name.
QString browserName(const QString& executable, const QString& fallback);

// Web addresses open in the record's browser, everything else with the desktop's handler. The
// address to request when `address` is a web address (one without any colon gets "http://" in
// front); none for file paths, mail and help addresses.
std::optional<QString> webAddress(const QString& address);

} // namespace mv::foundation
