#pragma once

#include <QString>

#include <optional>

namespace mv::foundation {

inline constexpr int kMaxIniValueLength = 255;
// Language and shortcut files are small; anything larger is not one.
inline constexpr qint64 kMaxIniFileBytes = qint64{4} * 1024 * 1024;

// Reads one section of an initialisation file (language files, Internet shortcuts). The file is
// read afresh on every lookup, so a changed file takes effect at once. UTF-16 with BOM, UTF-8
// with BOM and otherwise the locale's 8-bit encoding; section and key names match without regard
// to case; values are cut at 255 characters.
class CIniReader {
public:
    // An empty path means "<baseFolder><program name>.ini"; a relative path is completed with
    // `baseFolder` (which ends with "/"); an empty section means the application's name.
    CIniReader(const QString& filePath, const QString& section, const QString& baseFolder);

    // The value of `key`, or `fallback` when the file, the section or the key is missing.
    QString value(const QString& key, const QString& fallback, int maxLength = kMaxIniValueLength) const;
    QString text(int number, const QString& fallback) const { return value(QString::number(number), fallback); }

    const QString& filePath() const { return filePath_; }
    const QString& section() const { return section_; }

    // The whole file decoded; empty when it cannot be read or is too large to be one.
    QString content() const;
    // The same, none when the file cannot be read: only a regular file is read (a FIFO, device or
    // folder is refused without waiting), and at most kMaxIniFileBytes of it.
    std::optional<QString> readContent() const;

private:
    QString filePath_;
    QString section_;
};

// Decodes the bytes of an initialisation file by its byte-order mark.
QString decodeIniBytes(const QByteArray& bytes);
// Looks `key` up in `section` of decoded INI text.
QString lookUpIniValue(const QString& content, const QString& section, const QString& key, const QString& fallback,
                       int maxLength = kMaxIniValueLength);

} // namespace mv::foundation
