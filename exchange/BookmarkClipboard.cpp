/*
 * Copies bookmark items to the clipboard and pastes them back. copyItems walks each chosen subtree
 * into four formats: a versioned binary list of records with depths, a Netscape-style HTML list,
 * URLs and plain text lines. pasteItems prefers that binary list and falls back to links parsed
 * from other programs' formats. It builds the items in one document step, turning depths back into
 * parents. Records lose their login name, password and tree placement both on copy and on paste,
 * and pasted counts and depths are checked before use.
 */
#include "exchange/BookmarkClipboard.h"

#include "exchange/BookmarkHtml.h"
#include "store/BookmarkDocument.h"
#include "store/BookmarkRecord.h"
#include "store/Fingerprint.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace mv::exchange {
namespace {

using store::BookmarkItem;
using store::BookmarkRecord;

// Bounds for what a paste takes from another program: more is no bookmark collection.
constexpr qsizetype kMaxPastedRecords = 200000;
// 4 << 20 is 4194304; it bounds raw bytes for the Firefox format and QString lengths for HTML and
// text.
constexpr qsizetype kMaxPastedTextBytes = 4 << 20;
constexpr std::int32_t kFormatVersion = 1;

struct CopiedRecord {
    int depth; // below the topmost item copied
    BookmarkRecord record;
};

// The record as another database may take it: no secrets, no marks or places of this tree.
BookmarkRecord portable(const BookmarkRecord& record) {
    // Working on a copy leaves the caller's record untouched; the hot index becomes -1 and the
    // other placement fields zero.
    BookmarkRecord copy = record;
    store::setSlotText(copy.loginName, QStringView());
    store::setSlotText(copy.password, QStringView());
    copy.hot = 0;
    copy.hotIndex = -1;
    copy.selected = 0;
    copy.treeItem = 0;
    copy.level = 0;
    return copy;
}

void collect(const BookmarkItem* item, int depth, std::vector<CopiedRecord>& out) {
    // Pre-order: a record precedes its children, with depth 0 for the copied item and 1 for its
    // children. This is the order decodeRecords checks and pasteItems rebuilds from.
    out.push_back({depth, portable(*item->record())});
    for (int row = 0; row < item->childCount(); ++row) {
        collect(item->child(row), depth + 1, out);
    }
}

void appendHtml(const BookmarkItem* item, QString& html) {
    const QString title = item->title().toHtmlEscaped();
    // An item with children, or with no fingerprint, becomes a folder heading; every other item
    // becomes a link to its address.
    if (item->childCount() > 0 || item->record()->fingerprint == store::kNoFingerprint) {
        html += QStringLiteral("<DT><H3>%1</H3>\n<DL><p>\n").arg(title);
        for (int row = 0; row < item->childCount(); ++row) {
            appendHtml(item->child(row), html);
        }
        html += QStringLiteral("</DL><p>\n");
        return;
    }
    html += QStringLiteral("<DT><A HREF=\"%1\">%2</A>\n")
                .arg(store::slotText(item->record()->address).toHtmlEscaped(), title);
}

void appendAddresses(const BookmarkItem* item, QStringList& addresses) {
    const QString address = store::slotText(item->record()->address);
    // Items with an empty address are left out of both the URLs and the text.
    if (!address.isEmpty()) {
        addresses.append(address);
    }
    for (int row = 0; row < item->childCount(); ++row) {
        appendAddresses(item->child(row), addresses);
    }
}

QByteArray encodeRecords(const std::vector<CopiedRecord>& records) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kFormatVersion << static_cast<qint64>(records.size());
    for (const CopiedRecord& copied : records) {
        out << static_cast<qint32>(copied.depth);
        // Each entry is a 32-bit depth followed by sizeof(BookmarkRecord) raw bytes, the same size
        // decodeRecords reads back.
        out.writeRawData(reinterpret_cast<const char*>(&copied.record), sizeof(BookmarkRecord));
    }
    return bytes;
}

// Another copy of the program may have written them: every count and depth is checked.
std::optional<std::vector<CopiedRecord>> decodeRecords(const QByteArray& bytes) {
    QDataStream in(bytes);
    qint32 version = 0;
    qint64 count = 0;
    in >> version >> count;
    // 12 is the 4-byte version plus the 8-byte count. room is then how many depth-and-record
    // entries the bytes can hold, so a count larger than the data is refused before the vector is
    // allocated.
    const qint64 room = (bytes.size() - 12) / static_cast<qint64>(sizeof(qint32) + sizeof(BookmarkRecord));
    if (in.status() != QDataStream::Ok || version != kFormatVersion || count < 0 || count > room ||
        count > kMaxPastedRecords) {
        return std::nullopt;
    }
    std::vector<CopiedRecord> records(static_cast<std::size_t>(count));
    // The first depth must be 0 and each later one at most one deeper than the one before. Depths
    // 0,1,2,1,0 pass, while 0,2 fails because level 2 would have no parent.
    int previous = -1;
    for (CopiedRecord& copied : records) {
        qint32 depth = 0;
        in >> depth;
        if (in.readRawData(reinterpret_cast<char*>(&copied.record), sizeof(BookmarkRecord)) !=
                static_cast<int>(sizeof(BookmarkRecord)) ||
            depth < 0 || depth > previous + 1) {
            return std::nullopt;
        }
        copied.depth = depth;
        // Cleared again here because the bytes may come from another copy of the program.
        copied.record = portable(copied.record);
        previous = depth;
    }
    return records;
}

struct Link {
    QString title;
    QString address;
};

bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // Requires both a scheme and a host, so bare words and host-less addresses are not taken as
    // links.
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

// Links other programs put on the clipboard, in the order of how much they tell.
std::vector<Link> foreignLinks(const QMimeData& data) {
    std::vector<Link> links;
    if (data.hasFormat(QStringLiteral("text/x-moz-url"))) {
        // Firefox: UTF-16 "address\ntitle" pairs.
        const QByteArray raw = data.data(QStringLiteral("text/x-moz-url")).left(kMaxPastedTextBytes);
        // Halving the byte count drops a stray odd byte; a final address with no line after it
        // gets an empty title.
        const QStringList lines = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2)
                                      .split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < lines.size(); n += 2) {
            const QString address = lines.at(n).trimmed();
            if (isWebAddress(address)) {
                links.push_back({n + 1 < lines.size() ? lines.at(n + 1).trimmed() : QString(), address});
            }
        }
        if (!links.empty()) {
            return links;
        }
    }
    if (data.hasHtml()) {
        // Captures the quoted href and the anchor's inner markup; the lazy match stops at the
        // first closing anchor tag.
        static const QRegularExpression anchor(QStringLiteral(R"(<a\s[^>]*href\s*=\s*["']([^"']+)["'][^>]*>(.*?)</a>)"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        const QString html = data.html().left(kMaxPastedTextBytes);
        for (auto match = anchor.globalMatch(html); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QString address = found.captured(1).trimmed();
            if (isWebAddress(address)) {
                QString title = found.captured(2);
                // Inner tags are stripped and character references decoded, so the title is plain
                // text.
                title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
                links.push_back({decodeCharacterReferences(title).simplified(), address});
            }
        }
        if (!links.empty()) {
            return links;
        }
    }
    // Reached when neither rich format gave a link. URL objects are preferred to text lines, and
    // neither carries titles.
    QStringList candidates;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            candidates.append(url.toString());
        }
    } else if (data.hasText()) {
        candidates = data.text().left(kMaxPastedTextBytes).split(QLatin1Char('\n'));
    }
    for (const QString& candidate : candidates) {
        const QString address = candidate.trimmed();
        if (isWebAddress(address)) {
            links.push_back({QString(), address});
        }
    }
    return links;
}

} // namespace

std::unique_ptr<QMimeData> copyItems(const std::vector<const BookmarkItem*>& items) {
    std::vector<CopiedRecord> records;
    QString html = QStringLiteral("<DL><p>\n");
    QStringList addresses;
    for (const BookmarkItem* item : items) {
        // Null entries and the root are skipped; each remaining item heads its own subtree at
        // depth 0.
        if (item == nullptr || item->isRoot()) {
            continue;
        }
        collect(item, 0, records);
        appendHtml(item, html);
        appendAddresses(item, addresses);
    }
    html += QStringLiteral("</DL><p>\n");
    auto data = std::make_unique<QMimeData>();
    data->setData(kRecordsMimeType, encodeRecords(records));
    QList<QUrl> urls;
    for (const QString& address : addresses) {
        urls.append(QUrl(address));
    }
    data->setUrls(urls);
    data->setText(addresses.join(QLatin1Char('\n')));
    data->setHtml(html);
    return data;
}

int pasteItems(store::BookmarkDocument& document, const QMimeData& data, BookmarkItem* parent, int row) {
    // A parent this document's tree does not own yields 0 before the clipboard is read.
    if (!document.tree().ownsItem(parent)) {
        return 0;
    }
    std::vector<CopiedRecord> records;
    if (data.hasFormat(kRecordsMimeType)) {
        // A malformed own-format payload becomes an empty list, so the foreign formats are tried
        // instead.
        records = decodeRecords(data.data(kRecordsMimeType)).value_or(std::vector<CopiedRecord>());
    }
    if (records.empty()) {
        for (const Link& link : foreignLinks(data)) {
            BookmarkRecord record = store::blankRecord();
            // A link without a title uses its address as the title; the fingerprint is computed
            // from the address.
            store::setSlotText(record.title, QStringView(link.title.isEmpty() ? link.address : link.title));
            store::setSlotText(record.address, QStringView(link.address));
            record.fingerprint = store::computeFingerprint(link.address);
            records.push_back({0, record});
        }
    }
    if (records.empty()) {
        return 0;
    }
    // The handle is carried into the step instead of the pointer; the callback looks the parent up
    // in the tree it is given.
    const std::uint32_t parentHandle = parent->handle();
    int added = 0;
    document.addItems(
        [&](store::BookmarkTree& tree) {
            // The item last made at each depth: the parent of what comes one deeper.
            std::vector<BookmarkItem*> chain{tree.itemForHandle(parentHandle)};
            int at = row;
            for (const CopiedRecord& copied : records) {
                // Trimming to depth + 1 makes the last entry the item made one level up. With
                // depths 0,1,1 the chain runs [parent], then [parent,A], then back to [parent,A],
                // so both deeper records land under A.
                chain.resize(static_cast<std::size_t>(copied.depth) + 1);
                BookmarkItem* below = chain.back();
                // Only top-level records take the requested row, which advances so that successive
                // ones keep their order; deeper records pass -1.
                const int place = copied.depth == 0 ? at : -1;
                const BookmarkRecord& record = copied.record;
                const bool folder = record.fingerprint == store::kNoFingerprint;
                BookmarkItem* item =
                    tree.createItem({store::slotText(record.title), record.fingerprint, store::slotText(record.address),
                                     folder ? store::kFolderImage : -1},
                                    below, place);
                // Stopping here skips every later record, deeper or not.
                if (item == nullptr) {
                    return added > 0; // the nesting limit: what fits is kept
                }
                // Times, visits, rate, browser and comments come along as they were.
                tree.restoreRecord(item, record);
                chain.push_back(item);
                if (copied.depth == 0 && at >= 0) {
                    ++at;
                }
                ++added;
            }
            return true;
        },
        store::StepKind::Paste);
    // Counts every item made at any depth, not only the top-level ones.
    return added;
}

} // namespace mv::exchange
