/*
 * Maps browser executables to the numeric choices (id, sub id, icon index) kept in bookmark
 * records, and maps those choices back to paths, names and icons for menus and lists. The twelve
 * built-in kinds sit at fixed positions of a static table. Custom browsers are appended in the
 * order they are met, up to 256, each with the icon its locator found. load builds a whole new
 * state without the lock, from the defaults found on PATH and then the stored custom paths, and
 * swaps it in. save writes the custom paths back. Public members that touch state_ take lock_; the
 * private helpers expect their caller to hold it.
 */
#include "foundation/BrowserRegistry.h"

#include "foundation/AppSettings.h"
#include "foundation/SettingsBlocks.h"
#include "platform/DesktopEntries.h"
#include "store/BookmarkRecord.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace mv::foundation {
namespace {

// Custom browser paths live in this section under the keys "1", "2", …, which save writes and load
// reads.
const QString kCustomSection = QStringLiteral("Settings\\CustomBrowser");
// The browser paths are kept in slots of 256 characters.
constexpr int kMaxBrowserPathLength = 255;

// Turns the short icon name into a resource path, e.g. "browser-ie" becomes
// ":/icons/browser-ie.png".
BuiltInBrowser builtIn(const char* windows, QStringList linuxNames, const char* shortName, const char* menuName,
                       const char* icon) {
    return {QString::fromLatin1(windows), std::move(linuxNames), QString::fromLatin1(shortName),
            QString::fromLatin1(menuName),
            QStringLiteral(":/icons/") + QString::fromLatin1(icon) + QStringLiteral(".png")};
}

// Takes the text after the last '/' or '\\', so Windows and Linux paths both work:
// "C:\\x\\firefox.exe" gives "firefox.exe". A bare "firefox" has no separator and gives an empty
// name.
QString fileNameOf(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

} // namespace

// A row's position fixes its id (kFirstBuiltInId + position) and its icon index (position + 2), so
// reordering rows changes what stored ids refer to.
const std::array<BuiltInBrowser, kBuiltInCount>& builtInBrowsers() {
    static const std::array<BuiltInBrowser, kBuiltInCount> table{
        builtIn("iexplore.exe", {}, "IE", "Internet Explorer", "browser-ie"),
        builtIn("firefox.exe",
                {QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("firefox-bin")}, "Firefox",
                "Firefox", "browser-firefox"),
        builtIn("safari.exe", {}, "Safari", "Safari", "browser-safari"),
        builtIn("chrome.exe",
                {QStringLiteral("chrome"), QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
                 QStringLiteral("chromium"), QStringLiteral("chromium-browser")},
                "Chrome", "Chrome", "browser-chrome"),
        builtIn("Opera.exe", {QStringLiteral("opera")}, "Opera", "Opera", "browser-opera"),
        builtIn("Maxthon.exe", {}, "Maxthon", "Maxthon", "browser-maxthon"),
        builtIn("Avant.exe", {}, "Avant", "Avant", "browser-avant"),
        builtIn("Sbrowser.exe", {}, "Slim", "Slim", "browser-slim"),
        builtIn("TheWorld.exe", {}, "TheWorld", "TheWorld", "browser-theworld"),
        builtIn("360se.exe", {}, "360 SE", "360Safe", "browser-360se"),
        builtIn("TTraveler.exe", {}, "TT", "TT", "browser-tt"),
        builtIn("SogouExplorer.exe", {}, "Sogou", "Sogou", "browser-sogou"),
    };
    return table;
}

QString browserName(const QString& executable, const QString& fallback) {
    // Linux executables of one browser go by several names; the product name is one.
    static const std::array<std::pair<const char*, const char*>, 22> kNames{{
        {"firefox", "Firefox"},
        {"firefox-esr", "Firefox"},
        {"firefox-bin", "Firefox"},
        {"chromium", "Chromium"},
        {"chromium-browser", "Chromium"},
        {"chrome", "Google Chrome"},
        {"google-chrome", "Google Chrome"},
        {"google-chrome-stable", "Google Chrome"},
        {"opera", "Opera"},
        {"brave", "Brave"},
        {"brave-browser", "Brave"},
        {"vivaldi", "Vivaldi"},
        {"vivaldi-stable", "Vivaldi"},
        {"microsoft-edge", "Microsoft Edge"},
        {"microsoft-edge-stable", "Microsoft Edge"},
        {"librewolf", "LibreWolf"},
        {"waterfox", "Waterfox"},
        {"epiphany", "GNOME Web"},
        {"epiphany-browser", "GNOME Web"},
        {"falkon", "Falkon"},
        {"konqueror", "Konqueror"},
        {"qutebrowser", "qutebrowser"},
    }};
    // A bare name gives an empty file name here, which matches nothing, so the fallback is
    // returned.
    const QString name = fileNameOf(executable);
    for (const auto& [file, product] : kNames) {
        if (name.compare(QLatin1String(file), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(product);
        }
    }
    return fallback;
}

std::optional<int> builtInPositionFor(const QString& executable) {
    const QString name = fileNameOf(executable);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const auto& table = builtInBrowsers();
    for (int position = 0; position < kBuiltInCount; ++position) {
        const BuiltInBrowser& browser = table[static_cast<std::size_t>(position)];
        // A row matches on its Windows name or any of its Linux names; the first matching position
        // wins.
        if (name.compare(browser.windowsExecutable, Qt::CaseInsensitive) == 0 ||
            browser.linuxExecutables.contains(name, Qt::CaseInsensitive)) {
            return position;
        }
    }
    return std::nullopt;
}

std::optional<QString> webAddress(const QString& address) {
    if (address.isEmpty()) {
        return std::nullopt;
    }
    // A drive path ("C:\...") on the systems that write them, a file path on this one.
    if ((address.size() > 1 && address.at(1) == QLatin1Char(':')) || address.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        address.startsWith(QLatin1String("ms-help"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    return address.contains(QLatin1Char(':')) ? address : QStringLiteral("http://") + address;
}

// An empty function argument is replaced by a default: the desktop-entry icon lookup, and
// QStandardPaths::findExecutable for programs on PATH.
BrowserRegistry::BrowserRegistry(IconLocator iconLocator, ProgramFinder programFinder)
    : iconLocator_(iconLocator ? std::move(iconLocator) : IconLocator(platform::desktopEntryIcon)),
      programFinder_(programFinder ? std::move(programFinder) : ProgramFinder([](const QString& name) {
          return QStandardPaths::findExecutable(name);
      })) {}

void BrowserRegistry::reset() {
    const QWriteLocker lock(&lock_);
    state_ = State{};
}

// Internet Explorer's default place does not exist on this system; the browsers found on PATH
// under their Linux names take its role.
void BrowserRegistry::findDefaultLocations(State& state) const {
    const auto& table = builtInBrowsers();
    for (std::size_t position = 0; position < table.size(); ++position) {
        for (const QString& name : table[position].linuxExecutables) {
            const QString found = programFinder_(name);
            if (!found.isEmpty()) {
                state.known[position] = true;
                state.paths[position] = found;
                // The first Linux name found in list order wins, so Chrome's "chrome" is preferred
                // over "google-chrome". Rows with no Linux names, such as Internet Explorer, stay
                // unknown here.
                break;
            }
        }
    }
}

void BrowserRegistry::load(const foundation::AppSettings& settings, const foundation::SetBlock& set) {
    // Filling a local State lets the PATH search and the icon lookups run without the lock; the
    // lock is held only for the final swap.
    State loaded;
    findDefaultLocations(loaded);
    // The count is clamped to 256 even if the block claims more.
    const auto count = std::min<std::uint32_t>(set.customBrowserCount, kMaxCustomBrowsers);
    for (std::uint32_t key = 1; key <= count; ++key) {
        const QString path = settings.readString(kCustomSection, QString::number(key));
        // Entries that are empty, are no longer regular files, or have no icon (checked below) are
        // dropped. The survivors are numbered consecutively, so a sub id is always an index into
        // customPaths.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            continue;
        }
        if (const auto icon = iconLocator_(path)) {
            loaded.customPaths << path;
            loaded.customIcons << *icon;
        }
    }
    const QWriteLocker lock(&lock_);
    state_ = std::move(loaded);
}

void BrowserRegistry::save(foundation::AppSettings& settings, foundation::SetBlock& set) const {
    const QReadLocker lock(&lock_);
    // Keys 1..n are written. Higher keys left from an earlier save stay in the settings, but load
    // reads only up to the stored count.
    set.customBrowserCount = static_cast<std::uint32_t>(state_.customPaths.size());
    for (qsizetype n = 0; n < state_.customPaths.size(); ++n) {
        settings.writeString(kCustomSection, QString::number(n + 1), state_.customPaths.at(n));
    }
}

BrowserChoice BrowserRegistry::builtInChoice(int position) const {
    // Icon index comes after the folder and default images, and the sub id is 0. Firefox at
    // position 1 gives icon 3 and id 12.
    return {position + 2, static_cast<std::uint8_t>(kFirstBuiltInId + position), 0};
}

std::optional<BrowserChoice> BrowserRegistry::knownCustom(const QString& executable) const {
    for (qsizetype n = 0; n < state_.customPaths.size(); ++n) {
        if (state_.customPaths.at(n).compare(executable, Qt::CaseInsensitive) == 0) {
            return BrowserChoice{kFirstCustomIcon + static_cast<int>(n), kCustomBrowserId,
                                 static_cast<std::uint8_t>(n)};
        }
    }
    return std::nullopt;
}

BrowserChoice BrowserRegistry::browserFromPath(const QString& executable) {
    if (executable.isEmpty()) {
        return {};
    }
    // A built-in kind is recognised without an icon lookup. Its path, cut to 255 characters,
    // becomes that position's location and replaces any default found on PATH.
    if (const auto position = builtInPositionFor(executable)) {
        const QWriteLocker lock(&lock_);
        state_.known[static_cast<std::size_t>(*position)] = true;
        state_.paths[static_cast<std::size_t>(*position)] = executable.left(kMaxBrowserPathLength);
        return builtInChoice(*position);
    }
    {
        const QReadLocker lock(&lock_);
        if (const auto known = knownCustom(executable)) {
            return *known;
        }
    }
    // The icon lookup reads desktop entries; it runs without holding the lock.
    const auto icon = iconLocator_(executable);
    if (!icon) {
        return {};
    }
    const QWriteLocker lock(&lock_);
    // The lock was released during the icon lookup, so the list is searched again before appending
    // to avoid a duplicate entry.
    if (const auto known = knownCustom(executable)) {
        return *known; // another thread met it meanwhile
    }
    // Once 256 custom browsers exist, a new executable gets the default choice.
    if (state_.customPaths.size() >= kMaxCustomBrowsers) {
        return {};
    }
    state_.customPaths << executable;
    state_.customIcons << *icon;
    const auto n = static_cast<int>(state_.customPaths.size() - 1);
    // The third custom browser has n = 2 and gives icon 16, id 100, sub id 2.
    return {kFirstCustomIcon + n, kCustomBrowserId, static_cast<std::uint8_t>(n)};
}

QString BrowserRegistry::browserPath(int id, int subId) const {
    const QReadLocker lock(&lock_);
    if (id == kCustomBrowserId) {
        // A sub id outside the list gives an empty path.
        return subId >= 0 && subId < state_.customPaths.size() ? state_.customPaths.at(subId) : QString();
    }
    if (id == kDefaultBrowserId) {
        return {};
    }
    // An id outside the built-in range falls back to position 0. That position is known only after
    // browserFromPath has met an Internet Explorer path, since it has no Linux names to find on
    // PATH.
    int position = id - kFirstBuiltInId;
    if (position < 0 || position >= kBuiltInCount) {
        position = 0;
    }
    return state_.known[static_cast<std::size_t>(position)] ? state_.paths[static_cast<std::size_t>(position)]
                                                            : QString();
}

int BrowserRegistry::browserIconIndex(const store::BookmarkRecord* record, bool linkTest) const {
    if (record == nullptr) {
        return kDefaultBrowserIcon;
    }
    // With the link test, a record that is not a link gets the folder image.
    if (linkTest && record->isLink == 0) {
        return kFolderIcon;
    }
    const int id = record->browser;
    const QReadLocker lock(&lock_);
    if (id == kCustomBrowserId) {
        return record->browserVariant < state_.customPaths.size() ? kFirstCustomIcon + record->browserVariant
                                                                  : kDefaultBrowserIcon;
    }
    if (id >= kFirstBuiltInId && id < kFirstBuiltInId + kBuiltInCount) {
        // Without the link test the icon list always holds the built-in images.
        return !linkTest || state_.known[static_cast<std::size_t>(id - kFirstBuiltInId)] ? id - 9 : kDefaultBrowserIcon;
    }
    return kDefaultBrowserIcon;
}

std::vector<int> BrowserRegistry::knownPositions() const {
    std::vector<int> positions;
    for (int position = 0; position < kBuiltInCount; ++position) {
        // A position is listed only when it is marked known and its path is non-empty. The caller
        // holds the lock.
        if (state_.known[static_cast<std::size_t>(position)] &&
            !state_.paths[static_cast<std::size_t>(position)].isEmpty()) {
            positions.push_back(position);
        }
    }
    return positions;
}

QString BrowserRegistry::builtInName(int position) const {
    const auto index = static_cast<std::size_t>(position);
    // The path's product name wins over the table's name: "/usr/bin/chromium" at the Chrome
    // position shows "Chromium".
    return browserName(state_.paths[index], builtInBrowsers()[index].menuName);
}

QString BrowserRegistry::customName(qsizetype n) const {
    const QString& path = state_.customPaths.at(n);
    // An executable of no named product shows its file name, e.g. "/opt/x/mybrowser" shows
    // "mybrowser".
    return browserName(path, fileNameOf(path));
}

std::vector<BrowserMenuEntry> BrowserRegistry::menuEntries() const {
    const QReadLocker lock(&lock_);
    std::vector<BrowserMenuEntry> entries;
    // Known built-ins come in table order, then the custom browsers in index order; choiceRows
    // uses the same order after its first row.
    for (const int position : knownPositions()) {
        entries.push_back({builtInName(position), builtInChoice(position)});
    }
    for (qsizetype n = 0; n < state_.customPaths.size(); ++n) {
        entries.push_back(
            {customName(n), {kFirstCustomIcon + static_cast<int>(n), kCustomBrowserId, static_cast<std::uint8_t>(n)}});
    }
    return entries;
}

BrowserChoice BrowserRegistry::browserFromMenuPosition(int position) const {
    const std::vector<BrowserMenuEntry> entries = menuEntries();
    // Position 0 is the menu's "Default browser" entry, so the entries count from 1. A position
    // outside the entries gives the default choice. The entries are rebuilt on every call.
    if (position <= 0 || position > static_cast<int>(entries.size())) {
        return {};
    }
    return entries[static_cast<std::size_t>(position - 1)].browser;
}

std::vector<BrowserChoiceRow> BrowserRegistry::choiceRows() const {
    const QReadLocker lock(&lock_);
    // Row 0 is always the default browser.
    std::vector<BrowserChoiceRow> rows{{QStringLiteral("Default Browser"), kDefaultBrowserIcon, kDefaultBrowserId}};
    for (const int position : knownPositions()) {
        rows.push_back({builtInName(position), position + 2, static_cast<std::uint32_t>(kFirstBuiltInId + position)});
    }
    for (qsizetype n = 0; n < state_.customPaths.size(); ++n) {
        // The sub id is packed into the high 16 bits: sub id 3 gives 100 + 196608 = 196708.
        rows.push_back({customName(n), kFirstCustomIcon + static_cast<int>(n),
                        kCustomBrowserId + 65536u * static_cast<std::uint32_t>(n)});
    }
    return rows;
}

int BrowserRegistry::choiceRowFor(int id, int subId) const {
    const std::uint32_t wanted = id == kCustomBrowserId ? kCustomBrowserId + 65536u * static_cast<std::uint32_t>(subId)
                                                        : static_cast<std::uint32_t>(id);
    const std::vector<BrowserChoiceRow> rows = choiceRows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].value == wanted) {
            return static_cast<int>(row);
        }
    }
    // An unmatched value, such as a built-in id whose location is not known, selects row 0, the
    // default browser.
    return 0;
}

std::vector<IconSource> BrowserRegistry::icons() const {
    std::vector<IconSource> list{{QStringLiteral(":/icons/folder.png"), true},
                                 {QStringLiteral(":/icons/browser-default.png"), true}};
    // All twelve built-in images are listed whether known or not, so indexes 2–13 never move and
    // custom icons start at 14, matching kFirstCustomIcon.
    for (const BuiltInBrowser& browser : builtInBrowsers()) {
        list.push_back({browser.iconResource, true});
    }
    const QReadLocker lock(&lock_);
    for (const QString& icon : state_.customIcons) {
        list.push_back({icon, false});
    }
    return list;
}

bool BrowserRegistry::isKnown(int position) const {
    const QReadLocker lock(&lock_);
    return position >= 0 && position < kBuiltInCount && state_.known[static_cast<std::size_t>(position)];
}

QStringList BrowserRegistry::customPaths() const {
    const QReadLocker lock(&lock_);
    return state_.customPaths;
}

} // namespace mv::foundation
