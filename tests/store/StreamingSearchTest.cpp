/*
 * Checks findInDatabaseFile, which searches a database file record by record without building a
 * tree, against a reference that loads the file into a BookmarkTree and runs findAll. Both sides
 * are reduced to an Outcome holding the error, the partial flag, the reason and the found records
 * rendered by seen. One equality therefore covers success, failure and the matches in order. The
 * fixture writes databases from indented outlines, optionally protected, or from raw bytes or
 * records with a chosen header count. The last test reads records through
 * DatabaseFile::readRecords to see how they arrive in pieces.
 */
#include "store/StreamingSearch.h"

#include "store/BookmarkTree.h"
#include "store/FormatParameters.h"
#include "store/TreeOperations.h"
#include "store/TreeTestSupport.h"
#include "store/ZipArchive.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace mv;
using namespace mv::store;
using mv::test::answer;
using mv::test::buildTree;
using mv::test::kCancel;
using mv::test::recordsWithLevels;

namespace {

// What the `find` command shows of a record, with its level: the search's answers are compared
// with the loaded tree's in this form.
std::string seen(const BookmarkRecord& record) {
    return (slotText(record.title) + QStringLiteral(" <") + slotText(record.address) + QStringLiteral("> @") +
            QString::number(record.level))
        .toStdString();
}

// The defaulted equality compares all four fields, and `found` in order, so a difference in which
// records match or in their order fails.
struct Outcome {
    FileError error = FileError::None;
    bool partial = false;
    QString reason;
    std::vector<std::string> found;

    bool operator==(const Outcome&) const = default;
};

// gtest uses this to print both outcomes when an equality fails.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << "error " << static_cast<int>(outcome.error) << (outcome.partial ? " partial " : " ")
        << outcome.reason.toStdString() << " [";
    for (const std::string& line : outcome.found) {
        out << line << "; ";
    }
    return out << "]";
}

// The reference: the whole file loaded into a tree and searched there.
Outcome loadAndFindAll(const QString& path, const QString& text, const PasswordPrompt& prompt) {
    BookmarkTree tree;
    DatabaseFile file;
    const FileResult result = file.load(path, tree, prompt);
    // Matches are collected only when the load succeeds, a partial load included; a failed load
    // compares on error, flag and reason alone.
    Outcome outcome{result.error, result.partial, result.reason, {}};
    if (result) {
        for (const BookmarkItem* item : findAll(tree, text)) {
            outcome.found.push_back(seen(*item->record()));
        }
    }
    return outcome;
}

// Records are gathered as the callback reports them. On failure they are dropped, so records
// reported before an error do not count against the reference's empty list.
Outcome streamingFind(const QString& path, const QString& text, const PasswordPrompt& prompt) {
    std::vector<std::string> found;
    const FileResult result = findInDatabaseFile(
        path, text, prompt, [&found](const BookmarkRecord& record) { found.push_back(seen(record)); });
    Outcome outcome{result.error, result.partial, result.reason, {}};
    if (result) {
        outcome.found = std::move(found);
    }
    return outcome;
}

class StreamingSearchTest : public testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Two leading spaces per level in the outline; "    Deep" becomes a record at level 2.
    QString save(const char* name, const std::vector<std::string>& outline, const QString& password = {}) {
        BookmarkTree tree;
        buildTree(tree, outline);
        DatabaseFile writer;
        mv::test::setPassword(writer, password);
        EXPECT_TRUE(writer.save(path(name), tree));
        return path(name);
    }

    // A database whose payload member holds `records` while its plain header counts `counted`.
    QString withRecords(const char* name, const std::vector<BookmarkRecord>& records, std::uint32_t counted) {
        // An empty result means the bytes could not be built; the test fails but goes on with
        // whatever is written.
        const QByteArray bytes = mv::test::plainDatabase(records, counted);
        EXPECT_FALSE(bytes.isEmpty());
        return write(name, bytes);
    }

    // Writes the bytes unchecked, so even a tiny or broken file exists under the name.
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

// chain(3) gives levels 0, 1 and 2, each record one below the previous, so `count` records nest
// `count` deep.
std::vector<std::pair<int, std::string>> chain(int count) {
    std::vector<std::pair<int, std::string>> levels;
    levels.reserve(static_cast<std::size_t>(count));
    for (int level = 0; level < count; ++level) {
        levels.emplace_back(level, "x");
    }
    return levels;
}

// Texts cover case folding, non-Latin letters, the Kelvin sign against "KELVIN" and "k", an
// address fragment, a text found nowhere and the empty text. Each is run on fresh files, protected
// files and files written by earlier builds.
TEST_F(StreamingSearchTest, FindsWhatTheLoadedTreeFinds) {
    const std::vector<std::string> nested{"Work",     "  Wiki",       "    Deep",  "      Deeper link",
                                          "  KELVIN", "Ünïcode 链接", "  ünïcode", "wiki again"};
    const QString data = QStringLiteral(MARKVAULT_TEST_DATA "/");
    struct File {
        QString path;
        QString password;
    };
    const File files[] = {
        {save("plain.mvd", nested), {}},
        {save("protected.mvd", nested, QStringLiteral("pw")), QStringLiteral("pw")},
        {data + QStringLiteral("compat-plain.mvd"), {}},
        {data + QStringLiteral("compat-password.mvd"), QStringLiteral("Correct Horse")},
        {data + QStringLiteral("compat-large-password.mvd"), QStringLiteral("pw")},
        {data + QStringLiteral("compat-empty.mvd"), {}},
    };
    const QString texts[] = {QStringLiteral("wiki"),
                             QStringLiteral("DEEP"),
                             QStringLiteral("example.test/"),
                             QStringLiteral("ÜNÏCODE"),
                             QStringLiteral("链接"),
                             QStringLiteral("k"),
                             QString(QChar(0x212A)) /*K*/,
                             QStringLiteral("Link"),
                             QStringLiteral("extra 3"),
                             QStringLiteral("absent"),
                             QString()};
    for (const File& file : files) {
        for (const QString& text : texts) {
            SCOPED_TRACE((file.path + QStringLiteral(" / ") + text).toStdString());
            const Outcome expected = loadAndFindAll(file.path, text, answer(file.password));
            // The reference must load every file, so no comparison here can pass merely because
            // both sides fail alike.
            ASSERT_TRUE(expected.error == FileError::None);
            EXPECT_EQ(streamingFind(file.path, text, answer(file.password)), expected);
        }
    }
    // One result is also pinned outright, so the two sides cannot agree on a wrong answer
    // unnoticed: "deep" matches the records at levels 2 and 3.
    EXPECT_EQ(streamingFind(files[0].path, QStringLiteral("deep"), answer({})).found,
              (std::vector<std::string>{"Deep <https://example.test/Deep> @2",
                                        "Deeper link <https://example.test/Deeper link> @3"}));
}

TEST_F(StreamingSearchTest, EveryFileFailsOrSucceedsAsTheLoadDoes) {
    const QString good = save("good.mvd", {"A", "  B", "C"});
    const QByteArray goodBytes = mv::test::readFile(good);

    // The payload's CRC changed in both headers: only the check of the inflated bytes finds it.
    QByteArray wrongCrc = goodBytes;
    // In a ZIP local header (PK 3 4), the name starts at offset 30 and the CRC at 14; in a central
    // header (PK 1 2), they start at 46 and 16. Flipping the CRC's first byte in both headers
    // keeps the archive readable, and only the check of the inflated bytes catches it.
    const QByteArray name = QByteArray::fromStdString(formatParameters().payloadMemberName());
    for (const QByteArray& signature : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
        const qsizetype nameAt = signature[2] == 3 ? 30 : 46;
        const qsizetype crcAt = signature[2] == 3 ? 14 : 16;
        // The search moves on 4 bytes past each hit. A matching signature inside compressed data
        // is only changed if the payload's name follows at the offset.
        for (qsizetype at = wrongCrc.indexOf(signature); at >= 0; at = wrongCrc.indexOf(signature, at + 4)) {
            if (wrongCrc.mid(at + nameAt, name.size()) == name) {
                wrongCrc[at + crcAt] = static_cast<char>(wrongCrc[at + crcAt] ^ 0x5a);
            }
        }
    }
    ASSERT_NE(wrongCrc, goodBytes);
    const QString cut = save("cut.mvd", {"A", "  B", "C", "D"});
    // Two of the four records stay, so the file loads partly.
    ASSERT_TRUE(mv::test::cutDatabasePayload(cut, 2));

    struct Case {
        const char* what;
        QString path;
        PasswordPrompt prompt;
    };
    // The level cases sit on either side of each limit: a climb of 10000 levels between neighbours
    // and a depth of 10000 pass, while 10001 of either is damage. The password cases reuse
    // locked.mvd, which the "right password" case writes first.
    const Case cases[] = {
        {"sound", good, answer({})},
        {"missing", path("absent.mvd"), answer({})},
        {"not a zip", write("garbage.mvd", "this is no archive"), answer({})},
        {"half an archive", write("half.mvd", goodBytes.left(goodBytes.size() / 2)), answer({})},
        {"wrong CRC", write("crc.mvd", wrongCrc), answer({})},
        {"records missing", cut, answer({})},
        {"member larger than the header says", withRecords("more.mvd", recordsWithLevels({{0, "a"}, {1, "b"}}), 1),
         answer({})},
        {"odd levels", withRecords("odd-levels.mvd", recordsWithLevels({{5, "a"}, {4, "b"}, {9, "c"}, {-3, "d"}}), 4),
         answer({})},
        {"climb of 10000", withRecords("climb.mvd", recordsWithLevels({{20000, "a"}, {10000, "b"}}), 2), answer({})},
        {"climb of 10001", withRecords("climb-more.mvd", recordsWithLevels({{20001, "a"}, {10000, "b"}}), 2),
         answer({})},
        {"first record far below the top", withRecords("below.mvd", recordsWithLevels({{-10001, "a"}}), 1), answer({})},
        {"10000 levels deep", withRecords("deep.mvd", recordsWithLevels(chain(10000)), 10000), answer({})},
        {"10001 levels deep", withRecords("deeper.mvd", recordsWithLevels(chain(10001)), 10001), answer({})},
        {"right password", save("locked.mvd", {"A", "  B"}, QStringLiteral("pw")), answer(QStringLiteral("pw"))},
        {"wrong password", path("locked.mvd"), answer(QStringLiteral("PW"))},
        {"no password given", path("locked.mvd"), kCancel},
    };
    // Both sides get the same path, prompt and text "a", so any difference lies in the search
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome expected = loadAndFindAll(c.path, QStringLiteral("a"), c.prompt);
        EXPECT_EQ(streamingFind(c.path, QStringLiteral("a"), c.prompt), expected);
    }
    // The cases cover both sides of every rule.
    EXPECT_EQ(streamingFind(good, QStringLiteral("a"), answer({})).error, FileError::None);
    EXPECT_EQ(streamingFind(path("crc.mvd"), QStringLiteral("a"), answer({})).error, FileError::Damaged);
    EXPECT_TRUE(streamingFind(cut, QStringLiteral("a"), answer({})).partial);
    EXPECT_EQ(streamingFind(path("climb.mvd"), QStringLiteral("a"), answer({})).error, FileError::None);
    EXPECT_EQ(streamingFind(path("climb-more.mvd"), QStringLiteral("a"), answer({})).error, FileError::Damaged);
    EXPECT_EQ(streamingFind(path("deep.mvd"), QStringLiteral("a"), answer({})).error, FileError::None);
    EXPECT_EQ(streamingFind(path("deeper.mvd"), QStringLiteral("a"), answer({})).error, FileError::Damaged);
}

TEST_F(StreamingSearchTest, PiecesFollowEachOtherInFileOrder) {
    // More records than one piece holds, with a password: every record arrives once, in order.
    constexpr int kCount = 1300;
    std::vector<std::string> outline;
    outline.reserve(kCount);
    for (int n = 0; n < kCount; ++n) {
        // Every seventh record sits at the top and the others one level down, so 1300 records with
        // titles "0" to "1299".
        outline.push_back((n % 7 == 0 ? "" : "  ") + std::to_string(n));
    }
    const QString file = save("many.mvd", outline, QStringLiteral("pw"));
    std::vector<std::string> titles;
    std::size_t pieces = 0;
    const FileResult result =
        DatabaseFile::readRecords(file, answer(QStringLiteral("pw")), [&](std::span<const BookmarkRecord> piece) {
            ++pieces;
            for (const BookmarkRecord& record : piece) {
                titles.push_back(slotText(record.title).toStdString());
            }
        });
    ASSERT_TRUE(result);
    EXPECT_GT(pieces, 1u);
    std::vector<std::string> expected;
    expected.reserve(outline.size());
    for (const std::string& line : outline) {
        // Stripping the indentation leaves the title that each record should carry, in outline
        // order.
        expected.push_back(line.substr(line.find_first_not_of(' ')));
    }
    EXPECT_EQ(titles, expected);
}

} // namespace
