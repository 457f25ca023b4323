/*
 * Checks the cipher dispatcher applyCipher, digest, keyedBlockWrap and the validity-stamp pair
 * against known answers, round trips, lengths that are not whole blocks, and refused input. Each
 * cipher test copies a plaintext into a buffer, transforms it in place by cipher id and Direction,
 * and compares the result with an expected buffer. Helpers build byte vectors from hex text, from
 * ASCII or from an arithmetic sequence. The tests share no state except the function-local static
 * table of known answers, which is built once on first use.
 */
#include "crypto/CipherSuite.h"
#include "crypto/BuiltinKeys.h"
#include "crypto/OpenSslPrimitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mv;
using namespace mv::crypto;

namespace {

// Reads two characters at a time as one base-16 byte. Because the loop needs i + 1 < size, an odd
// trailing character is dropped, so "abc" gives {0xab}. std::stoi throws on a pair that is not
// hex, which fails the test.
std::vector<std::uint8_t> hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<std::uint8_t> ascii(const std::string& text) {
    return {text.begin(), text.end()};
}

// Byte i is start + 7*i, wrapped modulo 256. With start 1 this gives 1, 8, 15, and so on. Since 7
// is odd, the values repeat only every 256 bytes, so the 8-byte blocks of a short buffer all
// differ.
std::vector<std::uint8_t> sequence(std::size_t length, std::uint8_t start = 1) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(start + 7 * i);
    }
    return bytes;
}

// name labels failures through SCOPED_TRACE, id picks the cipher for applyCipher, and cipher is
// the expected output for plain under key.
struct KnownAnswer {
    const char* name;
    int id;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> cipher;
};

// Published vectors: RC4 (the classic "Key"/"Wiki"/"Secret" set), DES (the worked FIPS 46
// example), Blowfish (Schneier's ECB table), AES-128 (FIPS-197 C.1), XTEA (the reference table).
const std::vector<KnownAnswer>& knownAnswers() {
    // Built on the first call and returned by reference, so the range-for in the test neither
    // rebuilds nor copies the table.
    static const std::vector<KnownAnswer> vectors{
        {"RC4 Key", Rc4, ascii("Key"), ascii("Plaintext"), hex("bbf316e8d940af0ad3")},
        {"RC4 Wiki", Rc4, ascii("Wiki"), ascii("pedia"), hex("1021bf0420")},
        {"RC4 Secret", Rc4, ascii("Secret"), ascii("Attack at dawn"), hex("4543cb48deea40ac797757fb1333")},
        {"DES", Des, hex("133457799bbcdff1"), hex("0123456789abcdef"), hex("85e813540f0ab405")},
        {"Blowfish zero", Blowfish, hex("0000000000000000"), hex("0000000000000000"), hex("4ef997456198dd78")},
        {"Blowfish ones", Blowfish, hex("ffffffffffffffff"), hex("ffffffffffffffff"), hex("51866fd5b85ecb8a")},
        {"Blowfish mixed", Blowfish, hex("3000000000000000"), hex("1000000000000001"), hex("7d856f9a613063f2")},
        {"AES-128", Aes128, hex("000102030405060708090a0b0c0d0e0f"), hex("00112233445566778899aabbccddeeff"),
         hex("69c4e0d86a7b0430d8cdb78070b4c55a")},
        {"XTEA 1", Xtea, hex("000102030405060708090a0b0c0d0e0f"), hex("4142434445464748"), hex("497df3d072612cb5")},
        {"XTEA 2", Xtea, hex("000102030405060708090a0b0c0d0e0f"), hex("4141414141414141"), hex("e78f2d13744341d8")},
        {"XTEA 3", Xtea, hex("000102030405060708090a0b0c0d0e0f"), hex("5a5b6e278948d77f"), hex("4141414141414141")},
        {"XTEA 4", Xtea, hex("00000000000000000000000000000000"), hex("4142434445464748"), hex("a0390589f8b8efa5")},
        {"XTEA 5", Xtea, hex("00000000000000000000000000000000"), hex("4141414141414141"), hex("ed23375a821a8c2d")},
    };
    return vectors;
}

// Enciphering and then deciphering the same buffer checks that Decipher undoes Encipher in place.
// ASSERT_TRUE returns from the whole test, so one refused call skips the vectors after it.
TEST(CipherSuite, PublishedVectorsBothWays) {
    for (const KnownAnswer& v : knownAnswers()) {
        SCOPED_TRACE(v.name);
        std::vector<std::uint8_t> buffer = v.plain;
        ASSERT_TRUE(applyCipher(buffer, v.key, Direction::Encipher, v.id));
        EXPECT_EQ(buffer, v.cipher);
        ASSERT_TRUE(applyCipher(buffer, v.key, Direction::Decipher, v.id));
        EXPECT_EQ(buffer, v.plain);
    }
}

TEST(CipherSuite, LegacyProviderServesDesBlowfishAndRc4) {
    // Without OpenSSL 3's legacy provider these three would be missing and every file layer and
    // verifier would fail; the check must not depend on the system's openssl.cnf.
    EXPECT_TRUE(openssl::legacyProviderAvailable());
}

// The two keys differ only in the lowest bit of some bytes, for example 13 against 12 and f1
// against f0. DES uses those bits as parity, so both keys must give the same block.
TEST(CipherSuite, DesIgnoresParityBits) {
    std::vector<std::uint8_t> a = hex("0123456789abcdef");
    std::vector<std::uint8_t> b = a;
    ASSERT_TRUE(applyCipher(a, hex("133457799bbcdff1"), Direction::Encipher, Des));
    ASSERT_TRUE(applyCipher(b, hex("123456789abcdef0"), Direction::Encipher, Des));
    EXPECT_EQ(a, hex("85e813540f0ab405"));
    EXPECT_EQ(b, hex("85e813540f0ab405"));
}

// Visits every integer from Rc4 to FeedbackStream, so the ids in that range must all be valid.
// Lengths 1 and 7 are shorter than an 8-byte block and may come back unchanged from a block
// cipher, so EXPECT_NE applies only from 16. The 19-byte key is not a whole block size.
TEST(CipherSuite, RoundTripForEveryIdWithOddLengths) {
    for (int id = Rc4; id <= FeedbackStream; ++id) {
        for (std::size_t length : {1u, 7u, 16u, 37u, 1944u}) {
            SCOPED_TRACE(testing::Message() << "id " << id << " length " << length);
            const std::vector<std::uint8_t> original = sequence(length);
            std::vector<std::uint8_t> buffer = original;
            const std::vector<std::uint8_t> key = ascii("a key of 19 bytes!!");
            ASSERT_TRUE(applyCipher(buffer, key, Direction::Encipher, id));
            if (length >= 16) {
                EXPECT_NE(buffer, original);
            }
            ASSERT_TRUE(applyCipher(buffer, key, Direction::Decipher, id));
            EXPECT_EQ(buffer, original);
        }
    }
}

// touched is how many leading bytes the cipher may change. The 8-byte block ciphers handle 16 of
// the 20 bytes and leave 4 as they were, Rc4Block16 handles one 16-byte block, and Rc4 and
// FeedbackStream run over all 20.
TEST(CipherSuite, TwentyByteBufferTouchesOnlyWholeBlocks) {
    struct Case {
        int id;
        std::size_t touched;
    };
    for (const Case c : {Case{Rc4, 20}, Case{Des, 16}, Case{Blowfish, 16}, Case{Aes128, 16}, Case{Xtea, 16},
                         Case{Rc4Block16, 16}, Case{FeedbackStream, 20}}) {
        SCOPED_TRACE(c.id);
        const std::vector<std::uint8_t> original = sequence(20);
        std::vector<std::uint8_t> buffer = original;
        ASSERT_TRUE(applyCipher(buffer, ascii("0123456789abcdef"), Direction::Encipher, c.id));
        for (std::size_t i = c.touched; i < 20; ++i) {
            EXPECT_EQ(buffer[i], original[i]) << "byte " << i;
        }
        // Every block that was processed changed (a block left alone would mean a lost block).
        for (std::size_t block = 0; block + 8 <= c.touched; block += 8) {
            EXPECT_FALSE(std::equal(buffer.begin() + block, buffer.begin() + block + 8, original.begin() + block));
        }
        if (c.touched == 20) {
            EXPECT_NE(std::vector(buffer.begin() + 16, buffer.end()),
                      std::vector(original.begin() + 16, original.end()));
        }
    }
}

// Covers an empty buffer, two ids outside the known set, and an empty key for a block cipher. The
// final comparison shows that a refused call leaves the buffer unchanged. An empty RC4 key is not
// refused; see the next test.
TEST(CipherSuite, RefusesEmptyBufferUnknownIdAndEmptyBlockKey) {
    std::vector<std::uint8_t> buffer = sequence(16);
    const std::vector<std::uint8_t> key = ascii("key");
    EXPECT_FALSE(applyCipher({}, key, Direction::Encipher, Aes128));
    EXPECT_FALSE(applyCipher(buffer, key, Direction::Encipher, 100));
    EXPECT_FALSE(applyCipher(buffer, key, Direction::Encipher, 108));
    EXPECT_FALSE(applyCipher(buffer, {}, Direction::Encipher, Xtea));
    EXPECT_EQ(buffer, sequence(16));
}

// An empty key for Rc4 must behave exactly like passing rc4DefaultKey() itself, and it must still
// change the data.
TEST(CipherSuite, EmptyRc4KeyMeansTheBuiltInDefaultKey) {
    const std::string defaultKey = rc4DefaultKey();
    ASSERT_EQ(defaultKey.size(), 18u);
    std::vector<std::uint8_t> withDefault = sequence(32);
    std::vector<std::uint8_t> withExplicit = sequence(32);
    ASSERT_TRUE(applyCipher(withDefault, {}, Direction::Encipher, Rc4));
    ASSERT_TRUE(applyCipher(withExplicit, ascii(defaultKey), Direction::Encipher, Rc4));
    EXPECT_EQ(withDefault, withExplicit);
    EXPECT_NE(withDefault, sequence(32));
}

// Each built-in key must have its stated length, 18, 19 or 22, and consist of printable ASCII from
// 0x20 to 0x7e. The last check shows that the RC4 default key is not the first 18 characters of
// the wrap key.
TEST(CipherSuite, BuiltInKeysArePrintableAsciiOfTheirLengths) {
    for (const auto& [key, length] :
         {std::pair{rc4DefaultKey(), 18u}, std::pair{wrapKey(), 19u}, std::pair{formatKey(), 22u}}) {
        EXPECT_EQ(key.size(), length);
        for (char c : key) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << key;
        }
    }
    EXPECT_NE(rc4DefaultKey(), wrapKey().substr(0, 18));
}

// Flipping the low bit of byte 2 must leave bytes 0 and 1 alike and change every byte from 2 on.
// So each output byte depends on all earlier plain bytes but on none after it.
TEST(CipherSuite, FeedbackStreamCarriesEveryPlainByteForward) {
    std::vector<std::uint8_t> a = sequence(8);
    std::vector<std::uint8_t> b = sequence(8);
    b[2] ^= 1;
    const std::vector<std::uint8_t> key = ascii("feedback");
    ASSERT_TRUE(applyCipher(a, key, Direction::Encipher, FeedbackStream));
    ASSERT_TRUE(applyCipher(b, key, Direction::Encipher, FeedbackStream));
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 2, b.begin()));
    for (std::size_t i = 2; i < 8; ++i) {
        EXPECT_NE(a[i], b[i]) << i;
    }
}

// 32 bytes of 0x5a form two equal 16-byte blocks. Equal output halves show that each block starts
// from the same state. The second half shows that changing only byte 15 alters at least 14 of the
// 16 output bytes, so the transform is not a byte-by-byte XOR.
TEST(CipherSuite, Rc4Block16TransformsEachBlockAlone) {
    std::vector<std::uint8_t> buffer(32, 0x5a);
    ASSERT_TRUE(applyCipher(buffer, ascii("k"), Direction::Encipher, Rc4Block16));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 16, buffer.begin() + 16));
    // One changed input byte spreads over its whole block.
    std::vector<std::uint8_t> changed(16, 0x5a);
    changed[15] = 0x5b;
    std::vector<std::uint8_t> same(16, 0x5a);
    ASSERT_TRUE(applyCipher(changed, ascii("k"), Direction::Encipher, Rc4Block16));
    ASSERT_TRUE(applyCipher(same, ascii("k"), Direction::Encipher, Rc4Block16));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        differing += changed[i] != same[i] ? 1 : 0;
    }
    EXPECT_GE(differing, 14u);
}

// out holds 20 bytes. Md5 fills only the first 16, so only those are compared, while Sha1 needs
// all 20. A 19-byte output is therefore refused for Sha1 but accepted for Md5, and 15 bytes is too
// small for either. Empty input and id 3 are refused.
TEST(Digest, PublishedValuesAndRefusals) {
    std::vector<std::uint8_t> out(20);
    ASSERT_TRUE(digest(ascii("abc"), out, Md5));
    EXPECT_EQ(std::vector(out.begin(), out.begin() + 16), hex("900150983cd24fb0d6963f7d28e17f72"));
    ASSERT_TRUE(digest(ascii("message digest"), out, Md5));
    EXPECT_EQ(std::vector(out.begin(), out.begin() + 16), hex("f96b697d7cb7938d525a2f31aaf161d0"));
    ASSERT_TRUE(digest(ascii("abc"), out, Sha1));
    EXPECT_EQ(out, hex("a9993e364706816aba3e25717850c26c9cd0d89d"));

    std::vector<std::uint8_t> small(19);
    EXPECT_FALSE(digest(ascii("abc"), small, Sha1));
    EXPECT_TRUE(digest(ascii("abc"), small, Md5));
    std::vector<std::uint8_t> tiny(15);
    EXPECT_FALSE(digest(ascii("abc"), tiny, Md5));
    EXPECT_FALSE(digest({}, out, Md5));
    EXPECT_FALSE(digest(ascii("abc"), out, 3));
}

// keyedBlockWrap takes no key, so the round trip relies on a key the function supplies. At least
// the first 8 bytes must change for each block cipher. A 15-byte block is refused and left
// untouched, while 16 bytes is the smallest length accepted.
TEST(KeyedBlockWrap, RoundTripHidesTheBlockKeyAndRefusesShortBlocks) {
    for (int id : {Des, Aes128, Xtea, Blowfish}) {
        SCOPED_TRACE(id);
        const std::vector<std::uint8_t> original = sequence(40);
        std::vector<std::uint8_t> block = original;
        ASSERT_TRUE(keyedBlockWrap(block, Direction::Encipher, id));
        EXPECT_FALSE(std::equal(block.begin(), block.begin() + 8, original.begin()));
        ASSERT_TRUE(keyedBlockWrap(block, Direction::Decipher, id));
        EXPECT_EQ(block, original);
    }
    std::vector<std::uint8_t> fifteen = sequence(15);
    EXPECT_FALSE(keyedBlockWrap(fifteen, Direction::Encipher, Des));
    EXPECT_EQ(fifteen, sequence(15));
    std::vector<std::uint8_t> sixteen = sequence(16);
    EXPECT_TRUE(keyedBlockWrap(sixteen, Direction::Encipher, Des));
}

// A fresh stamp must pass the check and must not repeat its first half in its second. Flipping bit
// 6 at the first or last byte of either half must make it fail. Two stamps made in a row differ,
// and an all-zero or 15-byte buffer is refused.
TEST(ValidityStamp, MadeStampChecksAndTamperingFails) {
    std::vector<std::uint8_t> stamp(16);
    ASSERT_TRUE(makeValidityStamp(stamp));
    EXPECT_TRUE(checkValidityStamp(stamp));
    EXPECT_FALSE(std::equal(stamp.begin(), stamp.begin() + 8, stamp.begin() + 8));

    for (std::size_t position : {0u, 7u, 8u, 15u}) {
        std::vector<std::uint8_t> tampered = stamp;
        tampered[position] ^= 0x40;
        EXPECT_FALSE(checkValidityStamp(tampered)) << position;
    }
    std::vector<std::uint8_t> other(16);
    ASSERT_TRUE(makeValidityStamp(other));
    EXPECT_NE(stamp, other);
    EXPECT_FALSE(checkValidityStamp(std::vector<std::uint8_t>(16, 0)));
    EXPECT_FALSE(checkValidityStamp(std::vector<std::uint8_t>(15, 0)));
}

} // namespace
