/*
 * Locates an initialisation file from the constructor's arguments, reads it with a size-bounded
 * read of regular files only, decodes it by its byte-order mark and scans it line by line for one
 * key in one section. Nothing is cached: each value call reads and decodes the file again. A
 * caller needing many keys can take content() once and call lookUpIniValue on it.
 */
#include "foundation/CIniReader.h"

#include "platform/ProgramFolder.h"
#include "platform/SafeRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mv::foundation {
namespace {

QString executableBaseName() {
    const QString name = QFileInfo(platform::executablePath()).completeBaseName();
    // The fixed name stands in when the executable's path yields no base name.
    return name.isEmpty() ? QStringLiteral("markvault") : name;
}

QString applicationName() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Markvault Lite") : name;
}

// Windows strips one pair of matching quotes around a value.
QString unquoted(QString value) {
    // "\"abc\"" gives abc. "'x\"" is returned unchanged because the quotes differ, and a lone
    // quote is too short to strip.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

CIniReader::CIniReader(const QString& filePath, const QString& section, const QString& baseFolder)
    : filePath_(filePath), section_(section.isEmpty() ? applicationName() : section) {
    // The trailing slash lets the base be joined directly to a file name.
    const QString base = baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/');
    if (filePath_.isEmpty()) {
        filePath_ = base + executableBaseName() + QStringLiteral(".ini");
    } else if (!platform::isAbsoluteStoredPath(filePath_)) {
        filePath_ = base + filePath_;
    }
}

QString decodeIniBytes(const QByteArray& bytes) {
    // The marks are tested before decoding. Without a mark, the bytes are taken in the system's
    // 8-bit encoding.
    if (bytes.startsWith("\xFF\xFE")) {
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes.mid(3));
    }
    return QStringDecoder(QStringConverter::System).decode(bytes);
}

QString lookUpIniValue(const QString& content, const QString& section, const QString& key, const QString& fallback,
                       int maxLength) {
    bool inSection = false;
    bool sectionSeen = false;
    for (QStringView line : QStringTokenizer(content, QLatin1Char('\n'))) {
        // Trimming also removes the '\r' left by lines that end in "\r\n".
        line = line.trimmed();
        if (line.isEmpty() || line.front() == QLatin1Char(';')) {
            continue;
        }
        if (line.front() == QLatin1Char('[')) {
            if (sectionSeen) {
                break; // only the first section of that name counts
            }
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without ']' takes the rest of the line as its name.
            const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = inSection;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines before any header are never matched, and within the section the first matching key
        // wins.
        if (!inSection || equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // Quotes are stripped after trimming, so quoted blanks survive; the result is then cut to
        // maxLength.
        return unquoted(line.mid(equals + 1).trimmed().toString()).left(maxLength);
    }
    return fallback;
}

std::optional<QString> CIniReader::readContent() const {
    QByteArray bytes;
    if (!platform::readRegularFile(filePath_, kMaxIniFileBytes, bytes)) {
        return std::nullopt;
    }
    return decodeIniBytes(bytes);
}

QString CIniReader::content() const {
    // An unreadable file gives empty text, in which lookUpIniValue finds no section and so returns
    // the fallback.
    return readContent().value_or(QString());
}

QString CIniReader::value(const QString& key, const QString& fallback, int maxLength) const {
    return lookUpIniValue(content(), section_, key, fallback, maxLength);
}

} // namespace mv::foundation
