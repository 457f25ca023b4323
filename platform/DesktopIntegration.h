#pragma once

#include <QString>

namespace mv::platform {

// Where the desktop looks for the program: the autostart entry and the ".mvd" file type. Every
// folder is derived from the XDG environment at the time of the call.
class DesktopIntegration {
public:
    // `executable` is the program's full path.
    explicit DesktopIntegration(QString executable) : executable_(std::move(executable)) {}

    static QString autostartEntryPath();   // ~/.config/autostart/Markvault.desktop
    static QString mimePackagePath();      // ~/.local/share/mime/packages/markvault.xml
    static QString applicationEntryPath(); // ~/.local/share/applications/markvault.desktop

    // On when the autostart entry's program is this executable (compared without regard to case).
    bool startsWithSession() const;
    bool setStartsWithSession(bool on);

    // Registers ".mvd" files as Markvault databases opened by this executable.
    bool registerFileType();
    void unregisterFileType();

    // The command-line "-x": the profile folder, the autostart entry and the file type go.
    void removeAllTraces(const QString& profileFolder);

private:
    QString executable_;
};

// The program of a desktop entry's Exec line: the first word, with its quoting removed.
QString execProgram(const QString& execLine);
// An Exec value that runs `program` with `arguments` appended, quoted as desktop entries need.
QString execLine(const QString& program, const QString& arguments = {});

} // namespace mv::platform
