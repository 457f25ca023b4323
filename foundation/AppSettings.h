#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>

namespace mv::foundation {

// The user's profile: sections of integer, string and binary values. Sections are written as the
// program names them ("Settings", "Settings\\Sound"); a backslash separates a subsection.
class AppSettings {
public:
    // The profile at its usual place: "Markvault/Markvault Lite.conf" under the XDG config folder.
    static QString defaultProfilePath();
    // The folder that holds every profile of the maker, removed by "-x".
    static QString profileFolder();

    // A profile that is not a regular file (a FIFO, a folder, a device) or is larger than any
    // profile is never opened: the settings then start from the defaults, live in memory only and
    // problem() says why.
    // The profile file, and the folder the program makes for it, are readable by the user alone.
    explicit AppSettings(const QString& profilePath = defaultProfilePath());
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Why the profile file is not used; empty when it is.
    const QString& problem() const { return problem_; }

    int readInt(const QString& section, const QString& key, int fallback) const;
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    QByteArray readBinary(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;

    void writeInt(const QString& section, const QString& key, int value);
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBinary(const QString& section, const QString& key, const QByteArray& value);
    void remove(const QString& section, const QString& key);

    // Writes pending changes; false when the profile could not be written.
    bool sync();
    QString path() const { return path_; }

private:
    static QString keyPath(const QString& section, const QString& key);
    QString path_;
    QString problem_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace mv::foundation
