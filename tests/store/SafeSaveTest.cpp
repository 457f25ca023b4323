/*
 * Drives BookmarkDocument through saves, reloads, restores, conflicts, locks and links on one
 * database file in a test home, checking the bytes on disk, file modes and the backups that
 * DatabaseBackups lists. The fixture builds every document with its backup policy, a lock folder
 * with a 100 ms wait, and a clock that returns the member `now`. A test therefore moves time by
 * changing `now` before a save, and backup times, rotation and conflict names follow it.
 * savedDatabase writes the first version. Each later save replaces that file and, when the policy
 * allows, keeps the replaced bytes as a backup. BackupRotation checks the pure rule backupsToKeep
 * without any files.
 */
#include "platform/Secrets.h"
#include "store/Backups.h"
#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "support/MutableTree.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace mv::store {
namespace {

using namespace std::chrono_literals;

// Keeps only the permission bits, so a private file reads as 0600; a failed stat gives 0, which
// never equals an expected mode.
unsigned modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class SafeSaveTest : public testing::Test {
protected:
    // Backups go under the test home, so each test starts with none.
    SafeSaveTest() { policy.root = home.path(QStringLiteral("backups")); }

    // The clock lambda captures the fixture, so every document made here sees `now` as it stands
    // at each call; setting `now` before a save dates that save and its backup.
    std::unique_ptr<BookmarkDocument> document() {
        auto made = std::make_unique<BookmarkDocument>();
        made->setBackupPolicy(policy);
        made->setLocking(home.path(QStringLiteral("locks")), 100ms);
        mv::test::mutableTree(*made).setClock([this] { return now; });
        return made;
    }
    // Appends at the root with fingerprint 1 and an address built from the title; the ASSERT only
    // returns from this helper, so callers do not stop on a failed create.
    static void addLink(BookmarkDocument& doc, const QString& title) {
        ASSERT_NE(doc.createItem({title, 1, QStringLiteral("https://x.test/") + title}, doc.tree().root()), nullptr);
    }
    // The returned document has already saved once, so the file on disk holds exactly these titles
    // and no backup exists yet.
    std::unique_ptr<BookmarkDocument> savedDatabase(const QStringList& titles) {
        auto doc = document();
        doc->startNewAt(db);
        for (const QString& title : titles) {
            addLink(*doc, title);
        }
        EXPECT_TRUE(doc->saveAs(db));
        return doc;
    }
    QByteArray bytes() const { return test::readFile(db); }

    test::TestHome home;
    BackupPolicy policy;
    // The fixed start time makes backup times and the conflict copy's name predictable.
    QDateTime now{QDate(2026, 3, 1), QTime(9, 0)};
    QString db = home.path(QStringLiteral("links.mvd"));
};

// Each case lists save times oldest first and the expected keep flags. For twelve saves one minute
// apart today with keepSaves 10, the newest ten are kept and so is the oldest, the first of the
// day: "101111111111". With keepSaves 0, only the first save of each day within keepDays survives.
// So saves 3000, 2990, 1500, 1490, 5 and 4 minutes ago give "101010".
TEST(BackupRotation, KeepsTheNewestSavesAndTheFirstOfEachRecentDay) {
    const QDateTime now(QDate(2026, 3, 20), QTime(18, 0));
    struct Case {
        const char* what;
        std::vector<qint64> minutesAgo; // oldest first
        int keepSaves;
        int keepDays;
        const char* kept; // '1' kept, '0' removed, oldest first
    };
    // Turns whole days ago into minutes ago; day 1 gives 1440.
    const auto days = [](std::initializer_list<int> list) {
        std::vector<qint64> minutes;
        for (int day : list) {
            minutes.push_back(qint64{day} * 24 * 60);
        }
        return minutes;
    };
    const Case cases[] = {
        {"twelve saves today", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 14, "101111111111"},
        {"one save a day for 20 days", days({19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}), 3,
         14, "00000011111111111111"},
        {"two saves on each of three days", {3000, 2990, 1500, 1490, 5, 4}, 0, 14, "101010"},
        {"no days kept", days({3, 2, 1, 0}), 2, 0, "0011"},
        {"nothing kept", {3, 2, 1}, 0, 0, "000"},
    };
    for (const Case& c : cases) {
        std::vector<QDateTime> times;
        for (qint64 minutes : c.minutesAgo) {
            // Minutes ago become times before `now`; 12 gives 17:48 on the same day.
            times.push_back(now.addSecs(-60 * minutes));
        }
        const std::vector<bool> keep = backupsToKeep(times, now, c.keepSaves, c.keepDays);
        std::string shown;
        for (bool kept : keep) {
            shown += kept ? '1' : '0';
        }
        EXPECT_EQ(shown, c.kept) << c.what;
    }
}

// One saveAs and then twelve saves a minute apart make twelve replaced files, and each of them is
// a backup candidate.
TEST_F(SafeSaveTest, EverySaveKeepsTheReplacedFileAndRotates) {
    auto doc = savedDatabase({QStringLiteral("first")});
    std::vector<QByteArray> versions{bytes()};
    for (int save = 0; save < 12; ++save) {
        now = now.addSecs(60);
        addLink(*doc, QString::number(save));
        ASSERT_TRUE(doc->save());
        versions.push_back(bytes());
    }
    const DatabaseBackups backups(db, policy);
    const std::vector<BackupEntry> kept = backups.list();
    // The newest ten, and the first of the day, which is the file of the very first save.
    ASSERT_EQ(kept.size(), 11u);
    // The oldest backup is the file that the first save replaced. The newest is the file that the
    // last save replaced, and it is dated with that save's time in UTC.
    EXPECT_EQ(test::readFile(kept.front().path), versions.front());
    EXPECT_EQ(test::readFile(kept.back().path), versions[versions.size() - 2]);
    EXPECT_EQ(kept.back().time, now.toUTC());
    EXPECT_EQ(modeOf(backups.folder()), 0700u);
    EXPECT_EQ(modeOf(kept.back().path), 0600u);

    // With backups disabled, the next save neither adds a backup nor rotates any away, so the
    // count stays at 11.
    policy.enabled = false;
    doc->setBackupPolicy(policy);
    addLink(*doc, QStringLiteral("unkept"));
    now = now.addSecs(60);
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(backups.list().size(), 11u);
}

// Versions that open without the password just set (or with the one it replaced) do not outlive
// the protection as backups; later saves keep backups again, and removing the password removes
// nothing.
TEST_F(SafeSaveTest, SettingOrChangingThePasswordRemovesTheEarlierBackups) {
    auto doc = savedDatabase({QStringLiteral("first")});
    // Each call moves the clock on by `minute` more minutes, so the times add up: saveAt(1), then
    // saveAt(2), lands three minutes after the first save.
    const auto saveAt = [&](int minute) {
        now = now.addSecs(qint64{60} * minute);
        return doc->save();
    };
    addLink(*doc, QStringLiteral("second"));
    ASSERT_TRUE(saveAt(1));
    const DatabaseBackups backups(db, policy);
    // The single backup is the unprotected first version.
    ASSERT_EQ(backups.list().size(), 1u);

    ASSERT_EQ(doc->setPassword({}, QStringLiteral("secret")), PasswordChange::Changed);
    const FileResult protectedSave = saveAt(2);
    ASSERT_TRUE(protectedSave);
    // The first save under the new password removes the earlier backup and keeps no copy of the
    // unprotected file it replaced either.
    EXPECT_EQ(protectedSave.backupsRemoved, 1);
    EXPECT_TRUE(backups.list().empty());

    addLink(*doc, QStringLiteral("third"));
    const FileResult later = saveAt(3);
    EXPECT_EQ(later.backupsRemoved, 0);
    // The file replaced here is already protected, so it is kept.
    EXPECT_EQ(backups.list().size(), 1u);

    ASSERT_EQ(doc->setPassword(QStringLiteral("secret"), QStringLiteral("other")), PasswordChange::Changed);
    EXPECT_EQ(saveAt(4).backupsRemoved, 1);
    EXPECT_TRUE(backups.list().empty());

    addLink(*doc, QStringLiteral("fourth"));
    ASSERT_TRUE(saveAt(5));
    ASSERT_EQ(doc->setPassword(QStringLiteral("other"), {}), PasswordChange::Changed);
    EXPECT_EQ(saveAt(6).backupsRemoved, 0);
    // After the password is removed, nothing is deleted. The saves at minutes 5 and 6 each keep
    // the file they replaced, which makes two.
    EXPECT_EQ(backups.list().size(), 2u);
}

// Restore reports success with an empty message. It puts the backup's bytes back at `db` and first
// keeps the file it replaces as a new backup, dated at the time passed in.
TEST_F(SafeSaveTest, RestorePutsABackupBackAndKeepsTheCurrentFile) {
    auto doc = savedDatabase({QStringLiteral("first")});
    const QByteArray first = bytes();
    now = now.addSecs(60);
    addLink(*doc, QStringLiteral("second"));
    ASSERT_TRUE(doc->save());
    const QByteArray current = bytes();

    DatabaseBackups backups(db, policy);
    ASSERT_EQ(backups.list().size(), 1u);
    // The entry is looked up again by name, as a caller holding only the listed name would do.
    const std::optional<BackupEntry> entry = backups.find(backups.list().front().name);
    ASSERT_TRUE(entry);
    ASSERT_EQ(backups.restore(*entry, db, now.addSecs(60)), QString());
    EXPECT_EQ(bytes(), first);
    ASSERT_EQ(backups.list().size(), 2u);
    // The newest backup is the file that the restore replaced.
    EXPECT_EQ(test::readFile(backups.list().back().path), current);
    EXPECT_EQ(modeOf(db), 0600u);
}

// Two documents open the same file. The one that saves second finds the file changed since it last
// read it.
TEST_F(SafeSaveTest, FileChangedOnDiskIsNeverOverwrittenUnasked) {
    auto mine = savedDatabase({QStringLiteral("A")});
    auto theirs = document();
    ASSERT_TRUE(theirs->open(db, {}));
    addLink(*theirs, QStringLiteral("theirs"));
    ASSERT_TRUE(theirs->save());
    const QByteArray theirBytes = bytes();

    EXPECT_EQ(mine->checkDisk(), DiskChange::Changed);
    addLink(*mine, QStringLiteral("mine"));
    // The refused save leaves the other writer's bytes in place and keeps this document's changes
    // unsaved.
    EXPECT_EQ(mine->save().error, FileError::ChangedOnDisk);
    EXPECT_EQ(bytes(), theirBytes);
    EXPECT_TRUE(mine->isModified());

    // The conflict copy goes to a new name built from the database name and the clock, and the
    // document now points there; the original file is untouched.
    const FileResult copied = mine->saveConflictCopy(db);
    ASSERT_TRUE(copied);
    EXPECT_EQ(QFileInfo(mine->path()).fileName(), QStringLiteral("links (conflict 2026-03-01 090000).mvd"));
    EXPECT_EQ(bytes(), theirBytes);

    // Overwriting only when asked replaces the other writer's file; afterwards this document is in
    // step with the disk again.
    ASSERT_TRUE(mine->saveAs(db, {.overwrite = true}));
    EXPECT_NE(bytes(), theirBytes);
    EXPECT_EQ(mine->checkDisk(), DiskChange::Unchanged);
}

// Only the modification time moves, 100 s ahead; the bytes stay the same, so the document sees no
// change and saves normally.
TEST_F(SafeSaveTest, SameBytesUnderANewDateAreNoChange) {
    auto doc = savedDatabase({QStringLiteral("A")});
    const utimbuf later{std::time(nullptr) + 100, std::time(nullptr) + 100};
    ASSERT_EQ(::utime(QFile::encodeName(db).constData(), &later), 0);
    EXPECT_EQ(doc->checkDisk(), DiskChange::Unchanged);
    addLink(*doc, QStringLiteral("B"));
    EXPECT_TRUE(doc->save());
}

// The second of two items is focused before another document adds a third item and saves.
TEST_F(SafeSaveTest, ReloadKeepsTheFocusedItem) {
    auto mine = savedDatabase({QStringLiteral("A"), QStringLiteral("B")});
    BookmarkItem* focused = mine->tree().root()->child(1);
    mv::test::mutableTree(*mine).setCurrentItem(focused);
    auto theirs = document();
    ASSERT_TRUE(theirs->open(db, {}));
    addLink(*theirs, QStringLiteral("C"));
    ASSERT_TRUE(theirs->save());

    // After reload, the tree holds the other document's three items. The focused item is again the
    // one titled B, and the document counts as unmodified and in step with the disk.
    ASSERT_TRUE(mine->reload({}));
    EXPECT_EQ(mine->tree().itemCount(), 3);
    ASSERT_NE(mine->tree().currentItem(), nullptr);
    EXPECT_EQ(mine->tree().currentItem()->title(), QStringLiteral("B"));
    EXPECT_FALSE(mine->isModified());
    EXPECT_EQ(mine->checkDisk(), DiskChange::Unchanged);
}

// The payload is cut to two of its three records. The open still succeeds, but it is flagged
// partial and gives a reason with the counts.
TEST_F(SafeSaveTest, PartlyReadFileIsFlaggedAndNeverSavedOverUnasked) {
    savedDatabase({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ASSERT_TRUE(test::cutDatabasePayload(db, 2));
    const QByteArray damaged = bytes();

    auto doc = document();
    const FileResult opened = doc->open(db, {});
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened.partial);
    EXPECT_EQ(opened.reason, QStringLiteral("2 of 3 bookmarks could be read"));
    EXPECT_TRUE(doc->isPartial());
    EXPECT_EQ(doc->tree().itemCount(), 2);

    addLink(*doc, QStringLiteral("D"));
    // Saving over the damaged file is refused, so the unread record is not lost. Saving elsewhere
    // clears the partial flag and still leaves the damaged file as it was.
    EXPECT_EQ(doc->save().error, FileError::PartlyLoaded);
    EXPECT_EQ(bytes(), damaged);
    const QString other = home.path(QStringLiteral("rescued.mvd"));
    ASSERT_TRUE(doc->saveAs(other));
    EXPECT_FALSE(doc->isPartial());
    EXPECT_EQ(bytes(), damaged);
}

// Both documents live in this process, so the lock's holder is named with this process's own id.
TEST_F(SafeSaveTest, SecondWriterFailsNamingTheHolder) {
    auto first = savedDatabase({QStringLiteral("A")});
    ASSERT_TRUE(first->holdLock(db));
    auto second = document();
    ASSERT_TRUE(second->open(db, {}));
    addLink(*second, QStringLiteral("B"));
    const FileResult locked = second->save();
    EXPECT_EQ(locked.error, FileError::Locked);
    EXPECT_EQ(locked.reason, QStringLiteral("held by process %1").arg(::getpid()));
    EXPECT_TRUE(first->save()) << "the holder itself saves";

    // After the lock is released, the second writer still fails. The first writer saved after the
    // second one opened the file, so the save is refused as a change on disk.
    first->releaseLock();
    EXPECT_EQ(second->save().error, FileError::ChangedOnDisk) << "and the first save is not lost";
}

// `db` is a symbolic link to a file in a subfolder. The save writes through it, and the link
// itself stays a link.
TEST_F(SafeSaveTest, SymbolicLinkIsSavedThroughAndSharesTheBackups) {
    const QString real = home.path(QStringLiteral("synced/real.mvd"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(real).absolutePath()));
    ASSERT_TRUE(QFile::link(real, db));
    auto doc = savedDatabase({QStringLiteral("A")});
    addLink(*doc, QStringLiteral("B"));
    ASSERT_TRUE(doc->save());
    EXPECT_TRUE(QFileInfo(db).isSymLink());
    EXPECT_EQ(test::readFile(real), bytes());
    // Both names resolve to the same backup folder. The second save kept one backup, and it is
    // listed through the real path.
    EXPECT_EQ(DatabaseBackups(db, policy).folder(), DatabaseBackups(real, policy).folder());
    EXPECT_EQ(DatabaseBackups(real, policy).list().size(), 1u);
}

// A second hard link shares the file. A normal save refuses it, because replacing the file would
// part the two names.
TEST_F(SafeSaveTest, HardLinkedDatabaseIsWrittenInPlaceOnlyWhenAsked) {
    auto doc = savedDatabase({QStringLiteral("A")});
    const QString twin = home.path(QStringLiteral("twin.mvd"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(twin).constData()), 0);
    addLink(*doc, QStringLiteral("B"));
    EXPECT_EQ(doc->save().error, FileError::HardLinked);
    // Written in place, the shared file changes under both names, so a document opened through the
    // twin sees both items.
    ASSERT_TRUE(doc->save({.overwrite = false, .inPlaceWhenHardLinked = true}));
    EXPECT_EQ(test::readFile(twin), bytes());
    auto reader = document();
    ASSERT_TRUE(reader->open(twin, {}));
    EXPECT_EQ(reader->tree().itemCount(), 2);
}

// The fixture's backup policy is disabled here, yet an in-place write still keeps the old bytes
// until the write ends.
TEST_F(SafeSaveTest, InPlaceWriteCutShortIsRestoredThroughEveryName) {
    policy.enabled = false; // in place, the old bytes are kept all the same
    auto doc = savedDatabase({QStringLiteral("A")});
    const QString twin = home.path(QStringLiteral("twin.mvd"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(twin).constData()), 0);
    const QByteArray good = bytes();
    const SaveOptions inPlace{.overwrite = false, .inPlaceWhenHardLinked = true};

    addLink(*doc, QStringLiteral("B"));
    ASSERT_TRUE(doc->save(inPlace));
    EXPECT_TRUE(DatabaseBackups(db, policy).list().empty()) << "a write that ended leaves no copy behind";

    // The process dies half way through its write: here, the write stops after some bytes.
    const QByteArray beforeCut = bytes();
    addLink(*doc, QStringLiteral("C"));
    // Writes at most the first 100 bytes, ignores the count written, then reports failure with
    // EIO, as a write cut short would.
    doc->setWriteFunction([](int fd, const void* data, std::size_t size) {
        [[maybe_unused]] const ssize_t partial = ::write(fd, data, std::min<std::size_t>(size, 100));
        errno = EIO;
        return ssize_t{-1};
    });
    EXPECT_FALSE(doc->save(inPlace));
    ASSERT_NE(bytes(), beforeCut) << "the file is damaged, as after a crash";
    // The interrupted write leaves one copy behind, and it holds the bytes from before this save.
    const std::vector<BackupEntry> kept = DatabaseBackups(db, policy).list();
    ASSERT_EQ(kept.size(), 1u);

    // Restoring through the twin without the last argument refuses and returns a message. With it
    // set to true, the restore writes in place, so both names get the earlier bytes back.
    EXPECT_FALSE(DatabaseBackups(twin, policy).restore(kept.front(), twin, now).isEmpty())
        << "restoring would part the names unless asked";
    EXPECT_EQ(DatabaseBackups(twin, policy).restore(kept.front(), twin, now, true), QString());
    EXPECT_EQ(test::readFile(db), beforeCut);
    EXPECT_EQ(test::readFile(twin), beforeCut);
    EXPECT_NE(beforeCut, good);
}

// The process's dump setting is taken first, so the test can check that it is put back afterwards.
TEST_F(SafeSaveTest, ProtectedDatabaseKeepsTheProcessOutOfCoreDumps) {
    const bool before = platform::NoCoreDumps::processIsDumpable();
    auto doc = savedDatabase({QStringLiteral("A")});
    // Setting a password turns core dumps off straight away, before any save. Starting a new,
    // unprotected database puts back the earlier setting.
    ASSERT_EQ(doc->setPassword({}, QStringLiteral("pw")), PasswordChange::Changed);
    EXPECT_FALSE(platform::NoCoreDumps::processIsDumpable());
    ASSERT_TRUE(doc->save());
    doc->startNew();
    EXPECT_EQ(platform::NoCoreDumps::processIsDumpable(), before);

    auto reader = document();
    // Opening a protected database turns core dumps off as well.
    ASSERT_TRUE(reader->open(db, [] { return std::optional<QString>(QStringLiteral("pw")); }));
    EXPECT_FALSE(platform::NoCoreDumps::processIsDumpable());
    // A protected database's backup stays enciphered: the same bytes as the file it was.
    const QByteArray protectedBytes = bytes();
    addLink(*reader, QStringLiteral("B"));
    now = now.addSecs(60);
    ASSERT_TRUE(reader->save());
    EXPECT_EQ(test::readFile(DatabaseBackups(db, policy).list().back().path), protectedBytes);
}

// The loop makes a chain of kMaxNestingDepth folders. The first one, under the root, has depth 0,
// so the last one has depth kMaxNestingDepth - 1, and nothing more fits below it.
TEST_F(SafeSaveTest, OneNestingLimitForMakingAndMovingItems) {
    auto doc = document();
    BookmarkItem* parent = doc->tree().root();
    for (int depth = 0; depth < kMaxNestingDepth; ++depth) {
        parent = doc->createItem({QStringLiteral("f"), kNoFingerprint, {}, 0}, parent);
        ASSERT_NE(parent, nullptr) << depth;
    }
    EXPECT_EQ(parent->depth(), kMaxNestingDepth - 1);
    EXPECT_EQ(doc->createItem({QStringLiteral("too deep"), kNoFingerprint, {}, 0}, parent), nullptr);

    BookmarkItem* pair = doc->createItem({QStringLiteral("p"), kNoFingerprint, {}, 0}, doc->tree().root());
    ASSERT_NE(doc->createItem({QStringLiteral("c"), kNoFingerprint, {}, 0}, pair), nullptr);
    bool tooDeep = false;
    // A folder with one child, moved under the deepest folder's parent, would land at the deepest
    // depth with its child one below. The move fails and sets tooDeep.
    EXPECT_FALSE(mv::test::mutableTree(*doc).moveItem(pair, parent->parent(), -1, &tooDeep));
    EXPECT_TRUE(tooDeep);
    // One level higher, the child lands exactly at the deepest allowed depth, so the move succeeds
    // and clears tooDeep.
    EXPECT_TRUE(mv::test::mutableTree(*doc).moveItem(pair, parent->parent()->parent(), -1, &tooDeep));
    EXPECT_FALSE(tooDeep);
    // moveItems into the deepest folder is refused by the same limit.
    EXPECT_FALSE(doc->moveItems({pair}, parent));
}

} // namespace
} // namespace mv::store
