/*
 * Compares crypto::xteaEcb, called the shortcut in the tests, with xteaEcbEveryBlock, which
 * computes each 8-byte block. Both run over buffers made from BookmarkRecord arrays of several
 * shapes, in both directions, with two keys. Helpers build the records: link derives fields and
 * text slots from n, fullSlots fills slots to kMaxTextLength, noise writes seeded pseudorandom
 * bytes, and bytesOf views a vector's storage as one byte span. The second test checks that
 * applyCipher with the Xtea id matches the every-block result under the 8-byte key written twice,
 * and leaves a 5-byte tail as it was.
 */
#include "crypto/CipherSuite.h"
#include "crypto/Xtea.h"
#include "store/BookmarkRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace mv;

namespace {

using Records = std::vector<store::BookmarkRecord>;

// Every varying field comes from n, so records with equal n are byte-for-byte equal. The fixed
// dates and the layout repeat from record to record, which gives the buffer both repeated and
// distinct blocks.
store::BookmarkRecord link(int n, bool withLogin) {
    store::BookmarkRecord record = store::blankRecord();
    record.isLink = 1;
    record.visitCount = n;
    record.level = n % 3;
    record.treeItem = static_cast<std::uint32_t>(n + 1);
    record.created = record.lastVisited = {2026, 12, 0, 13, 10, 0, 0, 0};
    store::setSlotText(record.title, QStringLiteral("Article number %1 about something interesting").arg(n));
    const QString address = QStringLiteral("https://www.site%1.example/articles/%2/").arg(n % 7).arg(n);
    store::setSlotText(record.address, address);
    // Unsigned multiplication wraps modulo 2^32, so each n gets a different value without signed
    // overflow.
    record.fingerprint = static_cast<std::uint32_t>(0x5B17C3E4u * static_cast<std::uint32_t>(n + 1));
    if (withLogin) {
        store::setSlotText(record.loginName, QStringLiteral("user%1").arg(n));
        store::setSlotText(record.password, QStringLiteral("secret %1").arg(n));
    }
    return record;
}

Records links(int count, bool withLogin) {
    Records records;
    for (int n = 0; n < count; ++n) {
        records.push_back(link(n, withLogin));
    }
    return records;
}

Records fullSlots() {
    store::BookmarkRecord record = link(1, true);
    const QString wide(store::kMaxTextLength, QChar(0x94FE)); // every unit non-zero in both bytes
    store::setSlotText(record.title, wide);
    store::setSlotText(record.address, wide);
    store::setSlotText(record.comments, QStringLiteral("𝄞 clef ").repeated(40));
    // Two copies of the same record put identical blocks exactly one record apart, and the third
    // record breaks the pattern.
    return {record, record, link(2, false)};
}

Records noise(int count) {
    Records records(static_cast<std::size_t>(count));
    // The fixed seed makes every run produce the same noise, so a failure can be reproduced.
    std::mt19937 random(14);
    auto* bytes = reinterpret_cast<std::uint8_t*>(records.data());
    for (std::size_t i = 0; i < records.size() * sizeof(store::BookmarkRecord); ++i) {
        // Mostly zero with scattered bytes, so that equal and unequal blocks interleave.
        bytes[i] = random() % 5 == 0 ? static_cast<std::uint8_t>(random()) : 0;
    }
    return records;
}

// More distinct blocks than the shortcut remembers at once, each seen again much later.
Records manyDistinctThenRepeated() {
    Records records = links(700, true);
    const Records again = links(700, true);
    records.insert(records.end(), again.begin(), again.end());
    return records;
}

// The span covers the raw storage of every record. It stays valid only while the vector is not
// resized.
std::span<std::uint8_t> bytesOf(Records& records) {
    return {reinterpret_cast<std::uint8_t*>(records.data()), records.size() * sizeof(store::BookmarkRecord)};
}

struct Shape {
    const char* name;
    std::function<Records()> make;
};

// The shortcut must give exactly the bytes of computing every block, both ways, whatever the
// records hold: empty records, records with and without a login password, full slots, noise,
// and a buffer whose zero blocks are ciphertext (deciphering zero is no shortcut).
TEST(XteaShortcut, SameBytesAsEveryBlockForEveryRecordShape) {
    const Shape shapes[] = {
        {"one blank record", [] { return Records{store::blankRecord()}; }},
        {"all-zero bytes", [] { return Records(3, store::BookmarkRecord{}); }},
        {"links without login password", [] { return links(50, false); }},
        {"links with login password", [] { return links(50, true); }},
        {"full slots and surrogate pairs", fullSlots},
        {"scattered noise", [] { return noise(20); }},
        {"many distinct blocks then repeated", manyDistinctThenRepeated},
    };
    const std::array<std::uint8_t, 16> keys[] = {
        {},
        {0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE, 0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE},
    };
    for (const Shape& shape : shapes) {
        // The trace tells the keys apart by their first byte, which differs between the two
        // entries of keys.
        for (const auto& key : keys) {
            for (const crypto::Direction direction : {crypto::Direction::Encipher, crypto::Direction::Decipher}) {
                SCOPED_TRACE(std::string(shape.name) +
                             (direction == crypto::Direction::Encipher ? " encipher" : " decipher") +
                             (key[0] == 0 ? " zero key" : " key"));
                // fast and every start as identical copies of original. fast goes through the
                // shortcut and every through the full computation, and ASSERT_EQ stops the test at
                // the first shape whose bytes differ.
                Records fast = shape.make();
                Records every = fast;
                const Records original = fast;
                crypto::xteaEcb(bytesOf(fast), key, direction);
                crypto::xteaEcbEveryBlock(bytesOf(every), key, direction);
                ASSERT_EQ(std::memcmp(fast.data(), every.data(), bytesOf(fast).size()), 0);
                // The output must differ from the input, so a run that did nothing cannot pass.
                EXPECT_NE(std::memcmp(fast.data(), original.data(), bytesOf(fast).size()), 0);

                const crypto::Direction back = direction == crypto::Direction::Encipher ? crypto::Direction::Decipher
                                                                                        : crypto::Direction::Encipher;
                // Running the opposite direction over the shortcut's own output must restore the
                // original, whichever direction came first.
                crypto::xteaEcb(bytesOf(fast), key, back);
                EXPECT_EQ(std::memcmp(fast.data(), original.data(), bytesOf(fast).size()), 0);
            }
        }
    }
}

// Through the dispatcher a length that is not whole blocks leaves its tail alone, as before.
TEST(XteaShortcut, DispatcherLeavesThePartialTailAsItWas) {
    // The buffer is two records plus 5 bytes of 0xAB, and every holds only the record bytes. After
    // applyCipher, the leading bytes must match the every-block result under the 8-byte key
    // written twice, and the 5 tail bytes must still be 0xAB.
    Records records = links(2, true);
    std::vector<std::uint8_t> buffer(bytesOf(records).begin(), bytesOf(records).end());
    buffer.resize(buffer.size() + 5, 0xAB);
    std::vector<std::uint8_t> every(buffer.begin(), buffer.end() - 5);
    const std::uint8_t key[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(crypto::applyCipher(buffer, key, crypto::Direction::Encipher, crypto::Xtea));
    const std::array<std::uint8_t, 16> repeated{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    crypto::xteaEcbEveryBlock(every, repeated, crypto::Direction::Encipher);
    EXPECT_TRUE(std::equal(every.begin(), every.end(), buffer.begin()));
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.end() - 5, buffer.end()), std::vector<std::uint8_t>(5, 0xAB));
}

} // namespace
