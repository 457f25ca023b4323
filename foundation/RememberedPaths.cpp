/*
 * Remembers the last file used for each kind in the Settings section, under "<extension>_path"
 * keys. A path inside the program folder is stored relative to it, so moving the folder keeps the
 * path valid. DatabaseFileDialog uses the remembered path to plan a file dialog's start folder,
 * filters and proposed name, and writes the accepted choice back.
 */
#include "foundation/RememberedPaths.h"

#include "foundation/AppSettings.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mv::foundation {
namespace {

const QString kSection = QStringLiteral("Settings");

// Database gives the key "mvd_path".
QString keyFor(FileKind kind) {
    return fileKindInfo(kind).extension + QStringLiteral("_path");
}

} // namespace

FileKindInfo fileKindInfo(FileKind kind) {
    switch (kind) {
    case FileKind::Database:
        return {QStringLiteral("mvd"), QStringLiteral("Markvault Database File"), QStringLiteral("data")};
    case FileKind::Skin:
        return {QStringLiteral("urf"), QStringLiteral("AppFace UI Resource File"), QStringLiteral("skins")};
    case FileKind::Language:
        return {QStringLiteral("ini"), QStringLiteral("Markvault Language File"), QStringLiteral("Language")};
    case FileKind::Sound:
        return {QStringLiteral("wav"), QStringLiteral("Wave Sound File"), QStringLiteral("Sound")};
    }
    // Reached only for a value outside the listed kinds, which gets empty info.
    return {};
}

RememberedPaths::RememberedPaths(AppSettings& settings, QString programFolder)
    : settings_(settings), programFolder_(std::move(programFolder)) {
    // The trailing slash is needed both for joining relative paths and for cutting the folder off
    // in portable.
    if (!programFolder_.endsWith(QLatin1Char('/'))) {
        programFolder_ += QLatin1Char('/');
    }
}

QString RememberedPaths::absolute(const QString& stored) const {
    if (stored.isEmpty() || platform::isAbsoluteStoredPath(stored)) {
        return stored;
    }
    // "data/a.mvd" becomes "<program folder>data/a.mvd".
    return programFolder_ + stored;
}

// Linux file names are case-sensitive, so the folder is compared exactly: a different folder that
// differs only in case must not be cut.
QString RememberedPaths::portable(const QString& path) const {
    return path.startsWith(programFolder_) ? path.mid(programFolder_.size()) : path;
}

QString RememberedPaths::read(FileKind kind) const {
    return absolute(settings_.readString(kSection, keyFor(kind)));
}

void RememberedPaths::write(FileKind kind, const QString& path) {
    settings_.writeString(kSection, keyFor(kind), portable(path));
}

void RememberedPaths::forget(FileKind kind) {
    settings_.remove(kSection, keyFor(kind));
}

QString unnamedDatabaseFolder() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Markvault/");
    // The folder gets owner-only permissions only when this call creates it; an existing folder
    // keeps its permissions. The path is returned even if creating it fails.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder)) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QString nextDefaultDatabaseName(const QString& folder) {
    const QString base = QStringLiteral("Default");
    const auto exists = [&folder](const QString& name) {
        return QFileInfo::exists(folder + name + QStringLiteral(".mvd"));
    };
    if (!exists(base)) {
        return base;
    }
    // With Default.mvd and Default1.mvd present, the loop returns "Default2". It has no upper
    // bound.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!exists(name)) {
            return name;
        }
    }
}

FileDialogPlan DatabaseFileDialog::plan(FileKind kind, Mode mode) const {
    const FileKindInfo info = fileKindInfo(kind);
    FileDialogPlan plan;
    const QString remembered = paths_.read(kind);
    const QString subfolder = paths_.programFolder() + info.subfolder + QLatin1Char('/');
    // The start folder is the remembered file's folder while that file still exists, else the
    // kind's subfolder of the program folder, else the program folder itself.
    if (!remembered.isEmpty() && QFileInfo(remembered).isFile()) {
        plan.startFolder = QFileInfo(remembered).absolutePath() + QLatin1Char('/');
    } else if (QFileInfo(subfolder).isDir()) {
        plan.startFolder = subfolder;
    } else {
        plan.startFolder = paths_.programFolder();
    }
    // For a database the filter is "Markvault Database File(*.mvd)|*.mvd|All Files (*.*)|*.*||".
    // nameFilters carries the same choices in the form Qt dialogs take.
    plan.filter = QStringLiteral("%1(*.%2)|*.%2|All Files (*.*)|*.*||").arg(info.description, info.extension);
    plan.nameFilters = {QStringLiteral("%1(*.%2)").arg(info.description, info.extension),
                        QStringLiteral("All Files (*)")};
    plan.defaultExtension = info.extension;
    if (mode == Mode::Save) {
        // Only saving proposes a name, e.g. "Default1.mvd" when Default.mvd exists in the start
        // folder.
        plan.proposedName = nextDefaultDatabaseName(plan.startFolder) + QLatin1Char('.') + info.extension;
    }
    return plan;
}

QString DatabaseFileDialog::accept(FileKind kind, const QString& chosen) {
    // The chosen path becomes the remembered one, relative when it lies inside the program folder;
    // the caller gets it back unchanged.
    paths_.write(kind, chosen);
    return chosen;
}

} // namespace mv::foundation
