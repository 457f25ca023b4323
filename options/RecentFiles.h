#pragma once

#include <QStringList>

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation

namespace mv::options {

// The File menu's recent databases, newest first, kept in the profile's "Recent File List"
// ("File1" ... "File4").
class RecentFiles {
public:
    static constexpr int kCapacity = 4;

    explicit RecentFiles(foundation::AppSettings& settings);
    const QStringList& files() const { return files_; }
    // Puts the path on top; an entry for the same file moves up instead of appearing twice.
    void add(const QString& path);

private:
    void store();
    foundation::AppSettings& settings_;
    QStringList files_;
};

} // namespace mv::options
