/*
 * Checks the database file layer, which saves a BookmarkTree as a ZIP archive holding a header
 * member and, when there are records, a payload member of fixed-size records, optionally under a
 * password, and loads it back. Tests cover round trips, the password verifier and when a prompt is
 * asked, payloads around the threshold and the member size limit, and member names in either case.
 * Damaged, truncated or unreadable files must each end in the right FileError without crashing.
 * Saving is checked for its order: write, fsync the file, rename it over the old one, fsync the
 * folder; a failure anywhere leaves the old file as it was, and an existing file's mode is kept.
 * setWriteFunction and setSyncFunctions let tests observe or fail those steps, and stored fixture
 * files must still load.
 */
#include "store/DatabaseFile.h"

#include "crypto/CipherSuite.h"
#include "platform/SafeRead.h"
#include "store/BookmarkTree.h"
#include "store/FormatParameters.h"
#include "store/RecordBlock.h"
#include "store/TreeTestSupport.h"
#include "store/ZipArchive.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace mv;
using namespace mv::store;
using mv::test::answer;
using mv::test::buildTree;
using mv::test::kCancel;
using mv::test::plainHeader;
using mv::test::readFile;
using mv::test::setPassword;
using mv::test::shape;

namespace {

// A prompt that fails the test if it is called, for loads that must never ask for a password; it
// still returns no answer, so the load can go on.
const PasswordPrompt kNoPromptExpected = [] {
    ADD_FAILURE() << "asked for a password";
    return std::optional<QString>();
};

// An ASSERT inside a void helper only returns from the helper, so the calling test carries on
// after a failed open.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// True when every byte of the reader's header is zero; tests expect this after a refused password
// or an unreadable path.
bool headerIsZero(const DatabaseFile& file) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&file.header());
    return std::all_of(bytes, bytes + sizeof(DatabaseHeader), [](std::uint8_t b) { return b == 0; });
}

// A flat outline of count top-level items titled L0 to L(count-1), so the last title can be
// predicted.
std::vector<std::string> linearOutline(int count) {
    std::vector<std::string> outline;
    outline.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        outline.push_back("L" + std::to_string(i));
    }
    return outline;
}

// A byte-vector copy of the file, since ZipReader opens a vector of bytes.
std::vector<std::uint8_t> toBytes(const QByteArray& data) {
    return {data.begin(), data.end()};
}

// Each test gets its own QTemporaryDir, which is removed with the fixture, so files never leak
// between tests.
class DatabaseFileTest : public testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("bookmarks.mvd")) const { return dir.filePath(name); }

    // Saves `outline` under `password` and loads it back into a fresh tree with `prompt`.
    FileResult roundTrip(const std::vector<std::string>& outline, const QString& password, const PasswordPrompt& prompt,
                         BookmarkTree& loaded, DatabaseFile& reader) {
        BookmarkTree tree;
        buildTree(tree, outline);
        DatabaseFile writer;
        setPassword(writer, password);
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a
        // failed save is reported, and the load then reports its own result.
        EXPECT_TRUE(writer.save(path(), tree));
        return reader.load(path(), loaded, prompt);
    }

    QTemporaryDir dir;
};

// Member names must be non-empty, distinct and at most three characters. The header and record
// lengths must match the in-memory sizes, the threshold must be a whole number of records, and the
// reserved words must be zero.
TEST_F(DatabaseFileTest, FormatParametersKeepTheirConstraints) {
    const FormatParameters parameters = formatParameters();
    EXPECT_FALSE(parameters.headerMemberName().empty());
    EXPECT_FALSE(parameters.payloadMemberName().empty());
    EXPECT_LE(parameters.headerMemberName().size(), 3u);
    EXPECT_LE(parameters.payloadMemberName().size(), 3u);
    EXPECT_NE(parameters.headerMemberName(), parameters.payloadMemberName());
    EXPECT_EQ(parameters.headerLength, kHeaderSize) << "author and description must reach the file";
    EXPECT_EQ(parameters.recordLength, kRecordSize);
    EXPECT_EQ(parameters.threshold % kRecordSize, 0u);
    EXPECT_EQ(parameters.reserved20[0] | parameters.reserved20[1] | parameters.reserved20[2], 0u);
    EXPECT_EQ(parameters.reserved40[0] | parameters.reserved40[1], 0u);

    // seal must change the bytes and unseal must restore them exactly; memcmp compares the whole
    // struct.
    FormatParameters sealed = parameters;
    ASSERT_TRUE(sealed.seal());
    EXPECT_NE(std::memcmp(&sealed, &parameters, sizeof sealed), 0);
    ASSERT_TRUE(sealed.unseal());
    EXPECT_EQ(std::memcmp(&sealed, &parameters, sizeof sealed), 0);
}

// An empty tree saves a header member but no payload member. Loading it asks for no password,
// gives zero items and still yields the header constant.
TEST_F(DatabaseFileTest, EmptyTreeHasNoPayloadMemberAndLoadsEmpty) {
    BookmarkTree tree;
    DatabaseFile writer;
    ASSERT_TRUE(writer.save(path(), tree));
    const QByteArray bytes = readFile(path());
    const std::vector<std::uint8_t> archive = toBytes(bytes);
    ZipReader zip(archive);
    ASSERT_TRUE(zip.isOpen());
    EXPECT_TRUE(zip.hasMember(formatParameters().headerMemberName()));
    EXPECT_FALSE(zip.hasMember(formatParameters().payloadMemberName()));

    BookmarkTree loaded;
    DatabaseFile reader;
    EXPECT_TRUE(reader.load(path(), loaded, kNoPromptExpected));
    EXPECT_EQ(loaded.itemCount(), 0);
    EXPECT_EQ(reader.header().constant, kHeaderConstant);
}

// B's comments, login, password, rate and visit count are edited through RecordEdit, A is expanded
// and D is put on the hot list before saving. The saved file must not be readable by group or
// others, and every one of these values, plus the header counts, must come back on load.
TEST_F(DatabaseFileTest, RoundTripWithoutPasswordKeepsEverything) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B", "  C", "D"});
    BookmarkItem* b = tree.root()->child(0)->child(0);
    RecordEdit edit = RecordEdit::of(*b->record());
    edit.comments = QStringLiteral("note");
    edit.loginName = QStringLiteral("me");
    edit.password = QStringLiteral("site secret");
    edit.rate = 7;
    edit.visitCount = 42;
    tree.editRecord(b, edit);
    tree.setExpanded(tree.root()->child(0), true);
    tree.addToHotList(tree.root()->child(1));

    DatabaseFile writer;
    DatabaseHeader header = writer.header();
    setSlotText(header.author, QString(60, QLatin1Char('a')));
    setSlotText(header.description, u"My links");
    writer.setHeader(header);
    ASSERT_TRUE(writer.save(path(), tree));
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << "owner-only";

    BookmarkTree loaded;
    DatabaseFile reader;
    ASSERT_TRUE(reader.load(path(), loaded, kNoPromptExpected));
    EXPECT_EQ(shape(loaded), "A(B,C),D");
    const BookmarkRecord& lb = *loaded.root()->child(0)->child(0)->record();
    EXPECT_EQ(slotText(lb.comments), QStringLiteral("note"));
    EXPECT_EQ(slotText(lb.password), QStringLiteral("site secret"));
    EXPECT_EQ(lb.rate, 7);
    EXPECT_EQ(lb.visitCount, 42);
    EXPECT_TRUE(loaded.root()->child(0)->isExpanded());
    ASSERT_EQ(loaded.hotList().count(), 1);
    EXPECT_EQ(slotText(loaded.hotRecord(0)->title), QStringLiteral("D"));
    // The author slot keeps 47 of the 60 characters; the description fits whole.
    EXPECT_EQ(slotText(reader.header().author), QString(47, QLatin1Char('a')));
    EXPECT_EQ(slotText(reader.header().description), QStringLiteral("My links"));
    EXPECT_EQ(reader.header().itemCount, 4u);
    EXPECT_EQ(reader.header().payloadLength, 4u * kRecordSize);
    EXPECT_EQ(reader.header().hotCount, 1u);
    // The load's digest is the one the save and the changed-on-disk check compute.
    EXPECT_EQ(reader.fileFacts().digest, writer.fileFacts().digest);
    EXPECT_EQ(reader.fileFacts().digest, mv::platform::contentDigest(readFile(path())));
    EXPECT_EQ(reader.fileFacts().digest.size(), 32);
}

// Only an exact answer, case included, loads a protected file. A wrong answer, a wrong-case answer
// or an empty one gives WrongPassword, a cancel gives Cancelled, and a file without a password
// never prompts. On success passwordSet is 1 exactly when a password was set; on failure the
// header is zeroed and the tree stays empty.
TEST_F(DatabaseFileTest, PasswordDecidesTheLoad) {
    struct Case {
        const char* name;
        QString password;
        PasswordPrompt prompt;
        FileError result;
    };
    const Case cases[] = {
        {"right password", QStringLiteral("Secret"), answer(QStringLiteral("Secret")), FileError::None},
        {"wrong case", QStringLiteral("Secret"), answer(QStringLiteral("secret")), FileError::WrongPassword},
        {"wrong password", QStringLiteral("Secret"), answer(QStringLiteral("nope")), FileError::WrongPassword},
        {"empty answer", QStringLiteral("Secret"), answer(QString()), FileError::WrongPassword},
        {"cancelled", QStringLiteral("Secret"), kCancel, FileError::Cancelled},
        {"one character", QStringLiteral("x"), answer(QStringLiteral("x")), FileError::None},
        {"no password never asks", QString(), kNoPromptExpected, FileError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookmarkTree loaded;
        DatabaseFile reader;
        EXPECT_EQ(roundTrip({"A", "  B"}, c.password, c.prompt, loaded, reader).error, c.result);
        if (c.result == FileError::None) {
            EXPECT_EQ(shape(loaded), "A(B)");
            EXPECT_EQ(reader.header().passwordSet, c.password.isEmpty() ? 0u : 1u);
        } else {
            EXPECT_TRUE(headerIsZero(reader));
            EXPECT_EQ(loaded.itemCount(), 0);
        }
    }
}

TEST_F(DatabaseFileTest, PasswordProtectedPayloadIsNotReadableWithoutIt) {
    BookmarkTree tree;
    buildTree(tree, {"findme-title"});
    DatabaseFile writer;
    setPassword(writer, QStringLiteral("pw"));
    ASSERT_TRUE(writer.save(path(), tree));
    const auto archive = toBytes(readFile(path()));
    ZipReader zip(archive);
    const auto size = zip.memberSize(formatParameters().payloadMemberName());
    ASSERT_TRUE(size);
    std::vector<std::uint8_t> payload(*size);
    ASSERT_TRUE(zip.readMember(formatParameters().payloadMemberName(), payload));
    // 12 bytes are the six UTF-16 code units of "findme", a prefix of the title, without the
    // terminator.
    const QByteArray utf16 = QByteArray(reinterpret_cast<const char*>(u"findme"), 12);
    EXPECT_FALSE(QByteArray(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size()))
                     .contains(utf16));
}

TEST_F(DatabaseFileTest, LargeLoadsWithAndWithoutPasswordGiveTheSameRecords) {
    // Past 16 MiB of records the pages are faulted in and a protected payload is deciphered on
    // threads of their own, beside the inflater: the records must come out the same.
    const int count = static_cast<int>(PageWarmer::kMinBytes / kRecordSize) + 700;
    std::vector<std::string> outline;
    outline.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        outline.push_back((n % 100 == 0 ? "folder " : "  link ") + std::to_string(n));
    }
    BookmarkTree tree;
    buildTree(tree, outline);
    DatabaseFile plainWriter;
    DatabaseFile lockedWriter;
    setPassword(lockedWriter, QStringLiteral("pw"));
    ASSERT_TRUE(plainWriter.save(path(QStringLiteral("plain.mvd")), tree));
    ASSERT_TRUE(lockedWriter.save(path(QStringLiteral("locked.mvd")), tree));
    BookmarkTree plain;
    BookmarkTree locked;
    DatabaseFile reader;
    ASSERT_TRUE(reader.load(path(QStringLiteral("plain.mvd")), plain, kNoPromptExpected));
    ASSERT_TRUE(reader.load(path(QStringLiteral("locked.mvd")), locked, answer(QStringLiteral("pw"))));
    ASSERT_EQ(plain.itemCount(), count);
    ASSERT_EQ(locked.itemCount(), count);
    std::size_t differing = 0;
    for (std::size_t n = 0; n < plain.recordList().size(); ++n) {
        // Counts record pairs that differ anywhere in their kRecordSize bytes between the plain
        // load and the protected one.
        differing += std::memcmp(plain.recordList()[n], locked.recordList()[n], kRecordSize) != 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(slotText(locked.recordList().back()->title), QStringLiteral("link %1").arg(count - 1));
}

// checkPassword accepts only the text the verifier was made from. This is case-sensitive, works
// with non-ASCII letters, and a non-empty password never matches the empty password's verifier.
TEST_F(DatabaseFileTest, VerifierRules) {
    const PasswordVerifier empty = makeVerifier(QString());
    // The empty password's verifier is the MD5 of no input at all.
    const PasswordVerifier md5OfNothing{0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                        0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    EXPECT_EQ(empty, md5OfNothing);
    EXPECT_TRUE(checkPassword(QString(), empty));
    EXPECT_FALSE(checkPassword(QStringLiteral("a"), empty));
    EXPECT_NE(makeVerifier(QStringLiteral("a")), makeVerifier(QStringLiteral("A")));
    EXPECT_TRUE(checkPassword(QStringLiteral(u"pässwört"), makeVerifier(QStringLiteral(u"pässwört"))));
    EXPECT_FALSE(checkPassword(QStringLiteral("Pw"), makeVerifier(QStringLiteral("pw"))));
}

TEST_F(DatabaseFileTest, PayloadAtAndJustPastTheThresholdBothLoad) {
    // The count is whole, since FormatParametersKeepTheirConstraints asserts that the threshold is
    // divisible by kRecordSize; the test then runs with that many records and one more.
    const std::uint32_t recordsAtThreshold = formatParameters().threshold / kRecordSize;
    for (const std::uint32_t count : {recordsAtThreshold, recordsAtThreshold + 1}) {
        for (const QString& password : {QString(), QStringLiteral("pw")}) {
            SCOPED_TRACE(testing::Message() << count << " records, password " << password.size());
            BookmarkTree loaded;
            DatabaseFile reader;
            ASSERT_TRUE(roundTrip(linearOutline(static_cast<int>(count)), password, answer(password), loaded, reader));
            EXPECT_EQ(loaded.itemCount(), static_cast<int>(count));
            EXPECT_EQ(slotText(loaded.recordList().back()->title), QStringLiteral("L%1").arg(count - 1));
        }
    }
}

// The archive is rebuilt with both member names in upper case, and loading must still find them.
TEST_F(DatabaseFileTest, MemberNamesMatchWithoutRegardToCase) {
    BookmarkTree tree;
    buildTree(tree, {"A"});
    DatabaseFile writer;
    ASSERT_TRUE(writer.save(path(), tree));
    const auto archive = toBytes(readFile(path()));
    ZipReader zip(archive);
    const FormatParameters parameters = formatParameters();
    std::vector<std::uint8_t> header(*zip.memberSize(parameters.headerMemberName()));
    std::vector<std::uint8_t> payload(*zip.memberSize(parameters.payloadMemberName()));
    ASSERT_TRUE(zip.readMember(parameters.headerMemberName(), header));
    ASSERT_TRUE(zip.readMember(parameters.payloadMemberName(), payload));

    const auto upper = [](std::string name) {
        // The cast to unsigned char keeps std::toupper defined for bytes above 127.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        return name;
    };
    const auto rebuilt =
        buildZip({{upper(parameters.headerMemberName()), header}, {upper(parameters.payloadMemberName()), payload}});
    ASSERT_TRUE(rebuilt);
    writeFile(path(),
              QByteArray(reinterpret_cast<const char*>(rebuilt->data()), static_cast<qsizetype>(rebuilt->size())));
    BookmarkTree loaded;
    DatabaseFile reader;
    EXPECT_TRUE(reader.load(path(), loaded, kNoPromptExpected));
    EXPECT_EQ(shape(loaded), "A");
}

// Damaged files: each must load as a plain failure, never a crash; the header stays the one of the
// database open before unless the tree had already been given up.
class DamagedFileTest : public DatabaseFileTest {
protected:
    // Saves a three-item tree, then keeps the raw file and the decoded header and payload members
    // as material for the damaged variants.
    void SetUp() override {
        BookmarkTree tree;
        buildTree(tree, {"A", "  B", "C"});
        DatabaseFile writer;
        ASSERT_TRUE(writer.save(path(), tree));
        good = readFile(path());
        const auto archive = toBytes(good);
        ZipReader zip(archive);
        header.resize(*zip.memberSize(parameters.headerMemberName()));
        payload.resize(*zip.memberSize(parameters.payloadMemberName()));
        ASSERT_TRUE(zip.readMember(parameters.headerMemberName(), header));
        ASSERT_TRUE(zip.readMember(parameters.payloadMemberName(), payload));
    }

    // Returns an empty QByteArray when buildZip fails, which the load then meets as an empty file.
    QByteArray archiveOf(const std::vector<ZipMember>& members) {
        const auto bytes = buildZip(members);
        return bytes ? QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()))
                     : QByteArray();
    }

    // The reader starts with itemCount 99 in its header. After the failed load, that 99 must
    // remain unless treeLost reports that the tree was given up, in which case the header reads 0;
    // the tree must stay empty either way.
    void expectFailure(const QByteArray& content, FileError expected = FileError::Damaged) {
        writeFile(path(), content);
        BookmarkTree loaded;
        DatabaseFile reader;
        DatabaseHeader before = zeroHeader();
        before.itemCount = 99;
        reader.setHeader(before);
        EXPECT_EQ(reader.load(path(), loaded, answer(QStringLiteral("x"))).error, expected);
        EXPECT_EQ(reader.header().itemCount, reader.treeLost() ? 0U : 99U);
        EXPECT_EQ(loaded.itemCount(), 0);
    }

    const FormatParameters parameters = formatParameters();
    QByteArray good;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> payload;
};

// A single bit flipped at header offset 3 and at offset 20 must each give Damaged, as must a
// header one byte short and a password flag of 7. Anything that is not a readable archive holding
// the header member gives NotDatabase.
TEST_F(DamagedFileTest, EveryDamageIsAPlainFailure) {
    std::vector<std::uint8_t> flippedStamp = header;
    flippedStamp[3] ^= 0x01;
    std::vector<std::uint8_t> flippedCounts = header;
    flippedCounts[20] ^= 0x01;
    std::vector<std::uint8_t> shortHeader(header.begin(), header.end() - 1);

    SCOPED_TRACE("not a zip");
    expectFailure(QByteArray("this is not a zip archive at all"), FileError::NotDatabase);
    SCOPED_TRACE("empty file");
    expectFailure(QByteArray(), FileError::NotDatabase);
    SCOPED_TRACE("truncated archive");
    expectFailure(good.left(good.size() / 2), FileError::NotDatabase);
    SCOPED_TRACE("missing header member");
    expectFailure(archiveOf({{parameters.payloadMemberName(), payload}}), FileError::NotDatabase);
    SCOPED_TRACE("flipped stamp byte");
    expectFailure(
        archiveOf({{parameters.headerMemberName(), flippedStamp}, {parameters.payloadMemberName(), payload}}));
    SCOPED_TRACE("flipped byte among the counts");
    expectFailure(
        archiveOf({{parameters.headerMemberName(), flippedCounts}, {parameters.payloadMemberName(), payload}}));
    SCOPED_TRACE("short header member");
    expectFailure(archiveOf({{parameters.headerMemberName(), shortHeader}, {parameters.payloadMemberName(), payload}}));
    SCOPED_TRACE("password flag out of range");
    expectFailure(archiveOf({{parameters.headerMemberName(), plainHeader(0, 7)}}));
}

// A missing path gives NotFound and a folder gives CannotRead, with the fresh reader's header left
// zero. A file with mode 0 also gives CannotRead, with a non-empty reason.
TEST_F(DamagedFileTest, FilesThatCannotBeReadSayWhy) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mvd")));
    struct Case {
        const char* name;
        QString path;
        FileError error;
    };
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("absent.mvd")), FileError::NotFound},
        {"a folder", dir.filePath(QStringLiteral("folder.mvd")), FileError::CannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookmarkTree loaded;
        DatabaseFile reader;
        EXPECT_EQ(reader.load(c.path, loaded, kCancel).error, c.error);
        EXPECT_TRUE(headerIsZero(reader));
    }
    if (::geteuid() != 0) { // permissions do not stop the superuser
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0), 0);
        BookmarkTree loaded;
        DatabaseFile reader;
        const FileResult result = reader.load(path(), loaded, kCancel);
        EXPECT_EQ(result.error, FileError::CannotRead);
        EXPECT_FALSE(result.reason.isEmpty());
    }
}

// The loop walks every central directory entry, which starts with "PK\x01\x02". It reads the
// two-byte little-endian name length at offset 28 and the name at offset 46, and on a match
// overwrites the four-byte uncompressed size at offset 24.
TEST_F(DamagedFileTest, MemberClaimingAHugeSizeIsRefusedBeforeAllocation) {
    // Patch the payload's declared size in the central directory to 3 GiB.
    QByteArray patched = good;
    const QByteArray name = QByteArray::fromStdString(parameters.payloadMemberName());
    const QByteArray central("PK\x01\x02", 4);
    for (qsizetype at = patched.indexOf(central); at >= 0; at = patched.indexOf(central, at + 4)) {
        const auto nameLength = static_cast<quint8>(patched[at + 28]) | (static_cast<quint8>(patched[at + 29]) << 8);
        if (patched.mid(at + 46, nameLength) == name) {
            const quint32 huge = 3u << 30;
            std::memcpy(patched.data() + at + 24, &huge, 4);
        }
    }
    ASSERT_NE(patched, good);
    expectFailure(patched);
}

// A ZIP archive put together byte by byte, apart from the archive code under test, so that a
// member can declare any size.
struct RawMember {
    std::string name;
    QByteArray data;      // as stored
    quint16 method;       // 0 stored, 8 deflated
    quint64 declaredSize; // the inflated size the archive claims
    // The CRC-32 recorded for the member; the oversized payload records 0, since it is never
    // inflated.
    quint32 crc;
};

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, as ZIP uses: it starts from all ones
// and inverts the result.
quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only on a set bit.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// For each member this writes a local header, the name and the data, and builds its central
// directory entry with that local header's offset. The directory and the end record, with the
// member counts, directory size and directory offset, come last.
QByteArray rawZip(const std::vector<RawMember>& members) {
    // Writes value little-endian in the given number of bytes and keeps only its low bytes, so a
    // declared size wider than 4 bytes is cut to 32 bits; bytes past the eighth are zero.
    const auto add = [](QByteArray& out, quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.append(static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xff : 0));
        }
    };
    // Signature, version, flags, method, time, date, CRC and both sizes: the fields the local
    // header and the directory share.
    const auto common = [&add](QByteArray& out, quint32 signature, const RawMember& member, bool central) {
        add(out, signature, 4);
        if (central) {
            add(out, 20, 2); // made by
        }
        add(out, 20, 2); // needed to extract
        add(out, 0, 2);
        add(out, member.method, 2);
        add(out, 0, 2);
        add(out, 0x21, 2); // 1 January 1980
        add(out, member.crc, 4);
        add(out, static_cast<quint64>(member.data.size()), 4);
        add(out, member.declaredSize, 4);
        add(out, member.name.size(), 2);
        add(out, 0, 2); // no extra field
    };
    QByteArray archive;
    QByteArray directory;
    for (const RawMember& member : members) {
        const auto offset = static_cast<quint64>(archive.size());
        common(archive, 0x04034b50, member, false);
        archive.append(member.name.data(), static_cast<qsizetype>(member.name.size())).append(member.data);
        common(directory, 0x02014b50, member, true);
        add(directory, 0, 2 + 2 + 2 + 4); // comment, disk, internal and external attributes
        add(directory, offset, 4);
        directory.append(member.name.data(), static_cast<qsizetype>(member.name.size()));
    }
    const auto directoryOffset = static_cast<quint64>(archive.size());
    archive.append(directory);
    // End of central directory: disk numbers 0, the entry count twice, the directory size and
    // offset, then an empty comment.
    add(archive, 0x06054b50, 4);
    add(archive, 0, 2 + 2);
    add(archive, members.size(), 2);
    add(archive, members.size(), 2);
    add(archive, static_cast<quint64>(directory.size()), 4);
    add(archive, directoryOffset, 4);
    add(archive, 0, 2);
    return archive;
}

// The reader's size limit on the payload, one byte past it and right at it. The payload declares
// its size over compressed bytes enough for deflate to produce it, so that nothing but the limit
// stands in the way; the header, in the clear, counts no records, so the payload is never
// inflated and the file stays small.
TEST_F(DatabaseFileTest, PayloadPastTheSizeLimitIsRefused) {
    const FormatParameters parameters = formatParameters();
    const std::vector<std::uint8_t> plain = plainHeader(0);
    const QByteArray header(reinterpret_cast<const char*>(plain.data()), static_cast<qsizetype>(plain.size()));
    struct Case {
        const char* what;
        quint64 declared;
        bool accepted;
    };
    const Case cases[] = {
        {"one byte past the limit", kMaxMemberBytes + 1, false},
        {"at the limit", kMaxMemberBytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deflate makes at most 1032 bytes of one (and a little at the end).
        const auto compressed = static_cast<qsizetype>(c.declared / 1032 + 1);
        writeFile(path(), rawZip({{parameters.headerMemberName(), header, 0, static_cast<quint64>(header.size()),
                                   crc32Of(header)},
                                  {parameters.payloadMemberName(), QByteArray(compressed, '\0'), 8, c.declared, 0}}));
        // The file stays under kMaxDatabaseFileBytes, so only the member limit can refuse it.
        ASSERT_LT(QFileInfo(path()).size(), kMaxDatabaseFileBytes);

        // readHeaderOf applies the same limit: it gives a header only when the declared size is
        // accepted.
        EXPECT_EQ(DatabaseFile::readHeaderOf(path()).has_value(), c.accepted);
        BookmarkTree loaded;
        DatabaseFile reader;
        const FileResult result = reader.load(path(), loaded, kNoPromptExpected);
        if (c.accepted) {
            EXPECT_TRUE(result.ok()) << result.reason.toStdString();
            EXPECT_TRUE(result.partial) << "more bytes than the header counts";
        } else {
            EXPECT_EQ(result.error, FileError::Damaged);
            EXPECT_TRUE(headerIsZero(reader));
        }
    }
}

TEST_F(DamagedFileTest, ShortPayloadReadsOnlyTheWholeRecordsPresent) {
    // The header claims 3 records; the payload holds 2 and a half.
    std::vector<std::uint8_t> shortPayload(payload.begin(),
                                           payload.begin() + std::ptrdiff_t{kRecordSize} * 2 + kRecordSize / 2);
    // plainHeader(3) writes a header in the clear that counts three records.
    writeFile(path(), archiveOf({{parameters.headerMemberName(), plainHeader(3)},
                                 {parameters.payloadMemberName(), shortPayload}}));
    BookmarkTree loaded;
    DatabaseFile reader;
    // Two whole records are read and the half record is dropped, which still counts as a
    // successful load.
    ASSERT_TRUE(reader.load(path(), loaded, kNoPromptExpected));
    EXPECT_EQ(shape(loaded), "A(B)");
}

// The header counts 2,000,000 records but the payload holds 3; the load reads the 3 and succeeds.
TEST_F(DamagedFileTest, HeaderCountLargerThanAnyPayloadIsHarmless) {
    writeFile(path(), archiveOf({{parameters.headerMemberName(), plainHeader(2000000)},
                                 {parameters.payloadMemberName(), payload}}));
    BookmarkTree loaded;
    DatabaseFile reader;
    ASSERT_TRUE(reader.load(path(), loaded, kNoPromptExpected));
    EXPECT_EQ(loaded.itemCount(), 3);
}

TEST_F(DatabaseFileTest, FailedSaveLeavesThePreviousFileIntact) {
    BookmarkTree tree;
    buildTree(tree, {"A", "B"});
    DatabaseFile file;
    ASSERT_TRUE(file.save(path(), tree));
    const QByteArray before = readFile(path());

    buildTree(tree, linearOutline(200));
    std::size_t budget = 100;
    // Each call writes at most what is left of the 100-byte budget, and once the budget is spent
    // the call fails with ENOSPC, as on a full disk.
    file.setWriteFunction([&budget](int fd, const void* data, std::size_t size) -> ssize_t {
        if (budget == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t chunk = std::min(size, budget);
        budget -= chunk;
        return ::write(fd, data, chunk);
    });
    const FileResult full = file.save(path(), tree);
    EXPECT_EQ(full.error, FileError::CannotWrite);
    EXPECT_EQ(full.reason, mv::platform::WriteOutcome{ENOSPC}.reason()) << "the system's reason travels";
    EXPECT_FALSE(full.reason.isEmpty());
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bookmarks.mvd")})
        << "the temporary file is removed";

    // An empty function restores normal writes, as the final successful save shows.
    file.setWriteFunction({});
    EXPECT_EQ(file.save(dir.filePath(QStringLiteral("no/such/folder/x.mvd")), tree).error, FileError::CannotWrite);
    EXPECT_EQ(file.save(QStringLiteral("/proc/markvault-test.mvd"), tree).error, FileError::CannotWrite)
        << "a folder nobody can write into";
    ASSERT_TRUE(file.save(path(), tree));
    EXPECT_NE(readFile(path()), before);
}

// A save is durable only when the new file is on the disk before it takes the old one's name,
// and the name itself is on the disk after; a crash in between leaves the old file or the new one.
TEST_F(DatabaseFileTest, SaveSyncsTheFileBeforeTheRenameAndTheFolderAfter) {
    BookmarkTree tree;
    buildTree(tree, {"A", "  B"});
    DatabaseFile file;
    ASSERT_TRUE(file.save(path(), tree));
    buildTree(tree, {"C"});

    // The folder's device and inode identify it when the sync hook later sees a directory
    // descriptor.
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
    std::vector<std::string> steps;
    ino_t synced = 0;
    int syncResult = 0;
    // Logs "write" once for each run of consecutive writes, so the step list shows write phases
    // rather than call counts.
    file.setWriteFunction([&steps](int fd, const void* data, std::size_t size) {
        if (steps.empty() || steps.back() != "write") {
            steps.emplace_back("write");
        }
        return ::write(fd, data, size);
    });
    // The sync hook tells the folder apart from other descriptors and records the synced file's
    // inode, and it can fail with syncResult. The rename hook then checks, by inode, that the
    // renamed file is the one just synced.
    file.setSyncFunctions(
        [&](int fd) {
            struct stat info {};
            EXPECT_EQ(::fstat(fd, &info), 0);
            if (S_ISDIR(info.st_mode)) {
                steps.emplace_back(info.st_dev == folder.st_dev && info.st_ino == folder.st_ino
                                       ? "fsync folder"
                                       : "fsync another folder");
            } else {
                steps.emplace_back("fsync file");
                synced = info.st_ino;
            }
            if (syncResult != 0) {
                errno = syncResult;
                return -1;
            }
            return ::fsync(fd);
        },
        [&](const char* from, const char* to) {
            struct stat info {};
            EXPECT_EQ(::stat(from, &info), 0);
            steps.emplace_back(info.st_ino == synced ? "rename the synced file" : "rename another file");
            return ::rename(from, to);
        });

    ASSERT_TRUE(file.save(path(), tree));
    EXPECT_EQ(steps, (std::vector<std::string>{"write", "fsync file", "rename the synced file", "fsync folder"}));
    struct stat saved {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &saved), 0);
    EXPECT_EQ(saved.st_ino, synced) << "the synced file is the database now";
    BookmarkTree loaded;
    DatabaseFile reader;
    ASSERT_TRUE(reader.load(path(), loaded, kNoPromptExpected));
    EXPECT_EQ(shape(loaded), "A(B),C");

    // A file the disk does not take never replaces the old one.
    const QByteArray current = readFile(path());
    steps.clear();
    // With EIO at the file sync, the save stops before the rename, so the steps end at "fsync
    // file" and the old content stays.
    syncResult = EIO;
    buildTree(tree, {"D"});
    const FileResult failed = file.save(path(), tree);
    EXPECT_EQ(failed.error, FileError::CannotWrite);
    EXPECT_EQ(steps, (std::vector<std::string>{"write", "fsync file"}));
    EXPECT_EQ(readFile(path()), current);
}

// After chmod to 0640, the next save keeps 0640 instead of the owner-only mode a new file gets.
TEST_F(DatabaseFileTest, SaveKeepsTheModeOfAnExistingFile) {
    BookmarkTree tree;
    buildTree(tree, {"A"});
    DatabaseFile file;
    ASSERT_TRUE(file.save(path(), tree));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    ASSERT_TRUE(file.save(path(), tree));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

} // namespace

namespace {

// Files written by an earlier build must stay readable: these fixtures pin every cipher layer of
// the format (AES header, the second header layer past the threshold, XTEA payload, verifier).
TEST(DatabaseFileCompatibility, FixturesFromEarlierBuildsLoad) {
    struct Case {
        const char* file;
        QString password;
        std::string shape;
    };
    // Fixture files: one without a password, one protected by a password, and one holding no
    // items.
    const Case cases[] = {
        {"compat-plain.mvd", QString(), "Folder(Link A,Link B),Ünïcode 链接"},
        {"compat-password.mvd", QStringLiteral("Correct Horse"), "Folder(Link A,Link B),Ünïcode 链接"},
        {"compat-empty.mvd", QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BookmarkTree tree;
        DatabaseFile reader;
        const QString path = QStringLiteral(MARKVAULT_TEST_DATA "/") + QString::fromLatin1(c.file);
        ASSERT_TRUE(reader.load(path, tree, answer(c.password)));
        EXPECT_EQ(shape(tree), c.shape);
        // Only the non-empty fixtures carry author, description, one hot item, an expanded first
        // folder and a fixed creation time.
        if (tree.itemCount() > 0) {
            EXPECT_EQ(slotText(reader.header().author), QStringLiteral("Tester"));
            EXPECT_EQ(slotText(reader.header().description), QStringLiteral("Compatibility fixture"));
            ASSERT_EQ(tree.hotList().count(), 1);
            EXPECT_TRUE(tree.root()->child(0)->isExpanded());
            EXPECT_EQ(fromSystemTime(tree.recordList().front()->created), QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        }
    }

    // The large fixture's payload is past the threshold; the wrong-case "PW" must fail, and "pw"
    // must load all 40 items up to "Extra 35".
    BookmarkTree large;
    DatabaseFile reader;
    const QString largePath = QStringLiteral(MARKVAULT_TEST_DATA "/compat-large-password.mvd");
    EXPECT_FALSE(reader.load(largePath, large, answer(QStringLiteral("PW"))));
    ASSERT_TRUE(reader.load(largePath, large, answer(QStringLiteral("pw"))));
    EXPECT_GT(reader.header().payloadLength, formatParameters().threshold);
    EXPECT_EQ(large.itemCount(), 40);
    EXPECT_EQ(slotText(large.recordList().back()->title), QStringLiteral("Extra 35"));
}

} // namespace
