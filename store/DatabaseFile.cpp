#include "store/DatabaseFile.h"

#include "crypto/CipherSuite.h"
#include "store/BookmarkTree.h"
#include "store/FormatParameters.h"
#include "store/RecordBlock.h"
#include "store/ZipArchive.h"

#include "platform/SafeRead.h"
#include "platform/Secrets.h"

#include <algorithm>

#include <cstring>

namespace mv::store {
namespace {

template <typename T> std::span<std::uint8_t> bytesOf(T& value) {
    return {reinterpret_cast<std::uint8_t*>(&value), sizeof value};
}

// Takes the records of a save in groups, enciphered when the database has a password, into the
// payload member: the payload never exists whole beside the tree.
class PayloadStream {
public:
    PayloadStream(ZipWriter& zip, std::optional<std::array<std::uint8_t, 8>> key)
        : zip_(zip), key_(key), group_(kGroupRecords) {}

    void add(const BookmarkRecord& record) {
        group_[used_++] = record;
        ++count_;
        if (used_ == group_.size()) {
            flush();
        }
    }
    bool finish() {
        flush();
        return written_;
    }
    std::uint64_t count() const { return count_; }

private:
    // 64 records, about 124 KiB: large enough for the deflater, small enough for the caches.
    static constexpr std::size_t kGroupRecords = 64;

    void flush() {
        if (used_ == 0) {
            return;
        }
        const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(group_.data()), used_ * kRecordSize);
        if (key_) {
            crypto::applyCipher(bytes, *key_, crypto::Direction::Encipher, crypto::Xtea);
        }
        written_ = zip_.write(bytes) && written_;
        used_ = 0;
    }

    ZipWriter& zip_;
    std::optional<std::array<std::uint8_t, 8>> key_;
    std::vector<BookmarkRecord> group_;
    std::size_t used_ = 0;
    std::uint64_t count_ = 0;
    bool written_ = true;
};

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

FileResult readWholeFile(const QString& path, QByteArray& content, platform::FileFacts& facts) {
    const platform::ReadOutcome read = platform::readRegularFile(path, kMaxDatabaseFileBytes, content, true);
    switch (read.error) {
    case platform::ReadError::None:
        facts = read.facts;
        return {};
    case platform::ReadError::NotFound:
        return failure(FileError::NotFound, read.kind.isEmpty() ? QString() : read.reason());
    case platform::ReadError::TooLarge:
        return failure(FileError::NotDatabase, read.reason());
    case platform::ReadError::NotRegularFile:
    case platform::ReadError::CannotRead:
        break;
    }
    return failure(FileError::CannotRead, read.reason());
}

// The payload member must hold exactly the records the header counts. Fewer: the missing ones are
// lost; more: the member is not what was written, and the part read was never checked.
QString partialLoadReason(std::uint64_t wanted, std::optional<std::uint64_t> present) {
    const std::uint64_t held = present.value_or(0);
    if (held < wanted) {
        return QStringLiteral("%1 of %2 bookmarks could be read").arg(held / kRecordSize).arg(wanted / kRecordSize);
    }
    return held > wanted ? QStringLiteral("the bookmarks' member is larger than the header says") : QString();
}

// The stamp proves the key, not the rest of the header: a damaged block deciphers to garbage
// that these fields, always written together, expose.
bool isConsistent(const DatabaseHeader& header, const FormatParameters& parameters) {
    return header.headerLength == parameters.headerLength && header.constant == kHeaderConstant &&
           header.passwordSet <= 1 &&
           std::uint64_t{header.payloadLength} == std::uint64_t{header.itemCount} * parameters.recordLength;
}

// The header member, deciphered and checked; the payload member's size decides the layers.
FileResult readHeader(ZipReader& archive, const FormatParameters& parameters, DatabaseHeader& header) {
    if (!archive.hasMember(parameters.headerMemberName())) {
        return failure(FileError::NotDatabase);
    }
    const auto headerSize = archive.memberSize(parameters.headerMemberName());
    if (!headerSize || *headerSize != parameters.headerLength) {
        return failure(FileError::Damaged);
    }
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
    return isConsistent(header, parameters) ? FileResult{} : failure(FileError::Damaged);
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
    case FileError::Locked:
        what = QStringLiteral("another program is changing it");
        break;
    case FileError::ChangedOnDisk:
        what = QStringLiteral("it changed on disk since it was read");
        break;
    case FileError::PartlyLoaded:
        what = QStringLiteral("it was read only in part, so it is not written over");
        break;
    case FileError::HardLinked:
        what = QStringLiteral("it has other names (hard links); saving in place must be asked for");
        break;
    }
    return result.reason.isEmpty() ? QStringLiteral("%1: %2").arg(path, what)
                                   : QStringLiteral("%1: %2 (%3)").arg(path, what, result.reason);
}

FileResult DatabaseFile::save(const QString& path, BookmarkTree& tree) {
    const FormatParameters parameters = formatParameters();
    const std::uint64_t itemCount = static_cast<std::uint64_t>(tree.itemCount());
    const std::uint64_t payloadLength = itemCount * kRecordSize;
    if (payloadLength > kMaxMemberBytes) {
        return failure(FileError::CannotWrite, QStringLiteral("too many bookmarks for one database"));
    }

    DatabaseHeader saved = header_;
    crypto::makeValidityStamp(saved.stamp);
    saved.headerLength = parameters.headerLength;
    saved.itemCount = static_cast<std::uint32_t>(itemCount);
    saved.payloadLength = static_cast<std::uint32_t>(payloadLength);
    saved.constant = kHeaderConstant;
    saved.hotCount = static_cast<std::uint32_t>(tree.hotList().count());
    DatabaseHeader work = saved;
    encipherHeader(work, parameters, payloadLength);

    // The records go from the tree through the cipher into the deflater in groups, in pre-order:
    // besides the tree there is only the compressed archive.
    ZipWriter zip;
    const std::span<const std::uint8_t> headerBytes = headerPart(work, parameters);
    bool built =
        zip.beginMember(parameters.headerMemberName(), headerBytes.size()) && zip.write(headerBytes) && zip.endMember();
    if (built && payloadLength > 0) {
        std::optional<std::array<std::uint8_t, 8>> key;
        if (saved.passwordSet == 1) {
            key = saved.payloadKey();
        }
        PayloadStream payload(zip, key);
        bool tooDeep = false;
        built = zip.beginMember(parameters.payloadMemberName(), payloadLength, kPayloadDeflateLevel);
        tree.forEachRecordToSave([&](const BookmarkRecord& record) {
            tooDeep = tooDeep || record.level >= kMaxLoadDepth;
            payload.add(record);
        });
        if (tooDeep) {
            return failure(FileError::CannotWrite, QStringLiteral("bookmarks nested deeper than %1 levels could not be "
                                                                  "read back")
                                                       .arg(kMaxLoadDepth));
        }
        built = payload.finish() && zip.endMember() && built && payload.count() == itemCount;
    }
    header_ = saved;
    const auto archive = built ? zip.finish() : std::nullopt;
    if (!archive) {
        return failure(FileError::CannotWrite, QStringLiteral("the archive could not be built"));
    }
    platform::WriteOptions options = write_;
    options.withDigest = true;
    const platform::WriteOutcome written = platform::writeFileAtomically(path, *archive, options);
    if (written.hardLinked) {
        return failure(FileError::HardLinked);
    }
    if (written) {
        facts_ = written.written;
    }
    return written ? FileResult{} : failure(FileError::CannotWrite, written.reason());
}

std::optional<DatabaseHeader> DatabaseFile::readHeaderOf(const QString& path) {
    QByteArray content;
    platform::FileFacts facts;
    if (!readWholeFile(path, content, facts)) {
        return std::nullopt;
    }
    ZipReader archive(std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                static_cast<std::size_t>(content.size())));
    DatabaseHeader header = zeroHeader();
    if (!archive.isOpen() || !readHeader(archive, formatParameters(), header)) {
        return std::nullopt;
    }
    return header;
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
    if (FileResult read = readWholeFile(path, content, facts_); !read) {
        return read;
    }
    ZipReader archive(std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                static_cast<std::size_t>(content.size())));
    if (!archive.isOpen()) {
        return failure(FileError::NotDatabase);
    }
    FormatParameters parameters = formatParameters();
    DatabaseHeader header = zeroHeader();
    if (FileResult read = readHeader(archive, parameters, header); !read) {
        return read;
    }
    header_ = header;
    const auto payloadSize = archive.memberSize(parameters.payloadMemberName());

    if (header.passwordSet == 1) {
        std::optional<QString> password;
        {
            SealedWhilePrompting sealed(parameters);
            password = askPassword ? askPassword() : std::nullopt;
        }
        if (!password) {
            return failure(FileError::Cancelled);
        }
        const bool right = checkPassword(*password, header.storedVerifier());
        platform::wipe(*password);
        if (!right) {
            return failure(FileError::WrongPassword);
        }
    }

    // The header's count decides how many records there are, but never more than the member holds.
    // They are inflated into one block that the tree then keeps as their storage.
    RecordBlockRef block;
    if (payloadSize) {
        const std::uint64_t wanted = std::uint64_t{header.itemCount} * kRecordSize;
        const std::uint64_t present = std::min(wanted, *payloadSize);
        block = RecordBlockRef(RecordBlock::create(static_cast<std::size_t>(present / kRecordSize)));
        if (!block) {
            return failure(FileError::CannotRead, QStringLiteral("not enough memory for its bookmarks"));
        }
        if (!archive.readMember(parameters.payloadMemberName(), block->bytes())) {
            return failure(FileError::Damaged);
        }
        if (header.passwordSet == 1 && block->count() > 0) {
            const auto key = header.payloadKey();
            crypto::applyCipher(block->bytes(), key, crypto::Direction::Decipher, crypto::Xtea);
        }
    }
    const bool rebuilt = block ? tree.rebuild(std::move(block), header.hotCount)
                               : tree.rebuild(std::span<const BookmarkRecord>(), header.hotCount);
    if (!rebuilt) {
        return failure(FileError::Damaged);
    }
    FileResult loaded;
    loaded.reason = partialLoadReason(std::uint64_t{header.itemCount} * kRecordSize, payloadSize);
    loaded.partial = !loaded.reason.isEmpty();
    return loaded;
}

} // namespace mv::store
