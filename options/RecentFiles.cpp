/*
 * Holds up to kCapacity recent database paths, read once at construction from "File1" onward. Each
 * add() moves or inserts a path at the top and rewrites every key, so the profile always mirrors
 * files_.
 */
#include "options/RecentFiles.h"

#include "foundation/AppSettings.h"

#include <QFileInfo>

namespace mv::options {
namespace {

const QString kSection = QStringLiteral("Recent File List");

QString keyOf(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

bool sameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

RecentFiles::RecentFiles(foundation::AppSettings& settings) : settings_(settings) {
    for (int i = 0; i < kCapacity; ++i) {
        const QString path = settings_.readString(kSection, keyOf(i));
        // Empty or missing keys are skipped, so with File2 empty the value of File3 becomes the
        // second entry.
        if (!path.isEmpty()) {
            files_.append(path);
        }
    }
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Both sides are compared after making them absolute against the current directory, so a
    // relative and an absolute spelling of one path count once.
    files_.removeIf([&path](const QString& file) { return sameFile(file, path); });
    files_.prepend(QFileInfo(path).absoluteFilePath());
    while (files_.size() > kCapacity) {
        files_.removeLast();
    }
    store();
}

void RecentFiles::store() {
    for (int i = 0; i < kCapacity; ++i) {
        if (i < files_.size()) {
            settings_.writeString(kSection, keyOf(i), files_.at(i));
        } else {
            // Keys past the list's end are removed so that stale entries do not come back at the
            // next construction.
            settings_.remove(kSection, keyOf(i));
        }
    }
}

} // namespace mv::options
