/*
 * Builds test inputs for the store: trees from indented outlines, a tree's shape as text, raw
 * records and header bytes, whole unencrypted database files, and a truncated copy of a saved
 * database. The byte builders copy the structs' memory as it stands. plainDatabase and
 * cutDatabasePayload both pack their two members with buildZip, under the names formatParameters
 * gives.
 */
#include "store/TreeTestSupport.h"

#include "crypto/CipherSuite.h"
#include "store/Fingerprint.h"
#include "store/FormatParameters.h"
#include "store/ZipArchive.h"

#include <QFile>

namespace mv::test {

void setPassword(store::DatabaseFile& file, const QString& password) {
    store::DatabaseHeader header = file.header();
    header.setVerifier(store::makeVerifier(password));
    // The flag is 0 for an empty password and 1 otherwise, stored next to the verifier made from
    // the same text.
    header.passwordSet = password.isEmpty() ? 0 : 1;
    file.setHeader(header);
}

std::vector<std::uint8_t> plainHeader(std::uint32_t itemCount, std::uint32_t passwordSet) {
    store::DatabaseHeader header = store::zeroHeader();
    crypto::makeValidityStamp(header.stamp);
    header.headerLength = store::kHeaderSize;
    header.itemCount = itemCount;
    // The payload length follows the item count passed in, whatever records are later packed
    // beside it.
    header.payloadLength = itemCount * store::kRecordSize;
    header.constant = store::kHeaderConstant;
    header.passwordSet = passwordSet;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
    return {bytes, bytes + sizeof header};
}

QByteArray plainDatabase(const std::vector<store::BookmarkRecord>& records, std::uint32_t counted) {
    const store::FormatParameters parameters = store::formatParameters();
    const auto* recordBytes = reinterpret_cast<const std::uint8_t*>(records.data());
    // The header counts `counted` while the payload holds all of `records`, so the two can
    // disagree. A failed build comes back as an empty array.
    const auto archive = store::buildZip(
        {{parameters.headerMemberName(), plainHeader(counted)},
         {parameters.payloadMemberName(), {recordBytes, records.size() * sizeof(store::BookmarkRecord)}}});
    return archive ? QByteArray(reinterpret_cast<const char*>(archive->data()), static_cast<qsizetype>(archive->size()))
                   : QByteArray();
}

QString addressFor(const std::string& title) {
    return QStringLiteral("https://example.test/") + QString::fromStdString(title);
}

void buildTree(store::BookmarkTree& tree, const std::vector<std::string>& outline) {
    std::vector<store::BookmarkItem*> parents{tree.root()};
    for (const std::string& line : outline) {
        // Each level is two leading spaces: "  B" has its first non-space at index 2, giving depth
        // 1 and title "B".
        const std::size_t depth = line.find_first_not_of(' ') / 2;
        const std::string title = line.substr(depth * 2);
        // parents[d] is the parent for depth d. Resizing to depth + 1 drops the deeper entries, so
        // "D" after "  C" lands back under the root.
        parents.resize(depth + 1);
        const QString address = addressFor(title);
        store::BookmarkItem* item = tree.createItem(
            {QString::fromStdString(title), store::computeFingerprint(address), address}, parents.back());
        parents.push_back(item);
    }
}

namespace {

// Writes item's children separated by commas, recursing in parentheses into any child that has
// children. A childless folder prints as its bare title.
void describe(const store::BookmarkItem* item, std::string& out) {
    for (int row = 0; row < item->childCount(); ++row) {
        const store::BookmarkItem* child = item->child(row);
        if (row > 0) {
            out += ',';
        }
        out += child->title().toStdString();
        if (child->childCount() > 0) {
            out += '(';
            describe(child, out);
            out += ')';
        }
    }
}

} // namespace

std::string shape(const store::BookmarkTree& tree) {
    std::string out;
    describe(tree.root(), out);
    return out;
}

std::vector<store::BookmarkRecord> recordsWithLevels(const std::vector<std::pair<int, std::string>>& levels) {
    std::vector<store::BookmarkRecord> records;
    for (const auto& [level, title] : levels) {
        // Every record starts blank and is marked as a link with the default browser; only the
        // level and the title vary.
        store::BookmarkRecord record = store::blankRecord();
        record.level = level;
        record.isLink = 1;
        record.browser = store::kDefaultBrowser;
        store::setSlotText(record.title, QString::fromStdString(title));
        records.push_back(record);
    }
    return records;
}

bool cutDatabasePayload(const QString& path, std::size_t kept) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray whole = file.readAll();
    file.close();
    store::ZipReader reader(
        std::span(reinterpret_cast<const std::uint8_t*>(whole.constData()), static_cast<std::size_t>(whole.size())));
    const store::FormatParameters parameters = store::formatParameters();
    std::vector<std::uint8_t> header(parameters.headerLength);
    // Both buffers are sized to exactly what should be read: the header's length and `kept`
    // records. readMember fills a prefix and fails when the member holds fewer bytes, as when kept
    // exceeds the stored records.
    std::vector<std::uint8_t> payload(kept * sizeof(store::BookmarkRecord));
    if (!reader.readMember(parameters.headerMemberName(), header) ||
        !reader.readMember(parameters.payloadMemberName(), payload)) {
        return false;
    }
    const auto cut =
        store::buildZip({{parameters.headerMemberName(), header}, {parameters.payloadMemberName(), payload}});
    // The file is truncated only after the new archive is built, so a failed build leaves it as it
    // was.
    if (!cut || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // True only when every byte of the new archive was written.
    return file.write(reinterpret_cast<const char*>(cut->data()), static_cast<qint64>(cut->size())) ==
           static_cast<qint64>(cut->size());
}

} // namespace mv::test
