#include "store/DatabaseFile.h"

#include "crypto/CipherSuite.h"
#include "store/BookmarkTree.h"
#include "store/FormatParameters.h"
#include "store/ZipArchive.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace mv::store {
namespace {

// Anything bigger cannot be a database this program wrote.
constexpr qint64 kMaxFileBytes = static_cast<qint64>(kMaxMemberBytes) + (qint64{1} << 20);

template <typename T> std::span<std::uint8_t> bytesOf(T& value) {
    return {reinterpret_cast<std::uint8_t*>(&value), sizeof value};
}

std::span<std::uint8_t> bytesOf(std::vector<BookmarkRecord>& records) {
    return {reinterpret_cast<std::uint8_t*>(records.data()), records.size() * sizeof(BookmarkRecord)};
}

std::span<std::uint8_t> headerPart(DatabaseHeader& header, const FormatParameters& parameters) {
    return bytesOf(header).first(parameters.headerLength);
}

void encipherHeader(DatabaseHeader& header, const FormatParameters& parameters, std::uint64_t payloadLength) {
    const auto nameKey = parameters.memberNameKey();
    crypto::applyCipher(headerPart(header, parameters), nameKey, crypto::Direction::Encipher, crypto::Aes128);
    if (payloadLength > parameters.threshold) {
        const auto layerKey = parameters.secondLayerKey();
        crypto::applyCipher(headerPart(header, parameters), layerKey, crypto::Direction::Encipher, crypto::Rc4Block16);
    }
}

void decipherHeader(DatabaseHeader& header, const FormatParameters& parameters, std::uint64_t payloadLength) {
    if (payloadLength > parameters.threshold) {
        const auto layerKey = parameters.secondLayerKey();
        crypto::applyCipher(headerPart(header, parameters), layerKey, crypto::Direction::Decipher, crypto::Rc4Block16);
    }
    const auto nameKey = parameters.memberNameKey();
    crypto::applyCipher(headerPart(header, parameters), nameKey, crypto::Direction::Decipher, crypto::Aes128);
}

FileResult failure(FileError error, QString reason = {}) {
    return {error, std::move(reason)};
}

FileResult readWholeFile(const QString& path, QByteArray& content) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return failure(FileError::NotFound);
    }
    if (info.isDir()) {
        return failure(FileError::CannotRead, QStringLiteral("it is a folder"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(FileError::CannotRead, file.errorString());
    }
    if (file.size() > kMaxFileBytes) {
        return failure(FileError::NotDatabase);
    }
    content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return failure(FileError::CannotRead, file.errorString());
    }
    return {};
}

// The stamp proves the key, not the rest of the header: a damaged block deciphers to garbage
// that these fields, always written together, expose.
bool isConsistent(const DatabaseHeader& header, const FormatParameters& parameters) {
    return header.headerLength == parameters.headerLength && header.constant == kHeaderConstant &&
           header.passwordSet <= 1 &&
           std::uint64_t{header.payloadLength} == std::uint64_t{header.itemCount} * parameters.recordLength;
}

// Keeps the format parameters enciphered while the password prompt is open.
class SealedWhilePrompting {
public:
    explicit SealedWhilePrompting(FormatParameters& parameters) : parameters_(parameters) { parameters_.seal(); }
    ~SealedWhilePrompting() { parameters_.unseal(); }
    SealedWhilePrompting(const SealedWhilePrompting&) = delete;
    SealedWhilePrompting& operator=(const SealedWhilePrompting&) = delete;

private:
    FormatParameters& parameters_;
};

} // namespace

DatabaseFile::DatabaseFile() : header_(zeroHeader()) {}

void DatabaseFile::startNew() {
    header_ = zeroHeader();
}

QString describeFileResult(const FileResult& result, const QString& path) {
    QString what;
    switch (result.error) {
    case FileError::None:
        what = QStringLiteral("done");
        break;
    case FileError::NotFound:
        what = QStringLiteral("no such file");
        break;
    case FileError::CannotRead:
        what = QStringLiteral("cannot read it");
        break;
    case FileError::NotDatabase:
        what = QStringLiteral("not a Markvault database");
        break;
    case FileError::Damaged:
        what = QStringLiteral("the database is damaged");
        break;
    case FileError::WrongPassword:
        what = QStringLiteral("wrong password");
        break;
    case FileError::Cancelled:
        what = QStringLiteral("no password given");
        break;
    case FileError::CannotWrite:
        what = QStringLiteral("cannot write it");
        break;
    }
    return result.reason.isEmpty() ? QStringLiteral("%1: %2").arg(path, what)
                                   : QStringLiteral("%1: %2 (%3)").arg(path, what, result.reason);
}

FileResult DatabaseFile::save(const QString& path, BookmarkTree& tree) {
    const FormatParameters parameters = formatParameters();
    FlatTree flat = tree.flatten();
    const std::span<std::uint8_t> payload = bytesOf(flat.records);
    if (payload.size() > kMaxMemberBytes) {
        return failure(FileError::CannotWrite, QStringLiteral("too many bookmarks for one database"));
    }
    if (header_.passwordSet == 1 && !payload.empty()) {
        const auto key = header_.payloadKey();
        crypto::applyCipher(payload, key, crypto::Direction::Encipher, crypto::Xtea);
    }

    crypto::makeValidityStamp(header_.stamp);
    header_.headerLength = parameters.headerLength;
    header_.itemCount = static_cast<std::uint32_t>(flat.records.size());
    header_.payloadLength = static_cast<std::uint32_t>(payload.size());
    header_.constant = kHeaderConstant;
    header_.hotCount = flat.hotCount;

    DatabaseHeader work = header_;
    encipherHeader(work, parameters, payload.size());

    std::vector<ZipMember> members{{parameters.headerMemberName(), headerPart(work, parameters)}};
    if (!payload.empty()) {
        members.push_back({parameters.payloadMemberName(), payload});
    }
    const auto archive = buildZip(members);
    if (!archive) {
        return failure(FileError::CannotWrite, QStringLiteral("the archive could not be built"));
    }
    const platform::WriteOutcome written = platform::writeFileAtomically(path, *archive, write_);
    return written ? FileResult{} : failure(FileError::CannotWrite, written.reason());
}

FileResult DatabaseFile::load(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword) {
    FileResult result = loadInto(path, tree, askPassword);
    if (!result) {
        header_ = zeroHeader();
    }
    return result;
}

FileResult DatabaseFile::loadInto(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword) {
    QByteArray content;
    if (FileResult read = readWholeFile(path, content); !read) {
        return read;
    }
    ZipReader archive(std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                static_cast<std::size_t>(content.size())));
    if (!archive.isOpen()) {
        return failure(FileError::NotDatabase);
    }
    FormatParameters parameters = formatParameters();
    if (!archive.hasMember(parameters.headerMemberName())) {
        return failure(FileError::NotDatabase);
    }
    const auto headerSize = archive.memberSize(parameters.headerMemberName());
    if (!headerSize || *headerSize != parameters.headerLength) {
        return failure(FileError::Damaged);
    }
    DatabaseHeader header = zeroHeader();
    if (!archive.readMember(parameters.headerMemberName(), headerPart(header, parameters))) {
        return failure(FileError::Damaged);
    }
    const auto payloadSize = archive.memberSize(parameters.payloadMemberName());
    if (!payloadSize && archive.hasMember(parameters.payloadMemberName())) {
        return failure(FileError::Damaged);
    }
    if (!crypto::checkValidityStamp(header.stamp)) {
        decipherHeader(header, parameters, payloadSize.value_or(0));
        if (!crypto::checkValidityStamp(header.stamp)) {
            return failure(FileError::Damaged);
        }
    }
    header_ = header;
    if (!isConsistent(header, parameters)) {
        return failure(FileError::Damaged);
    }

    if (header.passwordSet == 1) {
        std::optional<QString> password;
        {
            SealedWhilePrompting sealed(parameters);
            password = askPassword ? askPassword() : std::nullopt;
        }
        if (!password) {
            return failure(FileError::Cancelled);
        }
        if (!checkPassword(*password, header.storedVerifier())) {
            return failure(FileError::WrongPassword);
        }
    }

    // The header's count decides how many records there are, but never more than the member holds.
    std::vector<BookmarkRecord> records;
    if (payloadSize) {
        const std::uint64_t wanted = std::uint64_t{header.itemCount} * kRecordSize;
        const std::uint64_t present = std::min(wanted, *payloadSize);
        records.resize(static_cast<std::size_t>(present / kRecordSize));
        if (!archive.readMember(parameters.payloadMemberName(), bytesOf(records))) {
            return failure(FileError::Damaged);
        }
        if (header.passwordSet == 1 && !records.empty()) {
            const auto key = header.payloadKey();
            crypto::applyCipher(bytesOf(records), key, crypto::Direction::Decipher, crypto::Xtea);
        }
    }
    return tree.rebuild(records, header.hotCount) ? FileResult{} : failure(FileError::Damaged);
}

} // namespace mv::store
