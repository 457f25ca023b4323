#pragma once

#include <QString>

namespace mv::shell {

inline constexpr int kMaxIniValueLength = 255;
// Language and shortcut files are small; anything larger is not one.
inline constexpr qint64 kMaxIniFileBytes = 4 * 1024 * 1024;

// Reads one section of an initialisation file (language files, Internet shortcuts). The file is
// read afresh on every lookup, so a changed file takes effect at once. UTF-16 with BOM, UTF-8
// with BOM and otherwise the locale's 8-bit encoding; section and key names match without regard
// to case; values are cut at 255 characters.
class CIniReader {
public:
    // An empty path means "<folder>/<program name>.ini"; a relative path is completed with the
    // program folder (fromProgramFolder) or the current folder; an empty section means the
    // application's name.
    CIniReader(const QString& filePath, const QString& section, bool fromProgramFolder);

    // The value of `key`, or `fallback` when the file, the section or the key is missing.
    QString value(const QString& key, const QString& fallback, int maxLength = kMaxIniValueLength) const;
    QString text(int number, const QString& fallback) const { return value(QString::number(number), fallback); }

    const QString& filePath() const { return filePath_; }
    const QString& section() const { return section_; }

    // The folder relative paths are completed with; set once at start-up.
    static void setProgramFolder(const QString& folder);
    static QString programFolder();

private:
    QString filePath_;
    QString section_;
};

// Decodes the bytes of an initialisation file by its byte-order mark.
QString decodeIniBytes(const QByteArray& bytes);
// Looks `key` up in `section` of decoded INI text.
QString lookUpIniValue(const QString& content, const QString& section, const QString& key, const QString& fallback,
                       int maxLength = kMaxIniValueLength);

} // namespace mv::shell
