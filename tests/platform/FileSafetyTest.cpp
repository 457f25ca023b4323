#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/SafeRead.h"
#include "platform/Secrets.h"
#include "platform/WriteLock.h"
#include "support/OddFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace mv::platform {
namespace {

using namespace std::chrono_literals;

std::span<const std::uint8_t> bytes(const QByteArray& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size())};
}

class FileSafetyTest : public testing::Test {
protected:
    test::TestHome home;
};

TEST_F(FileSafetyTest, OnlyRegularFilesAreReadAndNeverPastTheLimit) {
    test::OddFiles odd(home);
    for (const test::Oddity oddity : test::kEveryOddity) {
        const char* kind = test::oddityName(oddity);
        const QString path = odd.make(oddity, QStringLiteral("odd-%1").arg(static_cast<int>(oddity)));
        ASSERT_FALSE(path.isEmpty()) << kind;
        QByteArray content;
        const ReadOutcome read = readRegularFile(path, 1024, content);
        EXPECT_EQ(read.error, oddity == test::Oddity::DanglingLink ? ReadError::NotFound : ReadError::NotRegularFile)
            << kind;
        EXPECT_EQ(read.kind, QString::fromLatin1(kind));
        EXPECT_TRUE(content.isEmpty());
        EXPECT_TRUE(read.reason().contains(QString::fromLatin1(kind))) << read.reason().toStdString();
    }

    const QString big = home.writeFile(QStringLiteral("big"), QByteArray(1025, 'x'));
    QByteArray content;
    EXPECT_EQ(readRegularFile(big, 1024, content).error, ReadError::TooLarge);
    EXPECT_TRUE(content.isEmpty());
    const ReadOutcome exact = readRegularFile(big, 1025, content, true);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(content.size(), 1025);
    EXPECT_EQ(exact.facts.digest, contentDigest(content));
}

long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 3 GB file named as a database is refused at once: nothing of it is read into memory (a sparse
// file costs no disk; reading even the first gigabyte would raise the peak by as much).
TEST_F(FileSafetyTest, FileLargerThanTheLimitIsRefusedBeforeReading) {
    const QString huge = home.path(QStringLiteral("huge.mvd"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64{3} * 1024 * 1024 * 1024));
    }
    const long peakBefore = peakResidentKilobytes();
    QByteArray content;
    EXPECT_EQ(readRegularFile(huge, qint64{1} << 30, content).error, ReadError::TooLarge);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 64 * 1024);
}

TEST_F(FileSafetyTest, SecondWriterWaitsThenLearnsTheHolder) {
    const QString folder = home.path(QStringLiteral("locks"));
    FileLock first = FileLock::acquire(folder, QStringLiteral("/data/a.mvd"), 0ms);
    ASSERT_TRUE(first.isHeld());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    LockFailure why;
    EXPECT_FALSE(FileLock::acquire(folder, QStringLiteral("/data/a.mvd"), 50ms, &why).isHeld());
    EXPECT_EQ(why.holderPid, ::getpid());
    EXPECT_EQ(why.reason(), QStringLiteral("held by process %1").arg(::getpid()));
    EXPECT_TRUE(FileLock::acquire(folder, QStringLiteral("/data/b.mvd"), 0ms).isHeld()) << "other keys are free";

    first.release();
    EXPECT_TRUE(FileLock::acquire(folder, QStringLiteral("/data/a.mvd"), 0ms).isHeld());
}

TEST_F(FileSafetyTest, LockOfAKilledHolderIsReclaimed) {
    const QString folder = home.path(QStringLiteral("locks"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FileLock held = FileLock::acquire(folder, QStringLiteral("k"), 0ms);
        const char ok = held.isHeld() ? '1' : '0';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    LockFailure why;
    EXPECT_FALSE(FileLock::acquire(folder, QStringLiteral("k"), 0ms, &why).isHeld());
    EXPECT_EQ(why.holderPid, child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(FileLock::acquire(folder, QStringLiteral("k"), 0ms).isHeld());
}

TEST_F(FileSafetyTest, WriteLockFollowsTheFileNotItsName) {
    const QString fallback = home.path(QStringLiteral("locks"));
    const QString db = home.writeFile(QStringLiteral("a/links.mvd"), "one");
    const QString otherName = home.path(QStringLiteral("b/same.mvd"));
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("b"))));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(otherName).constData()), 0);
    const QString elsewhere = home.path(QStringLiteral("elsewhere-locks"));

    WriteLock held = WriteLock::acquire(db, 0ms, fallback);
    ASSERT_TRUE(held.isHeld());
    EXPECT_FALSE(held.isFallback());
    LockFailure why;
    // Another name of the file and another fallback folder (another runtime folder) meet the lock.
    EXPECT_FALSE(WriteLock::acquire(otherName, 50ms, elsewhere, &why).isHeld());
    EXPECT_EQ(why.holderPid, ::getpid());
    EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "nothing written for a lock the file itself carries";

    // A save renames a new file over the name: the next writer locks that one, while the old inode,
    // still held, keeps out those that reach it through its other name.
    const QString replacement = home.writeFile(QStringLiteral("a/new"), "two");
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(db).constData()), 0);
    WriteLock afterRename = WriteLock::acquire(db, 0ms, fallback);
    EXPECT_TRUE(afterRename.isHeld());
    EXPECT_FALSE(WriteLock::acquire(otherName, 0ms, fallback).isHeld());
    afterRename.release();
    held.release();

    // A file not made yet is stood for by its folder, so two creators exclude each other.
    const QString fresh = home.path(QStringLiteral("a/fresh.mvd"));
    const WriteLock creating = WriteLock::acquire(fresh, 0ms, fallback);
    ASSERT_TRUE(creating.isHeld());
    EXPECT_FALSE(WriteLock::acquire(fresh, 20ms, fallback).isHeld());
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(FileSafetyTest, WriteLockOfACreatorMovesToTheFileItMade) {
    const QString fallback = home.path(QStringLiteral("locks"));
    const QString fresh = home.path(QStringLiteral("made.mvd"));
    WriteLock creating = WriteLock::acquire(fresh, 0ms, fallback);
    ASSERT_TRUE(creating.isHeld());
    home.writeFile(QStringLiteral("made.mvd"), "made");
    // A waiter that locked the folder finds the file made meanwhile and locks the file instead.
    const WriteLock onFile = WriteLock::acquire(fresh, 0ms, fallback);
    EXPECT_TRUE(onFile.isHeld());
    EXPECT_FALSE(onFile.isFallback());
    creating.release();
    EXPECT_FALSE(WriteLock::acquire(fresh, 0ms, fallback).isHeld()) << "the file's lock is what counts now";
}

TEST_F(FileSafetyTest, WriteLockOnAnOddFileFallsBackToThePerUserLock) {
    const QString fallback = home.path(QStringLiteral("locks"));
    const QString fifo = home.path(QStringLiteral("pipe.mvd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const WriteLock held = WriteLock::acquire(fifo, 0ms, fallback);
    ASSERT_TRUE(held.isHeld());
    EXPECT_TRUE(held.isFallback());
    EXPECT_FALSE(WriteLock::acquire(fifo, 0ms, fallback).isHeld());
}

TEST_F(FileSafetyTest, SaveThroughSymbolicLinkKeepsTheLink) {
    const QString real = home.writeFile(QStringLiteral("synced/real.mvd"), "old");
    const QString link = home.path(QStringLiteral("link.mvd"));
    ASSERT_TRUE(QFile::link(QStringLiteral("synced/real.mvd"), link));

    ASSERT_TRUE(writeFileAtomically(link, bytes("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readFile(real), "new");
    EXPECT_EQ(resolveSaveTarget(link), QFileInfo(real).canonicalFilePath());
}

TEST_F(FileSafetyTest, HardLinkedFileIsWrittenInPlaceOnlyWhenAsked) {
    const QString first = home.writeFile(QStringLiteral("a.mvd"), "old");
    const QString second = home.path(QStringLiteral("b.mvd"));
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);

    const WriteOutcome refused = writeFileAtomically(first, bytes("new"));
    EXPECT_TRUE(refused.hardLinked);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(test::readFile(first), "old");

    WriteOptions inPlace;
    inPlace.inPlaceWhenHardLinked = true;
    ASSERT_TRUE(writeFileAtomically(first, bytes("newer"), inPlace));
    EXPECT_EQ(test::readFile(second), "newer") << "every name sees the change";
}

TEST_F(FileSafetyTest, StaleTemporariesOfOurNamingGo) {
    const QString stale = home.writeFile(QStringLiteral(".a.mvd.mvtmp-Ab12Cd"), "left by a killed save");
    const QString fresh = home.writeFile(QStringLiteral(".b.mvd.mvtmp-Xy34Zw"), "a save running now");
    const QString foreign = home.writeFile(QStringLiteral(".a.mvd.tmp-Ab12Cd"), "somebody else's");
    const QString foreignOld = home.writeFile(QStringLiteral("notes.txt"), "old");
    const utimbuf twoHoursAgo{std::time(nullptr) - 7200, std::time(nullptr) - 7200};
    for (const QString& path : {stale, foreign, foreignOld}) {
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &twoHoursAgo), 0);
    }
    // Named after their process: a save that ended leaves its file to go at once, however new.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const QString killed = home.writeFile(QStringLiteral(".d.mvd.mvtmp-%1-Qw12Er").arg(ended), "killed a moment ago");
    const QString running =
        home.writeFile(QStringLiteral(".e.mvd.mvtmp-%1-Rt34Yu").arg(::getpid()), "this process's own save");

    ASSERT_TRUE(writeFileAtomically(home.path(QStringLiteral("c.mvd")), bytes("saved")));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_TRUE(QFileInfo::exists(foreignOld));
}

TEST_F(FileSafetyTest, NewFilesAreOwnerOnlyOrFollowTheUmask) {
    const mode_t previous = ::umask(022);
    WriteOptions shared;
    shared.permissions = NewFilePermissions::FollowUmask;
    ASSERT_TRUE(writeFileAtomically(home.path(QStringLiteral("export.html")), bytes("x"), shared));
    ASSERT_TRUE(writeFileAtomically(home.path(QStringLiteral("db.mvd")), bytes("x")));
    ::umask(previous);

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(home.path(QStringLiteral("export.html"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(QFile::encodeName(home.path(QStringLiteral("db.mvd"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileSafetyTest, NoCoreDumpsWhileHeldAndAsBeforeAfterwards) {
    const bool before = NoCoreDumps::processIsDumpable();
    {
        const NoCoreDumps guard;
        EXPECT_FALSE(NoCoreDumps::processIsDumpable());
    }
    EXPECT_EQ(NoCoreDumps::processIsDumpable(), before);
}

} // namespace
} // namespace mv::platform
