#include "exchange/Favorites.h"

#include "foundation/CIniReader.h"
#include "foundation/LocalisedText.h"
#include "platform/AtomicFile.h"
#include "platform/SafeRead.h"
#include "platform/SpecialFolders.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringEncoder>

namespace mv::exchange {
namespace {

constexpr int kMaxShortcutAddress = 2047;
constexpr qint64 kMaxShortcutBytes = qint64{64} * 1024;
const QString kShortcutSection = QStringLiteral("InternetShortcut");

store::BookmarkItem* addFolder(store::BookmarkTree& tree, const QString& title, store::BookmarkItem* parent) {
    return tree.createItem({title, store::kNoFingerprint, {}, 0, internetExplorerPath()}, parent);
}

void importFolder(store::BookmarkTree& tree, const QString& folder, store::BookmarkItem* parent, QSet<QString>& visited,
                  int& unreadable) {
    // A folder reached twice through symbolic links would recurse for ever.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical)) {
        return;
    }
    visited.insert(canonical);
    const QDir dir(folder);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, order)) {
        // Exactly ".url": "b.URL" stays out, as it always has. Hidden files (a leading dot) are
        // skipped, except a shortcut named just ".url", which is how an untitled link is kept.
        const QString name = file.fileName();
        const bool hidden = name.startsWith(QLatin1Char('.')) && name != QLatin1String(".url");
        if (hidden || !name.endsWith(QLatin1String(".url"), Qt::CaseSensitive)) {
            continue;
        }
        const std::optional<QString> address = shortcutAddress(file.filePath());
        if (!address) {
            ++unreadable;
            continue;
        }
        const QString title = file.fileName().chopped(4);
        tree.createItem({title, store::computeFingerprint(*address), *address, -1, internetExplorerPath()}, parent);
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, order)) {
        if (!sub.isDir()) {
            continue; // QDir counts a link to a device among the folders
        }
        // Past the nesting limit a folder's links go into the deepest folder that can hold them.
        store::BookmarkItem* item =
            store::BookmarkTree::roomForFolderWithItems(parent) ? addFolder(tree, sub.fileName(), parent) : parent;
        if (item != nullptr) {
            importFolder(tree, sub.filePath(), item, visited, unreadable);
        }
    }
}

} // namespace

QString internetExplorerPath() {
    return {};
}

void importFavoritesFolder(store::BookmarkTree& tree, const QString& folder, store::BookmarkItem* parent,
                           int* unreadable) {
    QSet<QString> visited;
    int skipped = 0;
    // Absolute from the start, so that no file of it is ever looked for relative to another folder.
    importFolder(tree, QFileInfo(folder).absoluteFilePath(), parent, visited, skipped);
    if (unreadable != nullptr) {
        *unreadable += skipped;
    }
}

store::BookmarkItem* importIeFavorites(store::BookmarkTree& tree, store::BookmarkItem* parent, const QString& favorites,
                                       int* unreadable) {
    if (favorites.isEmpty() || !QFileInfo(favorites).isDir()) {
        return nullptr;
    }
    // Beside an item loaded deeper than the program nests, the folder goes where it can hold links.
    while (!parent->isRoot() && !store::BookmarkTree::roomForFolderWithItems(parent)) {
        parent = parent->parent();
    }
    store::BookmarkItem* top = addFolder(tree, QStringLiteral("IE Favorites"), parent);
    if (top != nullptr) {
        importFavoritesFolder(tree, favorites, top, unreadable);
    }
    return top;
}

QString importSummaryText(const foundation::LocalisedTexts& texts, int countBefore, int countNow, qint64 elapsedSeconds,
                          const QString& sourceName, int unreadable) {
    // One substitution pass: a source name or a translated label holding "%1" stays as written.
    QString summary = QStringLiteral("  %1   %2\n\n  %3   %4\n\n  %5   %6\n\n\n")
                          .arg(texts.text(foundation::Text::MessageImported), QString::number(countNow - countBefore),
                               texts.text(foundation::Text::MessageImportedFrom), sourceName,
                               texts.text(foundation::Text::MessageImportSeconds), QString::number(elapsedSeconds));
    if (unreadable > 0) {
        summary += QStringLiteral("  %1   %2\n\n")
                       .arg(texts.text(foundation::Text::MessageUnreadableShortcuts), QString::number(unreadable));
    }
    return summary;
}

std::optional<QString> shortcutAddress(const QString& path) {
    // A relative path is taken from the working folder, as every command-line path is.
    QByteArray bytes;
    if (!platform::readRegularFile(path, kMaxShortcutBytes, bytes)) {
        return std::nullopt;
    }
    return foundation::lookUpIniValue(foundation::decodeIniBytes(bytes), kShortcutSection, QStringLiteral("URL"),
                                      QString(), kMaxShortcutAddress);
}

QString shortcutFileName(const QString& title) {
    if (title.isEmpty()) {
        return QStringLiteral("UnTitled");
    }
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(u'\0'), QLatin1Char('_'));
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        name.fill(QLatin1Char('_'));
    }
    return name;
}

namespace {

// A value of a desktop entry: a line break in a title would otherwise start a key of its own.
QString desktopEntryValue(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    if (text.startsWith(QLatin1Char(' '))) {
        text.replace(0, 1, QStringLiteral("\\s"));
    }
    return text;
}

// File names stay well inside the file system's 255 bytes, whatever the title's script.
constexpr qsizetype kLinkNameLength = 80;

} // namespace

DesktopLinkResult writeDesktopLink(const store::BookmarkRecord& record, const QString& folder) {
    const QString address = store::slotText(record.address);
    if (address.isEmpty()) {
        return DesktopLinkResult::NoAddress;
    }
    const QString target = folder.isEmpty() ? platform::desktopFolder() : folder;
    if (target.isEmpty()) {
        return DesktopLinkResult::NoDesktopFolder;
    }
    const QString title = store::slotText(record.title);
    const QString path =
        target + QLatin1Char('/') + shortcutFileName(title.left(kLinkNameLength)) + QStringLiteral(".desktop");
    const QByteArray content =
        QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\nIcon=text-html\n")
            .arg(desktopEntryValue(title.isEmpty() ? address : title), desktopEntryValue(address))
            .toUtf8();
    platform::WriteOptions options;
    options.permissions = platform::NewFilePermissions::FollowUmask; // a shortcut is no secret
    if (!platform::writeFileAtomically(path,
                                       std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                                 static_cast<std::size_t>(content.size())),
                                       options)
             .ok()) {
        return DesktopLinkResult::CannotWrite;
    }
    // Desktops open only launchers marked executable without asking whether they can be trusted.
    QFile link(path);
    link.setPermissions(link.permissions() | QFileDevice::ExeOwner);
    return DesktopLinkResult::Written;
}

DroppedShortcut readUrlShortcut(store::BookmarkDocument& document, const QString& path) {
    const store::BookmarkTree& tree = document.tree();
    QByteArray bytes;
    if (!platform::readRegularFile(path, kMaxShortcutBytes, bytes)) {
        return {};
    }
    const QStringList lines = foundation::decodeIniBytes(bytes).split(QLatin1Char('\n'));
    if (lines.size() < 2) {
        return {};
    }
    QString second = lines.at(1);
    if (second.endsWith(QLatin1Char('\r'))) {
        second.chop(1);
    }
    if (!second.startsWith(QLatin1String("url="), Qt::CaseInsensitive)) {
        return {};
    }
    const QString address = second.mid(4);
    const std::uint32_t fingerprint = store::computeFingerprint(address);
    if (const store::BookmarkRecord* existing = tree.findByAddress(address)) {
        store::BookmarkItem* item = tree.itemForRecord(existing);
        document.viewState().selectOnly(item);
        return {item, false};
    }
    const QString name = QFileInfo(path).fileName();
    const QString title = name.left(std::max<qsizetype>(0, name.size() - 4));
    store::BookmarkItem* item = document.createItem({title, fingerprint, address}, tree.root());
    if (item != nullptr) {
        document.viewState().selectOnly(item);
    }
    return {item, item != nullptr};
}

} // namespace mv::exchange
