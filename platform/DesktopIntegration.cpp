/*
 * Writes and removes the per-user files that make the desktop start the program with the session
 * and open *.mvd files with it: an autostart entry under the config home, and a MIME package plus
 * an application entry under the data home. execLine quotes the executable for an Exec value and
 * execProgram reads it back, so startsWithSession can compare an existing entry's program with
 * executable_. Registering and unregistering both end by refreshing the MIME database when its
 * tool is installed. removeAllTraces deletes the profile folder and then every one of these files.
 */
#include "platform/DesktopIntegration.h"

#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace mv::platform {
namespace {

constexpr char kMimeType[] = "application/x-markvault-database";

QString configHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool writeText(const QString& path, const QString& text) {
    // The mkpath result is ignored; a folder that cannot be made shows up as open failing.
    // QSaveFile only replaces the target when commit succeeds, so a failed write leaves the old
    // file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(text.toUtf8());
    return file.commit();
}

// Refreshes the user's MIME database when the tool is installed; without it the desktop picks
// the package up at its next update.
void updateMimeDatabase() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!tool.isEmpty()) {
        // Runs the tool synchronously and ignores its exit code.
        QProcess::execute(tool, {dataHome() + QStringLiteral("/mime")});
    }
}

} // namespace

// Example: program /opt/my "app"%x becomes "/opt/my \"app\"%%x", with the quotes around it.
// Arguments are appended unquoted, so field codes such as %f stay active.
QString execLine(const QString& program, const QString& arguments) {
    // Inside double quotes the desktop entry format reserves ", `, $ and \.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        // A lone % would start a field code.
        if (c == QLatin1Char('%')) {
            quoted += QLatin1Char('%');
        }
        quoted += c;
    }
    QString line = QLatin1Char('"') + quoted + QLatin1Char('"');
    if (!arguments.isEmpty()) {
        line += QLatin1Char(' ') + arguments;
    }
    return line;
}

// The inverse of execLine. An unquoted value yields its first space-separated word; a quoted one
// yields the text up to the closing quote, each backslash taking the next character literally. In
// both cases %% becomes %. Example: "\"/opt/a \\\"b\\\"\" %f" gives /opt/a "b".
QString execProgram(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('"'))) {
        return trimmed.section(QLatin1Char(' '), 0, 0).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    QString program;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c == QLatin1Char('\\') && i + 1 < trimmed.size()) {
            program += trimmed.at(++i);
        } else if (c == QLatin1Char('"')) {
            return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
        } else {
            program += c;
        }
    }
    // A quote that is never closed gives an empty program.
    return {};
}

QString DesktopIntegration::autostartEntryPath() {
    return configHome() + QStringLiteral("/autostart/Markvault.desktop");
}

QString DesktopIntegration::mimePackagePath() {
    return dataHome() + QStringLiteral("/mime/packages/markvault.xml");
}

QString DesktopIntegration::applicationEntryPath() {
    return dataHome() + QStringLiteral("/applications/markvault.desktop");
}

bool DesktopIntegration::startsWithSession() const {
    const QString program = execProgram(readDesktopEntry(autostartEntryPath()).exec);
    // No entry, or one without Exec, gives an empty program and so false.
    return !program.isEmpty() && program.compare(executable_, Qt::CaseInsensitive) == 0;
}

bool DesktopIntegration::setStartsWithSession(bool on) {
    if (!on) {
        // Turning off succeeds when there is no entry to remove.
        return !QFileInfo::exists(autostartEntryPath()) || QFile::remove(autostartEntryPath());
    }
    return writeText(autostartEntryPath(), QStringLiteral("[Desktop Entry]\n"
                                                          "Type=Application\n"
                                                          "Name=Markvault Lite\n"
                                                          "Comment=Bookmark manager\n"
                                                          "Exec=%1\n"
                                                          "Terminal=false\n"
                                                          "X-GNOME-Autostart-enabled=true\n")
                                               .arg(execLine(executable_)));
}

bool DesktopIntegration::registerFileType() {
    const QString mime = QString::fromLatin1(kMimeType);
    // The && means the application entry is only written when the MIME package was; the database
    // is refreshed either way.
    const bool written =
        writeText(mimePackagePath(),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                 "  <mime-type type=\"%1\">\n"
                                 "    <comment>Markvault DataBase</comment>\n"
                                 "    <glob pattern=\"*.mvd\"/>\n"
                                 "  </mime-type>\n"
                                 "</mime-info>\n")
                      .arg(mime)) &&
        writeText(applicationEntryPath(), QStringLiteral("[Desktop Entry]\n"
                                                         "Type=Application\n"
                                                         "Name=Markvault Lite\n"
                                                         "Comment=Bookmark manager\n"
                                                         "Exec=%1\n"
                                                         "MimeType=%2;\n"
                                                         "Terminal=false\n"
                                                         "Categories=Network;Utility;\n")
                                              .arg(execLine(executable_, QStringLiteral("%f")), mime));
    updateMimeDatabase();
    return written;
}

void DesktopIntegration::unregisterFileType() {
    QFile::remove(mimePackagePath());
    QFile::remove(applicationEntryPath());
    updateMimeDatabase();
}

void DesktopIntegration::removeAllTraces(const QString& profileFolder) {
    // Its result, like those of the two calls after it, is not checked, so removal carries on past
    // any failure.
    QDir(profileFolder).removeRecursively();
    setStartsWithSession(false);
    unregisterFileType();
}

} // namespace mv::platform
