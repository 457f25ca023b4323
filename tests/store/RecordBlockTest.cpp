// Records read from a file stay in the block they were inflated into: these tests change the tree
// in every way after a load and save it again. Run them under the asan-ubsan preset too: a record
// freed on its own or used after its block went is reported there.
#include "store/RecordBlock.h"
#include "crypto/CipherSuite.h"
#include "store/DatabaseFile.h"
#include "store/FormatParameters.h"
#include "store/TreeTestSupport.h"
#include "store/ZipArchive.h"
#include "support/TestHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace mv;
using namespace mv::store;
using mv::test::answer;
using mv::test::buildTree;
using mv::test::shape;

namespace {

// The records of a database file as its payload holds them, deciphered.
std::vector<BookmarkRecord> payloadOf(const QString& path, const QString& password) {
    DatabaseFile reader;
    BookmarkTree ignored;
    EXPECT_TRUE(reader.load(path, ignored, answer(password)));
    const QByteArray file = mv::test::readFile(path);
    ZipReader zip(
        std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())));
    const std::string member = formatParameters().payloadMemberName();
    const std::optional<std::uint64_t> size = zip.memberSize(member);
    std::vector<BookmarkRecord> records(size ? static_cast<std::size_t>(*size / kRecordSize) : 0);
    const std::span bytes(reinterpret_cast<std::uint8_t*>(records.data()), records.size() * kRecordSize);
    if (!records.empty()) {
        EXPECT_TRUE(zip.readMember(member, bytes));
    }
    if (reader.header().passwordSet == 1 && !records.empty()) {
        mv::crypto::applyCipher(bytes, reader.header().payloadKey(), mv::crypto::Direction::Decipher, mv::crypto::Xtea);
    }
    return records;
}

bool sameBytes(const std::vector<BookmarkRecord>& a, const std::vector<BookmarkRecord>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * kRecordSize) == 0);
}

class RecordBlockTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Loads `file` into `tree`; the test then changes the tree and saves it.
    void load(const QString& file, BookmarkTree& tree, const QString& password = QString()) {
        ASSERT_TRUE(reader.load(file, tree, answer(password)));
    }

    QTemporaryDir dir;
    DatabaseFile reader;
};

// Every fixture written by earlier builds, loaded and saved again without a change, gives the same
// records byte for byte (run-time handles, levels and states included), with and without password.
TEST_F(RecordBlockTest, FixturesSaveBackToTheSameRecords) {
    const std::pair<const char*, QString> fixtures[] = {
        {"compat-plain.mvd", QString()},
        {"compat-password.mvd", QStringLiteral("Correct Horse")},
        {"compat-large-password.mvd", QStringLiteral("pw")},
        {"compat-empty.mvd", QString()},
    };
    for (const auto& [name, password] : fixtures) {
        SCOPED_TRACE(name);
        const QString fixture = QStringLiteral(MARKVAULT_TEST_DATA "/") + QString::fromLatin1(name);
        BookmarkTree tree;
        load(fixture, tree, password);
        const QString saved = path(QString::fromLatin1(name));
        ASSERT_TRUE(reader.save(saved, tree));
        const std::vector<BookmarkRecord> before = payloadOf(fixture, password);
        const std::vector<BookmarkRecord> after = payloadOf(saved, password);
        EXPECT_EQ(after.size(), static_cast<std::size_t>(tree.itemCount()));
        EXPECT_TRUE(sameBytes(before, after));
    }
}

TEST_F(RecordBlockTest, LoadedRecordsSurviveDeletesMovesInsertsAndUndo) {
    {
        BookmarkTree tree;
        buildTree(tree, {"A", "  A1", "  A2", "B", "  B1", "    B11", "C", "D"});
        tree.addToHotList(tree.root()->child(2));
        ASSERT_TRUE(reader.save(path(QStringLiteral("first.mvd")), tree));
    }
    BookmarkTree tree;
    load(path(QStringLiteral("first.mvd")), tree);
    BookmarkItem* a = tree.root()->child(0);
    BookmarkItem* b = tree.root()->child(1);
    tree.deleteItem(a->child(0));                  // A1: a record of the block freed alone
    ASSERT_TRUE(tree.moveItem(b->child(0), a, 0)); // B1 with B11 below A
    BookmarkItem* fresh = tree.createItem({QStringLiteral("New"), kNoFingerprint, {}}, b);
    ASSERT_NE(fresh, nullptr);
    RecordEdit edit = RecordEdit::of(*tree.root()->child(2)->record());
    edit.title = QStringLiteral("C edited");
    tree.editRecord(tree.root()->child(2), edit);                   // written in place, in the block
    DetachedItems undo = tree.detachItems({tree.root()->child(3)}); // D kept for undo
    EXPECT_EQ(shape(tree), "A(B1(B11),A2),B(New),C edited");
    tree.reattach(std::move(undo));
    EXPECT_EQ(shape(tree), "A(B1(B11),A2),B(New),C edited,D");
    ASSERT_EQ(tree.hotList().count(), 1);
    EXPECT_EQ(slotText(tree.hotRecord(0)->title), QStringLiteral("C edited"));

    ASSERT_TRUE(reader.save(path(QStringLiteral("second.mvd")), tree));
    BookmarkTree again;
    load(path(QStringLiteral("second.mvd")), again);
    EXPECT_EQ(shape(again), shape(tree));
    EXPECT_EQ(again.hotList().count(), 1);
}

// Items taken out for undo keep their records (and so the block) after the tree is gone; a
// second load into the same tree adds a block beside the first.
TEST_F(RecordBlockTest, DetachedItemsAndASecondLoadOutliveTheFirstBlock) {
    {
        BookmarkTree tree;
        buildTree(tree, {"A", "  A1", "B"});
        ASSERT_TRUE(reader.save(path(QStringLiteral("db.mvd")), tree));
    }
    DetachedItems kept;
    {
        auto tree = std::make_unique<BookmarkTree>();
        load(path(QStringLiteral("db.mvd")), *tree);
        ASSERT_TRUE(reader.attach(path(QStringLiteral("db.mvd")), *tree, {})); // an import into a tree with records
        EXPECT_EQ(shape(*tree), "A(A1),B,A(A1),B");
        kept = tree->detachItems({tree->root()->child(0), tree->root()->child(3)});
        EXPECT_EQ(shape(*tree), "B,A(A1)");
        tree->clearAll();
        EXPECT_EQ(tree->itemCount(), 0);
    }
    EXPECT_FALSE(kept.empty());
    kept = DetachedItems(); // the last records of both blocks go here
}

} // namespace

namespace {

TEST(PageWarmer, NeverChangesWhatTheReaderWrites) {
    // A block large enough for the thread to start, filled from the start while it works from the
    // end; the reader's progress is reported in steps, as the loader does.
    // Left as the allocator gives it, so that the pages are not there before the warmer asks.
    const std::size_t size = PageWarmer::kMinBytes * 2;
    const auto memory = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    const std::span<std::uint8_t> block(memory.get(), size);
    const auto valueAt = [](std::size_t offset) { return static_cast<std::uint8_t>(offset * 131 >> 7); };
    {
        PageWarmer warmer(block);
        constexpr std::size_t kStep = std::size_t{1} << 20;
        for (std::size_t offset = 0; offset < block.size(); offset += kStep) {
            for (std::size_t n = offset; n < offset + kStep; ++n) {
                block[n] = valueAt(n);
            }
            warmer.reached(offset + kStep);
        }
    }
    std::size_t wrong = 0;
    for (std::size_t n = 0; n < block.size(); ++n) {
        wrong += block[n] != valueAt(n) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);
}

} // namespace
