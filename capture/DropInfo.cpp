/*
 * Turns the formats a drag carries into one drop, trying a local file first, then a browser link,
 * then plain text. Links take address and title from the Mozilla or Netscape format, or else only
 * an address from the first URL; a missing title is borrowed from an HTML anchor. All stored text
 * and addresses are cut to store::kMaxTextLength. acceptsDrop is looser than parseDrop, so a drag
 * can be accepted and still yield no drop.
 */
#include "capture/DropInfo.h"

#include "exchange/BookmarkHtml.h"
#include "store/BookmarkRecord.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

namespace mv::capture {
namespace {

const QString kMozUrl = QStringLiteral("text/x-moz-url");
const QString kNetscapeUrl = QStringLiteral("_NETSCAPE_URL");
const QString kUriList = QStringLiteral("text/uri-list");
const QString kHtml = QStringLiteral("text/html");

QString cut(const QString& text) {
    return text.left(store::kMaxTextLength);
}

// "address\ntitle", as both link formats of the browsers carry it.
std::pair<QString, QString> addressAndTitle(const QString& text) {
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0) {
        return {text.trimmed(), {}};
    }
    const QString title = text.mid(lineEnd + 1).section(QLatin1Char('\n'), 0, 0);
    return {text.left(lineEnd).trimmed(), title.trimmed()};
}

QString mozUrlText(const QByteArray& bytes) {
    // An odd byte count cannot be UTF-16, so it is read as UTF-8; even counts are read as UTF-16
    // and every NUL character is removed.
    if (bytes.size() % 2 != 0) {
        return QString::fromUtf8(bytes);
    }
    // UTF-16 in the machine's order; a leading byte-order mark is dropped by fromUtf16.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2).remove(QChar(0));
}

// The text of the first anchor of an HTML fragment: what a browser shows for a dragged link.
QString anchorText(const QString& html) {
    // The lazy capture stops at the first closing tag, matching across lines and in any case; tags
    // inside are stripped and whitespace collapsed, so `<A href="x"><b>My  page</b>\n</a>` gives
    // "My page".
    static const QRegularExpression anchor(QStringLiteral("<a\\b[^>]*>(.*?)</a>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const QRegularExpressionMatch match = anchor.match(html);
    if (!match.hasMatch()) {
        return {};
    }
    QString text = match.captured(1);
    text.remove(tag);
    return exchange::decodeCharacterReferences(text).simplified();
}

std::optional<DropInfo> linkDrop(const QMimeData& data) {
    QString address;
    QString title;
    // The two browser formats come first because they carry a title; a URI list gives only its
    // first address, and a local file or invalid URL there is no link.
    if (data.hasFormat(kMozUrl)) {
        std::tie(address, title) = addressAndTitle(mozUrlText(data.data(kMozUrl)));
    } else if (data.hasFormat(kNetscapeUrl)) {
        std::tie(address, title) = addressAndTitle(QString::fromUtf8(data.data(kNetscapeUrl)));
    } else if (data.hasUrls()) {
        const QUrl first = data.urls().constFirst();
        if (first.isLocalFile() || !first.isValid()) {
            return std::nullopt;
        }
        address = first.toString();
    }
    if (address.isEmpty()) {
        return std::nullopt;
    }
    // The HTML anchor is consulted only when neither link format gave a title.
    if (title.isEmpty() && data.hasFormat(kHtml)) {
        title = anchorText(QString::fromUtf8(data.data(kHtml)));
    }
    DropInfo drop;
    drop.kind = DropInfo::Kind::Link;
    drop.url = cut(address);
    // Without a title, the address also serves as the text.
    drop.text = cut(title.isEmpty() ? address : title);
    return drop;
}

std::optional<DropInfo> fileDrop(const QMimeData& data) {
    if (!data.hasUrls()) {
        return std::nullopt;
    }
    // Only the first URL counts: of several dropped files, only the first is kept.
    const QUrl first = data.urls().constFirst();
    if (!first.isLocalFile()) {
        return std::nullopt;
    }
    DropInfo drop;
    drop.kind = DropInfo::Kind::File;
    drop.text = first.toLocalFile();
    return drop;
}

} // namespace

bool acceptsDrop(const QMimeData& data) {
    return data.hasUrls() || data.hasText() || data.hasFormat(kMozUrl) || data.hasFormat(kNetscapeUrl);
}

// A link drop usually carries text too, so the order decides: a file wins over a link, and a link
// over its text.
std::optional<DropInfo> parseDrop(const QMimeData& data) {
    if (std::optional<DropInfo> file = fileDrop(data)) {
        return file;
    }
    if (std::optional<DropInfo> link = linkDrop(data)) {
        return link;
    }
    // Text that is only whitespace gives no drop.
    const QString text = data.text().trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    DropInfo drop;
    drop.kind = DropInfo::Kind::Text;
    drop.text = cut(text);
    return drop;
}

} // namespace mv::capture
