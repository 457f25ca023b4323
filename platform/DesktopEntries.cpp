/*
 * Reads freedesktop application entries and finds the icon of the entry whose Exec line runs a
 * given program. readDesktopEntry scans one file line by line and keeps Exec and Icon only while
 * inside the [Desktop Entry] group. desktopEntryIcon walks every folder from applicationFolders,
 * including subfolders, reads each .desktop file, and takes the program from its Exec value with
 * execProgram. Programs are compared by resolved, canonical path. The first match in folder order
 * wins, so the user's own entries come before the system's.
 */
#include "platform/DesktopEntries.h"

#include "platform/DesktopIntegration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace mv::platform {
namespace {

constexpr qint64 kMaxEntryBytes = qint64{256} * 1024;

} // namespace

DesktopEntryFields readDesktopEntry(const QString& path) {
    DesktopEntryFields fields;
    QFile file(path);
    // An unopenable file or one over 256 KiB gives empty fields, which desktopEntryIcon skips.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes) {
        return fields;
    }
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header, such as a desktop action, ends the main group, so its Exec
            // and Icon lines are ignored; a repeated key in the main group keeps its last value.
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            // The whole value is kept, arguments and field codes included; execProgram later picks
            // the program out of it.
            fields.exec = line.mid(5);
        } else if (inEntry && line.startsWith(QLatin1String("Icon="))) {
            fields.icon = line.mid(5).trimmed();
        }
    }
    return fields;
}

namespace {

// Launchers name programs by bare name or through symbolic links; compare the files themselves.
QString resolvedProgram(const QString& program) {
    // A value with a slash is taken as a path; a bare name is searched on PATH, and an unfound one
    // gives an empty string.
    const QString located = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    // canonicalFilePath is empty for a file that does not exist, so the located path is kept
    // unchanged.
    const QString canonical = QFileInfo(located).canonicalFilePath();
    return canonical.isEmpty() ? located : canonical;
}

} // namespace

QStringList applicationFolders() {
    QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        QStringLiteral("/applications")};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) {
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    // SkipEmptyParts drops the gaps that "a::b" or a trailing colon would leave.
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << dir + QStringLiteral("/applications");
    }
    return folders;
}

std::optional<QString> desktopEntryIcon(const QString& executable) {
    const QString wanted = resolvedProgram(executable);
    // An executable that cannot be located would otherwise match every entry whose program also
    // fails to resolve.
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& folder : applicationFolders()) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const DesktopEntryFields fields = readDesktopEntry(entries.next());
            if (fields.exec.isEmpty() || fields.icon.isEmpty()) {
                continue;
            }
            if (resolvedProgram(execProgram(fields.exec)) == wanted) {
                return fields.icon;
            }
        }
    }
    return std::nullopt;
}

} // namespace mv::platform
