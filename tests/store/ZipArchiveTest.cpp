/*
 * Tests buildZip and ZipReader. Members round-trip and are looked up by case-insensitive name, and
 * a read may take a prefix but not more than a member holds. A CRC mismatch fails a whole read,
 * and non-ZIP bytes open as nothing. openMember is exercised in pieces of growing size on archives
 * built here and on stored ones written with minizip; finish succeeds after a full read, and a
 * partial read also finishes without error.
 */
#include "store/ZipArchive.h"

#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <minizip/zip.h>

using namespace mv;
using namespace mv::store;

namespace {

TEST(ZipArchive, MembersRoundTripAndLookUpIgnoringCase) {
    const std::vector<std::uint8_t> small{1, 2, 3};
    std::vector<std::uint8_t> large(300000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // Varying bytes make a wrong or shifted read show up in the comparison.
        large[i] = static_cast<std::uint8_t>(i * 31 % 251);
    }
    const auto archive = buildZip({{"Abc", small}, {"big", large}, {"none", {}}});
    ASSERT_TRUE(archive);
    ZipReader reader(*archive);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.memberSize("aBC"), 3u);
    EXPECT_EQ(reader.memberSize("BIG"), large.size());
    EXPECT_EQ(reader.memberSize("none"), 0u);
    // Lookup ignores case but not length: "ab" does not match Abc.
    EXPECT_FALSE(reader.hasMember("ab"));

    std::vector<std::uint8_t> out(large.size());
    ASSERT_TRUE(reader.readMember("big", out));
    EXPECT_EQ(out, large);
    std::vector<std::uint8_t> prefix(10);
    ASSERT_TRUE(reader.readMember("big", prefix));
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), large.begin()));
    std::vector<std::uint8_t> tooMany(4);
    // Asking four bytes of a three-byte member fails; it does not return a short read.
    EXPECT_FALSE(reader.readMember("abc", tooMany));
}

TEST(ZipArchive, CorruptedContentFailsItsCrc) {
    std::vector<std::uint8_t> data(64, 0);
    auto archive = buildZip({{"m", data}});
    ASSERT_TRUE(archive);
    // Stored sizes stay, the checksum no longer matches the content.
    const std::size_t localHeader = 0;
    (*archive)[localHeader + 14] ^= 0xff;
    for (std::size_t at = 0; at + 4 < archive->size(); ++at) {
        // "PK" followed by bytes 1 and 2 marks a central directory header, whose CRC-32 is at
        // offset 16. Both copies are changed alike, and the archive still opens, as asserted
        // below.
        if ((*archive)[at] == 'P' && (*archive)[at + 1] == 'K' && (*archive)[at + 2] == 1 && (*archive)[at + 3] == 2) {
            (*archive)[at + 16] ^= 0xff;
        }
    }
    ZipReader reader(*archive);
    ASSERT_TRUE(reader.isOpen());
    std::vector<std::uint8_t> out(64);
    EXPECT_FALSE(reader.readMember("m", out));
}

TEST(ZipArchive, GarbageIsNotAnArchive) {
    const std::vector<std::uint8_t> garbage(100, 'x');
    ZipReader reader(garbage);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.hasMember("m"));
    std::vector<std::uint8_t> out(1);
    EXPECT_FALSE(reader.readMember("m", out));
}

} // namespace

namespace {

// A member kept without compression, as other ZIP tools may write it.
std::vector<std::uint8_t> storedArchive(const std::vector<std::uint8_t>& content) {
    std::vector<std::uint8_t> archive;
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stored.zip")));
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    // In minizip's argument order the two zeros after the comment are the compression method and
    // level; method 0 keeps the member stored.
    if (zip == nullptr || zipOpenNewFileInZip64(zip, "m", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK || zipClose(zip, nullptr) != ZIP_OK) {
        // Any failure while writing returns an empty vector.
        return archive;
    }
    const QByteArray bytes = mv::test::readFile(dir.filePath(QStringLiteral("stored.zip")));
    return {bytes.begin(), bytes.end()};
}

TEST(ZipArchive, MembersReadInPiecesAsWhole) {
    std::vector<std::uint8_t> content(250000);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>((i / 1000) * 7 + i % 13);
    }
    const std::vector<std::vector<std::uint8_t>> archives{*buildZip({{"m", content, 1}}), storedArchive(content)};
    for (const auto& archive : archives) {
        SCOPED_TRACE(&archive == &archives[0] ? "deflated" : "stored");
        ZipReader reader(archive);
        const auto member = reader.openMember("M");
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->size(), content.size());
        std::vector<std::uint8_t> out(content.size());
        // Piece sizes grow 1, 4, 13, 40, 121 and so on, at offsets 0, 1, 5, 18, 58, with the last
        // piece cut to what remains.
        for (std::size_t offset = 0, piece = 1; offset < out.size(); offset += piece, piece = piece * 3 + 1) {
            piece = std::min(piece, out.size() - offset);
            ASSERT_TRUE(member->read(std::span(out).subspan(offset, piece)));
        }
        EXPECT_EQ(out, content);
        // finish succeeds once, after the member was fully read. A later read or a second finish
        // fails.
        EXPECT_TRUE(member->finish());
        std::uint8_t beyond = 0;
        EXPECT_FALSE(member->read(std::span(&beyond, 1)));
        EXPECT_FALSE(member->finish());
    }
}

TEST(ZipArchive, ShortOrCorruptDataFailsInPieces) {
    std::vector<std::uint8_t> content(100000, 7);
    auto archive = *buildZip({{"m", content, 1}});
    // The compressed data's first byte changed: the stream no longer inflates, or not to the CRC.
    const std::size_t dataStart = 30 + 1;
    // 30 is the fixed size of a local file header and 1 the length of the name "m", so the data
    // starts here only if the header carries no extra field.
    archive[dataStart] ^= 0x40;
    ZipReader reader(archive);
    const auto member = reader.openMember("m");
    ASSERT_NE(member, nullptr);
    std::vector<std::uint8_t> out(content.size());
    // Either the read or the closing check may report the damage, and the test accepts either.
    EXPECT_FALSE(member->read(out) && member->finish());

    // A part of a sound member reads without a check; the whole one must match its CRC.
    const auto sound = *buildZip({{"m", content, 1}});
    ZipReader soundReader(sound);
    const auto part = soundReader.openMember("m");
    ASSERT_NE(part, nullptr);
    std::vector<std::uint8_t> half(content.size() / 2);
    EXPECT_TRUE(part->read(half) && part->finish());
}

} // namespace
