#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mv::foundation {

class AppSettings;

enum class FileKind { Database = 0, Skin = 1, Language = 2, Sound = 3 };

struct FileKindInfo {
    QString extension;   // "mvd"
    QString description; // "Markvault Database File"
    QString subfolder;   // "data"
};

FileKindInfo fileKindInfo(FileKind kind);

// Paths the user chose, remembered under "Settings"/"<ext>_path": relative to the program folder
// when inside it, so that the folder can move with its files.
class RememberedPaths {
public:
    // `programFolder` ends with "/".
    RememberedPaths(AppSettings& settings, QString programFolder);

    const QString& programFolder() const { return programFolder_; }

    // Empty stays empty; an absolute value is used as it is; anything else is taken relative to
    // the program folder.
    QString absolute(const QString& stored) const;
    // The program folder is cut off a path inside it; any other path is kept whole.
    QString portable(const QString& path) const;

    QString read(FileKind kind) const;
    void write(FileKind kind, const QString& path);
    void forget(FileKind kind);

private:
    AppSettings& settings_;
    QString programFolder_;
};

// "Default" when "<folder>Default.mvd" does not exist, else the first free "Default1", "Default2", ...
QString nextDefaultDatabaseName(const QString& folder);
// Where an unnamed database is saved: "$XDG_DATA_HOME/Markvault/" (~/.local/share/Markvault/),
// made for the user alone when missing. Never the program's folder, which an installed program
// cannot write and which is no place for the user's data.
QString unnamedDatabaseFolder();

// What the file dialog of a kind starts with; the window layer shows a Qt file dialog from it and
// hands the choice back through accept().
struct FileDialogPlan {
    QString startFolder;      // ends with "/"
    QString filter;           // "%s(*.%s)|*.%s|All Files (*.*)|*.*||"
    QStringList nameFilters;  // the same for a Qt file dialog
    QString defaultExtension; // "mvd"
    QString proposedName;     // save dialogs: the next free default database name with its extension
};

class DatabaseFileDialog {
public:
    enum class Mode { Open, Save };

    explicit DatabaseFileDialog(RememberedPaths& paths) : paths_(paths) {}

    FileDialogPlan plan(FileKind kind, Mode mode) const;
    // The user confirmed `chosen`: remember it for the kind and hand it back.
    QString accept(FileKind kind, const QString& chosen);

private:
    RememberedPaths& paths_;
};

} // namespace mv::foundation
