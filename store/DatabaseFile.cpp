#include "store/DatabaseFile.h"

#include "crypto/CipherSuite.h"
#include "store/BookmarkTree.h"
#include "store/FormatParameters.h"
#include "store/LevelShape.h"
#include "store/RecordBlock.h"
#include "store/ZipArchive.h"

#include "platform/SafeRead.h"
#include "platform/Secrets.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// `facts` get the digest of the content only when asked for: a read that never saves needs none.
FileResult readWholeFile(const QString& path, QByteArray& content, platform::FileFacts& facts, bool withDigest) {
    const platform::ReadOutcome read = platform::readRegularFile(path, kMaxDatabaseFileBytes, content, false);
    switch (read.error) {
    case platform::ReadError::None:
        facts = read.facts;
        if (withDigest) {
            facts.digest = platform::contentDigest(content);
        }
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

// The header member, deciphered and checked; the payload member's size, which decides the layers,
// lands in `payloadSize` (none when there is no payload member).
FileResult readHeader(ZipReader& archive, const FormatParameters& parameters, DatabaseHeader& header,
                      std::optional<std::uint64_t>& payloadSize) {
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
    payloadSize = archive.memberSize(parameters.payloadMemberName());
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

// What every read of the records starts with: the file read whole, the archive opened, the header
// deciphered and checked, the password asked for and checked, and the payload member found.
struct OpenedDatabase {
    QByteArray content;
    std::unique_ptr<ZipReader> archive;
    DatabaseHeader header = zeroHeader();
    std::optional<std::uint64_t> payloadSize;
    std::unique_ptr<ZipMemberReader> payload;

    // The bytes of records to read: the header's count, but never more than the member holds.
    std::uint64_t wanted() const { return std::uint64_t{header.itemCount} * kRecordSize; }
    std::uint64_t present() const { return std::min(wanted(), payloadSize.value_or(0)); }
    std::optional<std::array<std::uint8_t, 8>> payloadKey() const {
        return header.passwordSet == 1 ? std::optional(header.payloadKey()) : std::nullopt;
    }
    // The result of a read that got every record present: partial when the member and the
    // header disagree.
    FileResult loaded() const {
        FileResult result;
        result.reason = partialLoadReason(wanted(), payloadSize);
        result.partial = !result.reason.isEmpty();
        return result;
    }
};

// The file read whole, the archive opened and the header checked: all a look at the header needs.
// `facts` get the digest when `withDigest`.
FileResult openArchive(const QString& path, const FormatParameters& parameters, OpenedDatabase& opened,
                       platform::FileFacts& facts, bool withDigest) {
    if (FileResult read = readWholeFile(path, opened.content, facts, withDigest); !read) {
        return read;
    }
    opened.archive =
        std::make_unique<ZipReader>(std::span(reinterpret_cast<const std::uint8_t*>(opened.content.constData()),
                                              static_cast<std::size_t>(opened.content.size())));
    if (!opened.archive->isOpen()) {
        return failure(FileError::NotDatabase);
    }
    return readHeader(*opened.archive, parameters, opened.header, opened.payloadSize);
}

// `facts` get the digest when `withDigest`.
FileResult openDatabase(const QString& path, const PasswordPrompt& askPassword, OpenedDatabase& opened,
                        platform::FileFacts& facts, bool withDigest) {
    FormatParameters parameters = formatParameters();
    if (FileResult read = openArchive(path, parameters, opened, facts, withDigest); !read) {
        return read;
    }

    if (opened.header.passwordSet == 1) {
        std::optional<QString> password;
        {
            SealedWhilePrompting sealed(parameters);
            password = askPassword ? askPassword() : std::nullopt;
        }
        if (!password) {
            return failure(FileError::Cancelled);
        }
        const bool right = checkPassword(*password, opened.header.storedVerifier());
        platform::wipe(*password);
        if (!right) {
            return failure(FileError::WrongPassword);
        }
    }
    if (opened.payloadSize) {
        opened.payload = opened.archive->openMember(parameters.payloadMemberName());
        if (!opened.payload) {
            return failure(FileError::Damaged);
        }
    }
    return {};
}

// About 1 MiB of records: a piece is deciphered and checked while it is still in the cache.
constexpr std::size_t kPiecesOf = 512;

std::span<std::uint8_t> recordBytes(std::span<BookmarkRecord> records) {
    return {reinterpret_cast<std::uint8_t*>(records.data()), records.size_bytes()};
}

// Deciphers a protected payload on a thread of its own, piece after piece behind the inflater:
// inflating and deciphering take about as long as each other, so a protected load runs them side
// by side instead of one after the other.
class BackgroundDecipher {
public:
    BackgroundDecipher(std::span<std::uint8_t> bytes, const std::array<std::uint8_t, 8>& key)
        : bytes_(bytes), key_(key), thread_([this] { run(); }) {}
    ~BackgroundDecipher() { finish(); }
    BackgroundDecipher(const BackgroundDecipher&) = delete;
    BackgroundDecipher& operator=(const BackgroundDecipher&) = delete;

    // The bytes up to `end` are inflated and may be deciphered.
    void inflatedUpTo(std::size_t end) {
        {
            const std::lock_guard lock(mutex_);
            inflated_ = end;
        }
        changed_.notify_one();
    }
    // Waits until everything handed over is deciphered.
    void finish() {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    void run() {
        for (std::size_t done = 0;;) {
            std::size_t upTo = 0;
            bool ended = false;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return inflated_ > done || ended_; });
                upTo = inflated_;
                ended = ended_;
            }
            if (upTo == done && ended) {
                return;
            }
            crypto::applyCipher(bytes_.subspan(done, upTo - done), key_, crypto::Direction::Decipher, crypto::Xtea);
            done = upTo;
        }
    }

    std::span<std::uint8_t> bytes_;
    std::array<std::uint8_t, 8> key_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t inflated_ = 0;
    bool ended_ = false;
    std::thread thread_; // last: it starts once everything above is ready
};

// The payload's records piece by piece, each deciphered right after it is inflated.
class PayloadPieces {
public:
    PayloadPieces(ZipMemberReader& member, std::optional<std::array<std::uint8_t, 8>> key)
        : member_(member), key_(key) {}

    bool readPiece(std::span<BookmarkRecord> records) {
        if (!member_.read(recordBytes(records))) {
            return false;
        }
        if (key_ && !records.empty()) {
            crypto::applyCipher(recordBytes(records), *key_, crypto::Direction::Decipher, crypto::Xtea);
        }
        return true;
    }
    // Every record, piece by piece, then the member's check. A large block has its pages faulted in
    // and, when protected, its pieces deciphered on other threads while the next pieces inflate.
    bool readInto(std::span<BookmarkRecord> records) {
        const std::span<std::uint8_t> bytes = recordBytes(records);
        if (bytes.size() < PageWarmer::kMinBytes) {
            return readEach(records) && finish();
        }
        PageWarmer warmer(bytes);
        std::optional<BackgroundDecipher> decipher;
        if (key_) {
            decipher.emplace(bytes, *key_);
        }
        bool read = true;
        for (std::size_t offset = 0; read && offset < records.size(); offset += kPiecesOf) {
            const std::span<BookmarkRecord> piece =
                records.subspan(offset, std::min(kPiecesOf, records.size() - offset));
            read = member_.read(recordBytes(piece));
            const std::size_t end = (offset + piece.size()) * sizeof(BookmarkRecord);
            warmer.reached(end);
            if (read && decipher) {
                decipher->inflatedUpTo(end);
            }
        }
        if (decipher) {
            decipher->finish();
        }
        return read && finish();
    }
    bool finish() const { return member_.finish(); }

private:
    bool readEach(std::span<BookmarkRecord> records) {
        for (std::size_t offset = 0; offset < records.size(); offset += kPiecesOf) {
            if (!readPiece(records.subspan(offset, std::min(kPiecesOf, records.size() - offset)))) {
                return false;
            }
        }
        return true;
    }

    ZipMemberReader& member_;
    std::optional<std::array<std::uint8_t, 8>> key_;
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
    OpenedDatabase opened;
    platform::FileFacts facts;
    if (!openArchive(path, formatParameters(), opened, facts, false)) {
        return std::nullopt;
    }
    return opened.header;
}

FileResult DatabaseFile::load(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword) {
    bool touched = false;
    FileResult result = loadInto(path, tree, askPassword, Attach::Replacing, touched);
    treeLost_ = !result && touched;
    if (treeLost_) {
        // What the tree holds now is not the file: nothing of it may be taken for it.
        tree.clearAll();
        header_ = zeroHeader();
    }
    return result;
}

FileResult DatabaseFile::attach(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword) {
    bool touched = false;
    FileResult result = loadInto(path, tree, askPassword, Attach::Below, touched);
    if (!result && touched) {
        header_ = zeroHeader();
    }
    return result;
}

FileResult DatabaseFile::loadInto(const QString& path, BookmarkTree& tree, const PasswordPrompt& askPassword,
                                  Attach attach, bool& touched) {
    OpenedDatabase opened;
    platform::FileFacts facts;
    if (FileResult read = openDatabase(path, askPassword, opened, facts, true); !read) {
        return read;
    }
    const DatabaseHeader& header = opened.header;

    // The header's count decides how many records there are, but never more than the member holds.
    // They are inflated into one block that the tree then keeps as their storage.
    RecordBlockRef block;
    if (opened.payload) {
        block = RecordBlockRef(RecordBlock::create(static_cast<std::size_t>(opened.present() / kRecordSize)));
        if (!block) {
            return failure(FileError::CannotRead, QStringLiteral("not enough memory for its bookmarks"));
        }
        PayloadPieces pieces(*opened.payload, opened.payloadKey());
        if (!pieces.readInto(std::span(block->records(), block->count()))) {
            return failure(FileError::Damaged);
        }
    }
    touched = true;
    header_ = header;
    facts_ = facts;
    if (attach == Attach::Replacing) {
        tree.clearAll();
    }
    const bool rebuilt = block ? tree.rebuild(std::move(block), header.hotCount)
                               : tree.rebuild(std::span<const BookmarkRecord>(), header.hotCount);
    if (!rebuilt) {
        return failure(FileError::Damaged);
    }
    return opened.loaded();
}

FileResult DatabaseFile::readRecords(const QString& path, const PasswordPrompt& askPassword,
                                     const RecordVisitor& visit) {
    OpenedDatabase opened;
    platform::FileFacts facts;
    if (FileResult read = openDatabase(path, askPassword, opened, facts, false); !read) {
        return read;
    }
    if (!opened.payload) {
        return opened.loaded();
    }
    // Deciphered records of a protected database stay out of core dumps and are wiped after use.
    std::optional<platform::NoCoreDumps> noCoreDumps;
    if (opened.header.passwordSet == 1) {
        noCoreDumps.emplace();
    }
    std::vector<BookmarkRecord> buffer(kPiecesOf);
    const std::span<BookmarkRecord> records(buffer);
    PayloadPieces pieces(*opened.payload, opened.payloadKey());
    LevelShape shape;
    bool sound = true;
    for (std::size_t left = static_cast<std::size_t>(opened.present() / kRecordSize); sound && left > 0;) {
        const std::span<BookmarkRecord> piece = records.first(std::min(left, records.size()));
        sound = pieces.readPiece(piece) && std::all_of(piece.begin(), piece.end(), [&shape](const BookmarkRecord& r) {
                    return shape.accepts(r.level);
                });
        if (sound) {
            visit(piece);
        }
        left -= piece.size();
    }
    sound = sound && pieces.finish();
    explicit_bzero(buffer.data(), buffer.size() * sizeof(BookmarkRecord));
    return sound ? opened.loaded() : failure(FileError::Damaged);
}

} // namespace mv::store
