#include "store/ZipArchive.h"

#include <gtest/gtest.h>

using namespace mv::store;

namespace {

TEST(ZipArchive, MembersRoundTripAndLookUpIgnoringCase) {
    const std::vector<std::uint8_t> small{1, 2, 3};
    std::vector<std::uint8_t> large(300000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<std::uint8_t>(i * 31 % 251);
    }
    const auto archive = buildZip({{"Abc", small}, {"big", large}, {"none", {}}});
    ASSERT_TRUE(archive);
    ZipReader reader(*archive);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.memberSize("aBC"), 3u);
    EXPECT_EQ(reader.memberSize("BIG"), large.size());
    EXPECT_EQ(reader.memberSize("none"), 0u);
    EXPECT_FALSE(reader.hasMember("ab"));

    std::vector<std::uint8_t> out(large.size());
    ASSERT_TRUE(reader.readMember("big", out));
    EXPECT_EQ(out, large);
    std::vector<std::uint8_t> prefix(10);
    ASSERT_TRUE(reader.readMember("big", prefix));
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), large.begin()));
    std::vector<std::uint8_t> tooMany(4);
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
