#include "exchange/BookmarkHtml.h"

#include "exchange/Utf8Output.h"
#include "platform/AtomicFile.h"
#include "platform/SafeRead.h"
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"
#include "store/TreeWalk.h"

#include <QFile>
#include <QStringDecoder>

#include <string_view>

namespace mv::exchange {
namespace {

const QLatin1String kDocType("<!DOCTYPE NETSCAPE-Bookmark-file-1>");
constexpr qint64 kMaxHtmlBytes = qint64{1} << 30;
constexpr qsizetype kTagLength = 7;
constexpr qsizetype kNameSearchStart = 8;
constexpr qsizetype kAddressStart = 13;

enum class LineKind { Folder, Link, EndOfFolder, Other };

LineKind kindOf(QStringView line) {
    const QStringView tag = line.left(kTagLength);
    if (tag.compare(QLatin1String("<DT><H3"), Qt::CaseInsensitive) == 0) {
        return LineKind::Folder;
    }
    if (tag.compare(QLatin1String("<DT><A "), Qt::CaseInsensitive) == 0) {
        return LineKind::Link;
    }
    if (tag.compare(QLatin1String("</DL><P"), Qt::CaseInsensitive) == 0) {
        return LineKind::EndOfFolder;
    }
    // Firefox ends a folder that closes with a separator on the separator's line: "<HR>    </DL><p>".
    if (line.startsWith(QLatin1String("<HR>"), Qt::CaseInsensitive) &&
        line.mid(4).trimmed().startsWith(QLatin1String("</DL><P"), Qt::CaseInsensitive)) {
        return LineKind::EndOfFolder;
    }
    return LineKind::Other;
}

// The text after the first ">" at or after position 8 and before the last "<".
QString nameOf(QStringView line) {
    const qsizetype open = line.indexOf(QLatin1Char('>'), kNameSearchStart);
    const qsizetype close = line.lastIndexOf(QLatin1Char('<'));
    if (open < 0 || close <= open) {
        return {};
    }
    return decodeCharacterReferences(line.mid(open + 1, close - open - 1));
}

// From position 13 (after `<DT><A HREF="`) to the next double quote.
QString addressOf(QStringView line) {
    if (line.size() <= kAddressStart) {
        return {};
    }
    const qsizetype quote = line.indexOf(QLatin1Char('"'), kAddressStart);
    if (quote < 0) {
        return {};
    }
    return decodeCharacterReferences(line.mid(kAddressStart, quote - kAddressStart));
}

// The first line, one character per byte, must end with the document type once leading blanks
// are gone; a blank after it is not forgiven.
bool headerMatches(QByteArray first) {
    if (first.endsWith('\r')) {
        first.chop(1);
    }
    const QString line = QString::fromLatin1(first);
    return line.endsWith(kDocType, Qt::CaseInsensitive);
}

// ".htm" files without a UTF-8 mark are in the locale's encoding; everything else is UTF-8. Lines
// are split at the byte '\n', which both keep for the line end alone.
QStringDecoder decoderFor(const QString& path, const QByteArray& start) {
    const bool htm = path.right(3).compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0;
    if (htm && start.size() >= 2 && !start.startsWith("\xEF\xBB")) {
        return QStringDecoder(QStringConverter::System);
    }
    return QStringDecoder(QStringConverter::Utf8);
}

// Reads the file a line at a time, a piece of it in memory at once.
class LineReader {
public:
    LineReader(const QString& path, qint64 limit) : file_(path, limit) {}

    const platform::ReadOutcome& outcome() const { return file_.outcome(); }
    // The next line without its '\n'; false after the last one.
    bool next(QByteArray& line) {
        for (;;) {
            const qsizetype end = buffer_.indexOf('\n', start_);
            if (end >= 0) {
                line = buffer_.mid(start_, end - start_);
                start_ = end + 1;
                return true;
            }
            buffer_.remove(0, start_);
            start_ = 0;
            if (!file_.readMore(buffer_, kPiece)) {
                if (buffer_.isEmpty()) {
                    return false;
                }
                line = std::exchange(buffer_, {}); // the last line, without a line end
                return true;
            }
        }
    }
    // The bytes read but not handed out yet (the start of the file, before the first next()).
    bool fill() { return file_.readMore(buffer_, kPiece); }
    const QByteArray& pending() const { return buffer_; }

private:
    static constexpr qint64 kPiece = qint64{1} << 20;
    platform::RegularFileStream file_;
    QByteArray buffer_;
    qsizetype start_ = 0;
};

void parse(LineReader& lines, QStringDecoder& decode, store::BookmarkTree& tree, store::BookmarkItem* parent) {
    store::BookmarkItem* current = parent;
    // Folders that were not made (nested past the limit): their contents go into the deepest folder
    // that was, and their ends must not close it.
    int unmadeFolders = 0;
    QByteArray bytes;
    while (lines.next(bytes)) {
        const QString raw = decode(bytes);
        const QStringView line = QStringView(raw).trimmed();
        switch (kindOf(line)) {
        case LineKind::Folder:
            // A folder is made only where its own children could be made too.
            if (store::BookmarkItem* folder =
                    store::BookmarkTree::roomForFolderWithItems(current)
                        ? tree.createItem({nameOf(line), store::kNoFingerprint, {}, 0}, current)
                        : nullptr) {
                current = folder;
            } else {
                ++unmadeFolders;
            }
            break;
        case LineKind::Link: {
            QString name = nameOf(line);
            if (name.endsWith(QLatin1String(".URL"), Qt::CaseInsensitive)) {
                name.chop(4);
            }
            const QString address = addressOf(line);
            tree.createItem({name, store::computeFingerprint(address), address}, current);
            break;
        }
        case LineKind::EndOfFolder:
            if (unmadeFolders > 0) {
                --unmadeFolders;
            } else if (!current->isRoot()) {
                current = current->parent();
            }
            break;
        case LineKind::Other:
            break;
        }
    }
}

void putLine(Utf8Output& out, std::string_view line) {
    out.put(line);
    out.put("\r\n");
}

// The reference exported text writes for &, <, > and "; empty for every other character.
std::string_view htmlReference(char16_t c) {
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    default:
        return {};
    }
}

// &, <, > and " as references; everything else as UTF-8 (the same bytes as escapeHtml() and
// QString::toUtf8(), without either string).
void putEscaped(Utf8Output& out, std::u16string_view text) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view reference = htmlReference(text[i]);
        if (reference.empty()) {
            continue;
        }
        out.putUtf16(text.substr(plain, i - plain));
        out.put(reference);
        plain = i + 1;
    }
    out.putUtf16(text.substr(plain));
}

// Every entry carries the same fixed ADD_DATE stamps. Exports have always been written that way, so
// a file exported again from the same tree is byte for byte the one before (people keep exports
// under version control and diff them); the records' own times stay in the database.
void putLinkLine(Utf8Output& out, const store::BookmarkRecord& record) {
    out.put("<DT><A HREF=\"");
    putEscaped(out, store::slotView(record.address));
    out.put("\" ADD_DATE=\"1239429883\">");
    putEscaped(out, store::slotView(record.title));
    putLine(out, "</A>");
}

// A folder's own line, then its own link line, then its children inside a list.
void putEntry(Utf8Output& out, const store::BookmarkItem* item) {
    const store::BookmarkRecord& record = *item->record();
    if (item->childCount() > 0) {
        out.put("<DT><H3 FOLDED ADD_DATE=\"1179539226\">");
        putEscaped(out, store::slotView(record.title));
        putLine(out, "</H3>");
        putLine(out, "<DL><p>");
    }
    putLinkLine(out, record);
}

std::optional<char32_t> namedReference(QStringView name) {
    static const std::pair<QLatin1String, char32_t> names[] = {
        {QLatin1String("amp"), U'&'},  {QLatin1String("lt"), U'<'},    {QLatin1String("gt"), U'>'},
        {QLatin1String("quot"), U'"'}, {QLatin1String("apos"), U'\''}, {QLatin1String("nbsp"), U'\u00A0'},
    };
    for (const auto& [text, character] : names) {
        if (name == text) {
            return character;
        }
    }
    return std::nullopt;
}

std::optional<char32_t> numericReference(QStringView digits) {
    bool ok = false;
    const bool hex = digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive);
    const uint value = hex ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(value);
}

} // namespace

QString decodeCharacterReferences(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype semicolon = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // References are short; a far-away semicolon belongs to something else.
        if (semicolon > i + 1 && semicolon - i <= 10) {
            const QStringView body = text.mid(i + 1, semicolon - i - 1);
            const std::optional<char32_t> decoded =
                body.startsWith(QLatin1Char('#')) ? numericReference(body.mid(1)) : namedReference(body);
            if (decoded) {
                out += QString::fromUcs4(&*decoded, 1);
                i = semicolon + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString escapeHtml(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const std::string_view reference = htmlReference(c.unicode());
        if (reference.empty()) {
            out += c;
        } else {
            out += QLatin1StringView(reference.data(), static_cast<qsizetype>(reference.size()));
        }
    }
    return out;
}

store::BookmarkItem* addImportFolder(store::BookmarkTree& tree) {
    return tree.createItem({QStringLiteral("Imported bookmarks"), store::kNoFingerprint, {}, 0}, tree.root());
}

HtmlImportResult importBookmarkHtml(const QString& path, store::BookmarkTree& tree, store::BookmarkItem* parent) {
    LineReader lines(path, kMaxHtmlBytes);
    lines.fill();
    if (!lines.outcome()) {
        return lines.outcome().error == platform::ReadError::TooLarge ? HtmlImportResult::TooLarge
                                                                      : HtmlImportResult::CannotOpen;
    }
    QStringDecoder decode = decoderFor(path, lines.pending());
    QByteArray header;
    if (!lines.next(header) || !headerMatches(header)) {
        return HtmlImportResult::NotBookmarkFile;
    }
    const store::BookmarkTree::OneClockReading sameTime(tree);
    parse(lines, decode, tree, parent);
    // A file that grew past the limit while it was read keeps what was read before.
    return lines.outcome().error == platform::ReadError::TooLarge ? HtmlImportResult::TooLarge
                                                                  : HtmlImportResult::Imported;
}

QByteArray bookmarkHtml(const store::BookmarkTree& tree) {
    Utf8Output out;
    for (const char* line : {"<!DOCTYPE NETSCAPE-Bookmark-file-1>", "<!-- This is an automatically generated file.",
                             "It will be read and overwritten.", "Do Not Edit! -->",
                             "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">",
                             "<TITLE>Bookmarks</TITLE>", "<H1>Bookmarks</H1>", "<DL><p>"}) {
        putLine(out, line);
    }
    store::walkTree(
        tree.root(), [&out](const store::BookmarkItem* item, int) { putEntry(out, item); },
        [&out](const store::BookmarkItem*, int) { putLine(out, "</DL><p>"); });
    putLine(out, "</DL><p>");
    return out.take();
}

bool exportBookmarkHtml(const QString& path, const store::BookmarkTree& tree) {
    const QByteArray content = bookmarkHtml(tree);
    platform::WriteOptions options;
    options.permissions = platform::NewFilePermissions::FollowUmask; // an export is meant to be shared
    return platform::writeFileAtomically(path,
                                         std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                                   static_cast<std::size_t>(content.size())),
                                         options)
        .ok();
}

} // namespace mv::exchange
