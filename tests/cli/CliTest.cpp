/*
 * Runs the command-line tool as a child process and checks its exit codes, its standard output and
 * error, and the files it leaves behind. Each test gets a fresh TestHome, whose profile the tool
 * reads, and a database path inside it that exists only once a command creates it. The cli helper
 * runs one command to the end. Settings are written through AppSettings and synced inside a closed
 * block before the tool runs, so the next process reads them. CliCheckTest adds a loopback HTTP
 * server, so link checks never leave the machine.
 */
#include "foundation/AppSettings.h"
#include "platform/SafeRead.h"
#include "platform/WriteLock.h"
#include "store/BookmarkDocument.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The outcome of one run. Both streams are read whole after the process ends and are decoded as
// UTF-8.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliTest : public testing::Test {
protected:
    // Input is written and the write channel closed before waiting, so a tool that reads standard
    // input to its end gets end of file instead of blocking. The wait is bounded at 60 seconds.
    Result cli(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        process.start(QStringLiteral(MARKVAULT_CLI), arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QByteArray read(const QString& path) { return mv::test::readFile(path); }

    // Tests that change settings write into the profile this home holds, and only through
    // AppSettings.
    mv::test::TestHome home; // the profile the tool reads lives here
    // Not created here. FailuresSaySoPlainly relies on the file still being absent after its
    // commands fail.
    QString db = home.path(QStringLiteral("links.mvd"));
};

// The source holds a Work folder with one link, and a second link to the same URL outside that
// folder. Its entities must be decoded on import and encoded again on export.
TEST_F(CliTest, ImportListExportRoundTrip) {
    const QString source =
        home.writeFile(QStringLiteral("in.html"), "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                                  "<DT><H3 ADD_DATE=\"1\">Work</H3>\n<DL><p>\n"
                                                  "<DT><A HREF=\"https://w.test/?a=1&amp;b=2\">Wiki &amp; docs</A>\n"
                                                  "</DL><p>\n"
                                                  "<DT><A HREF=\"https://w.test/?a=1&amp;b=2\">Again</A>\n");
    // This entry exists before the import, so the listing below shows that the import adds a
    // folder after the existing entries instead of replacing them.
    ASSERT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title"), QStringLiteral("First"),
                   QStringLiteral("--url"), QStringLiteral("https://first.test/")})
                  .exitCode,
              0);
    const Result imported = cli({QStringLiteral("import"), db, source});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // The listing below has five lines. The first comes from add, so the other four come from this
    // import, matching the count it prints.
    EXPECT_TRUE(imported.out.contains(QStringLiteral("   4\n"))) << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("in.html")));

    const Result listed = cli({QStringLiteral("ls"), db});
    EXPECT_EQ(listed.out, QStringLiteral("First  <https://first.test/>\n"
                                         "Imported bookmarks\n"
                                         "  Work\n"
                                         "    Wiki & docs  <https://w.test/?a=1&b=2>\n"
                                         "  Again  <https://w.test/?a=1&b=2>\n"));
    const Result json = cli({QStringLiteral("ls"), db, QStringLiteral("--json")});
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"children\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"visitCount\": 1")));

    // Of the two entries with the same URL, only the later one, Again, is reported as a duplicate.
    // The first, Wiki & docs, is not.
    const Result dupes = cli({QStringLiteral("dupes"), db, QStringLiteral("--json")});
    EXPECT_TRUE(dupes.out.contains(QStringLiteral("\"title\": \"Again\"")));
    EXPECT_FALSE(dupes.out.contains(QStringLiteral("Wiki")));

    const QString out = home.path(QStringLiteral("out.html"));
    ASSERT_EQ(cli({QStringLiteral("export"), db, out}).exitCode, 0);
    EXPECT_TRUE(
        read(out).contains("<DT><A HREF=\"https://w.test/?a=1&amp;b=2\" ADD_DATE=\"1239429883\">Wiki &amp; docs</A>"));

    // Both links hold w.test in their URL, so find prints two lines. The First entry does not
    // match.
    const Result found = cli({QStringLiteral("find"), db, QStringLiteral("w.test")});
    EXPECT_EQ(found.out.count(QLatin1Char('\n')), 2);
}

TEST_F(CliTest, ProtectedDatabaseThroughStandardInput) {
    ASSERT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title"), QStringLiteral("T"), QStringLiteral("--url"),
                   QStringLiteral("u.test")})
                  .exitCode,
              0);
    // One line on standard input sets a password on a database that had none.
    ASSERT_EQ(cli({QStringLiteral("passwd"), db, QStringLiteral("--password-stdin")}, "s3cret\n").exitCode, 0);
    const QByteArray protectedBytes = read(db);

    // A wrong password gives a nonzero exit with a message naming the cause. The file's bytes must
    // match those saved right after passwd.
    const Result wrong = cli({QStringLiteral("clear-empty"), db, QStringLiteral("--password-stdin")}, "nope\n");
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral(": wrong password"))) << wrong.err.toStdString();
    EXPECT_EQ(read(db), protectedBytes) << "a failed command never rewrites the database";
    // A path that does not exist exits with 1, the code for failures, not the usage-error code 2
    // checked in UsageErrors.
    const Result missing = cli({QStringLiteral("info"), home.path(QStringLiteral("absent.mvd"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("absent.mvd: no such file"))) << missing.err.toStdString();

    // The right password, given the same way, opens the file for info.
    const Result info = cli({QStringLiteral("info"), db, QStringLiteral("--password-stdin")}, "s3cret\n");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QStringLiteral("Password: yes")));

    // Current password, then an empty new one: protection removed.
    ASSERT_EQ(cli({QStringLiteral("passwd"), db, QStringLiteral("--password-stdin")}, "s3cret\n\n").exitCode, 0);
    // With no password given at all, info still opens the file. This shows the protection is gone.
    EXPECT_TRUE(cli({QStringLiteral("info"), db}).out.contains(QStringLiteral("Password: no")));
}

// Builds a nested tree: Work holds Deep and a link whose title differs only in case, and Deep
// holds a Wiki link. The database is then protected with a password.
TEST_F(CliTest, FindShowsTheListedLinesAndNothingOfADamagedFile) {
    const QString source =
        home.writeFile(QStringLiteral("in.html"), "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                                  "<DT><H3>Work</H3>\n<DL><p>\n"
                                                  "<DT><H3>Deep</H3>\n<DL><p>\n"
                                                  "<DT><A HREF=\"https://wiki.test/\">Wiki</A>\n"
                                                  "</DL><p>\n"
                                                  "<DT><A HREF=\"https://docs.test/\">WIKI docs</A>\n"
                                                  "</DL><p>\n"
                                                  "<DT><A HREF=\"https://other.test/\">Other</A>\n");
    ASSERT_EQ(cli({QStringLiteral("import"), db, source}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("passwd"), db, QStringLiteral("--password-stdin")}, "pw\n").exitCode, 0);
    const QStringList password{QStringLiteral("--password-stdin")};

    // The lines of `ls` that hold the text, any case, without their indentation.
    const Result listed = cli(QStringList{QStringLiteral("ls"), db} + password, "pw\n");
    // The expected output for find is built from the ls output, so indentation is the only
    // difference allowed. wiki matches two titles in different case, DEEP matches the folder, and
    // absent matches nothing.
    for (const QString& text : {QStringLiteral("wiki"), QStringLiteral("DEEP"), QStringLiteral("absent")}) {
        QString expected;
        for (const QString& line : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(text, Qt::CaseInsensitive)) {
                expected += line.trimmed() + QLatin1Char('\n');
            }
        }
        // For absent, expected stays empty: a search with no match still exits with 0 and prints
        // nothing.
        const Result found = cli(QStringList{QStringLiteral("find"), db, text} + password, "pw\n");
        EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
        EXPECT_EQ(found.out, expected) << text.toStdString();
    }

    // The payload's CRC changed where the archive keeps it (local header and directory): every
    // record inflates and matches, and only the final check finds the damage. The file fails
    // whole, as it does for the commands that load it.
    QByteArray damaged = read(db);
    // The header search starts at offset 4, so a match at the very start of the file is passed
    // over. The directory entry taken is the last one in the file.
    const qsizetype payloadHeader = damaged.indexOf(QByteArray("PK\x03\x04", 4), 4);
    const qsizetype payloadEntry = damaged.lastIndexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(payloadHeader, 0);
    // The low bit of one byte is flipped in each of the two places. The rest of the archive is
    // left as it was.
    damaged[payloadHeader + 14] = static_cast<char>(damaged[payloadHeader + 14] ^ 0x01);
    damaged[payloadEntry + 16] = static_cast<char>(damaged[payloadEntry + 16] ^ 0x01);
    const QString broken = home.writeFile(QStringLiteral("broken.mvd"), damaged);
    // Both commands get the same password as the intact file.
    const Result loaded = cli(QStringList{QStringLiteral("info"), broken} + password, "pw\n");
    const Result found = cli(QStringList{QStringLiteral("find"), broken, QStringLiteral("wiki")} + password, "pw\n");
    EXPECT_EQ(loaded.exitCode, 1);
    EXPECT_TRUE(loaded.err.contains(QStringLiteral("damaged"))) << loaded.err.toStdString();
    // find must fail exactly as info does: same exit code, same error text, and no lines printed
    // before the damage is found.
    EXPECT_EQ(found.exitCode, loaded.exitCode);
    EXPECT_EQ(found.err, loaded.err);
    EXPECT_TRUE(found.out.isEmpty()) << found.out.toStdString();
}

// The language file replaces message 10 with a German text. The test checks that the tool reads
// ini_path from the profile and uses that text in its import summary.
TEST_F(CliTest, TextsFollowTheProfilesLanguageFile) {
    const QString language = home.writeFile(QStringLiteral("de.ini"), "[MESSAGE]\n10=Importierte Lesezeichen :\n");
    {
        mv::foundation::AppSettings profile;
        profile.writeString(QStringLiteral("Settings"), QStringLiteral("ini_path"), language);
        ASSERT_TRUE(profile.sync());
    }
    const QString folder = home.path(QStringLiteral("Favorites"));
    // One .url shortcut in a Favorites folder is the whole source. The database does not exist
    // yet, so the import must create it.
    home.writeFile(QStringLiteral("Favorites/a.url"), "[InternetShortcut]\nURL=https://a.test/\n");
    // The profile's bytes are taken before the run, to show afterwards that the tool only read it.
    const QByteArray profileBefore = read(mv::foundation::AppSettings::defaultProfilePath());
    const Result imported = cli({QStringLiteral("import-favorites"), db, folder});
    ASSERT_EQ(imported.exitCode, 0) << "the missing database is made: " << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith(QStringLiteral("  Importierte Lesezeichen :   2\n")))
        << imported.out.toStdString();
    EXPECT_EQ(read(mv::foundation::AppSettings::defaultProfilePath()), profileBefore) << "the profile is only read";
}

// Usage errors exit with 2: no command, a command without a database, an unknown command, and an
// option missing its value. Help exits with 0, and a missing file exits with 1.
TEST_F(CliTest, UsageErrors) {
    EXPECT_EQ(cli({}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("ls")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("frobnicate"), db}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title")}).exitCode, 2);
    const Result help = cli({QStringLiteral("ls"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Help for ls must name the option that reads the password from standard input.
    EXPECT_TRUE(help.out.contains(QStringLiteral("--password-stdin")));
    EXPECT_EQ(cli({QStringLiteral("info"), home.path(QStringLiteral("absent.mvd"))}).exitCode, 1);
    const Result version = cli({QStringLiteral("--version")});
    // The version line is the program name, a space, the build's version and a newline, with
    // nothing more.
    EXPECT_EQ(version.out, QStringLiteral("markvault-cli %1\n").arg(QStringLiteral(MARKVAULT_VERSION)));
    EXPECT_TRUE(help.out.endsWith(QLatin1Char('\n')));
}

// Whether `needle` stands anywhere in the readable and writable memory of process `pid`; false
// when that may not be read. Regions are read a piece at a time; mappings larger than the
// sanitizers' bookkeeping could fill (reserved shadow memory) are passed over.
bool memoryHolds(qint64 pid, const QByteArray& needle, int* regionsRead) {
    // Linux only. maps lists each mapping with its permissions, and mem gives the process's bytes
    // at those addresses. Opening fails without permission to trace the process, and the function
    // then returns false.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QFile memory(QStringLiteral("/proc/%1/mem").arg(pid));
    if (!maps.open(QIODevice::ReadOnly) || !memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    // Pieces of 1 MiB bound the memory used per read. Regions larger than 256 MiB are skipped.
    constexpr qint64 kPiece = qint64{1} << 20;
    constexpr qint64 kLargestRegion = qint64{256} << 20;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // simplified collapses the padding between fields. The first field is start-end in hex,
        // and the second is the permission string, which must begin with rw.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields.at(1).startsWith("rw")) {
            continue;
        }
        const QList<QByteArray> range = fields.at(0).split('-');
        const qint64 begin = range.value(0).toLongLong(nullptr, 16);
        const qint64 end = range.value(1).toLongLong(nullptr, 16);
        if (end - begin > kLargestRegion) {
            continue;
        }
        QByteArray carried; // the end of the piece before, so that a copy across two pieces is found
        for (qint64 at = begin; at < end; at += kPiece) {
            // A region whose start cannot be reached is left at once but still counted.
            if (!memory.seek(at)) {
                break;
            }
            // For example, with a 21-byte needle, the last 21 bytes of the previous piece go
            // before the next one. A copy split across the 1 MiB boundary is then whole in one
            // string.
            const QByteArray piece = carried + memory.read(std::min(kPiece, end - at));
            if (piece.contains(needle)) {
                return true;
            }
            carried = piece.right(needle.size());
        }
        // Counts regions that were scanned, so the caller can tell an empty result from one where
        // nothing could be read.
        ++*regionsRead;
    }
    return false;
}

// A protected database's password, given on standard input to `find`, is gone from the tool's
// memory once it was checked, while the tool still runs (its reader is slow); and the tool is closed
// to core dumps and to the user's other processes. As root the tool runs as `nobody`, whose
// non-dumpable process the kernel shows as root's.
TEST_F(CliTest, NoCopyOfThePasswordStaysInTheToolsMemory) {
    // The needle must be distinctive enough that it shows up in memory only as a copy of what was
    // sent.
    const QByteArray password = "Pw-4f1d9c-secret-line";
    QTemporaryDir shared;
    // The folder is opened to all users so that nobody, when the test runs as root, can reach the
    // database and the FIFO.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString html = shared.filePath(QStringLiteral("many.html"));
    QByteArray page = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    // 3000 matching links give find far more output than a pipe holds, so the tool blocks while
    // writing.
    for (int n = 0; n < 3000; ++n) {
        page += "<DT><A HREF=\"https://site" + QByteArray::number(n) + ".test/a/rather/long/path\">Site number " +
                QByteArray::number(n) + "</A>\n";
    }
    page += "</DL><p>\n";
    QFile out(html);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(page);
    out.close();
    const QString protectedDb = shared.filePath(QStringLiteral("locked.mvd"));
    ASSERT_EQ(cli({QStringLiteral("import"), protectedDb, html}).exitCode, 0);
    ASSERT_EQ(
        cli({QStringLiteral("passwd"), protectedDb, QStringLiteral("--password-stdin")}, password + "\n").exitCode, 0);
    // The database is made readable to all, so a tool running as nobody can open it.
    ASSERT_EQ(::chmod(QFile::encodeName(protectedDb).constData(), 0644), 0);

    // Its output goes into a pipe nobody reads: once the pipe is full, the tool waits.
    const QString fifo = shared.filePath(QStringLiteral("out"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    // A non-blocking read-only open returns at once. With a reader present, the tool's open for
    // writing succeeds. Because this end is never read, the pipe fills and the tool stops inside
    // write.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    QProcess tool;
    tool.setStandardOutputFile(fifo);
    const QStringList find{QStringLiteral("find"), protectedDb, QStringLiteral("Site"),
                           QStringLiteral("--password-stdin")};
    const bool asRoot = ::geteuid() == 0;
    // As root, the tool runs as uid and gid 65534 with no extra groups. It gets an environment
    // holding only HOME, which points at the shared folder.
    if (asRoot) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), shared.path());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral(MARKVAULT_CLI)} +
                       find);
    } else {
        tool.start(QStringLiteral(MARKVAULT_CLI), find);
    }
    ASSERT_TRUE(tool.waitForStarted());
    // The password and its newline are the only input. Closing the channel gives the tool end of
    // file after it.
    tool.write(password + "\n");
    tool.closeWriteChannel();
    const qint64 pid = tool.processId();
    // wchan names the kernel function the process sleeps in. pipe_write means it is blocked on the
    // full pipe, which happens after the password was checked and matches were being printed.
    const auto waitingOnItsReader = [pid] {
        QFile channel(QStringLiteral("/proc/%1/wchan").arg(pid));
        return channel.open(QIODevice::ReadOnly) && channel.readAll().contains("pipe_write");
    };
    ASSERT_TRUE(mv::test::waitUntil(waitingOnItsReader, std::chrono::seconds(30))) << "the tool fills the pipe";

    struct stat owner {};
    ASSERT_EQ(::stat(QFile::encodeName(QStringLiteral("/proc/%1/status").arg(pid)).constData(), &owner), 0);
    // This holds whether or not the test runs as root. It shows the tool has marked itself not
    // dumpable.
    EXPECT_EQ(owner.st_uid, 0u) << "the kernel hands a process that may not be dumped to root";
    if (asRoot) {
        // The same ASCII text as UTF-16 in native byte order, two bytes per character. This
        // catches a copy kept in a QString.
        const QByteArray utf16(reinterpret_cast<const char*>(QString::fromLatin1(password).utf16()),
                               password.size() * 2);
        int regionsRead = 0;
        // Scanning happens only as root. Otherwise the kernel refuses to read another user's
        // non-dumpable process, and memoryHolds would return false without proving anything.
        EXPECT_FALSE(memoryHolds(pid, password, &regionsRead)) << "a UTF-8 copy of the password";
        EXPECT_FALSE(memoryHolds(pid, utf16, &regionsRead)) << "a UTF-16 copy of the password";
        // The count is shared by both scans. A value above zero shows that real memory was
        // searched, not an unreadable process.
        EXPECT_GT(regionsRead, 0);
    }
    // The tool is still blocked on the pipe and would never finish by itself.
    tool.kill();
    tool.waitForFinished();
    ::close(reader);
}

QStringList addArguments(const QString& db, const QString& title) {
    return {QStringLiteral("add"),     db,
            QStringLiteral("--title"), title,
            QStringLiteral("--url"),   QStringLiteral("https://%1.test/").arg(title)};
}

// Twenty processes add to one database at the same time. Each must succeed, and each entry must
// survive the others' saves.
TEST_F(CliTest, ParallelAddsAreAllKept) {
    constexpr int kWriters = 20;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int n = 0; n < kWriters; ++n) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QStringLiteral(MARKVAULT_CLI), addArguments(db, QStringLiteral("w%1").arg(n)));
    }
    int succeeded = 0;
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        succeeded += writer->exitCode() == 0 ? 1 : 0;
        // A failing writer must fail with the lock message and not some other error. Even so,
        // succeeded must still reach kWriters.
        if (writer->exitCode() != 0) {
            EXPECT_TRUE(writer->readAllStandardError().contains("another program is changing it"));
        }
    }
    EXPECT_EQ(succeeded, kWriters);
    // Each add creates one top-level entry, and ls prints one line per entry. The line count
    // therefore equals the number of adds that were kept.
    EXPECT_EQ(cli({QStringLiteral("ls"), db}).out.count(QLatin1Char('\n')), succeeded) << "no change is lost";
}

TEST_F(CliTest, ChangeWaitsForTheLockAndNamesItsHolder) {
    {
        mv::foundation::AppSettings profile;
        // With a lock wait of 0, a writer that finds the lock taken gives up at once instead of
        // waiting.
        profile.writeInt(QStringLiteral("Settings"), QStringLiteral("lock_wait"), 0);
        ASSERT_TRUE(profile.sync());
    }
    ASSERT_EQ(cli(addArguments(db, QStringLiteral("first"))).exitCode, 0);
    const QByteArray before = read(db);
    const QString fallback = home.path(QStringLiteral("fallback-locks"));
    {
        // This test process holds the lock on the database itself. The refusal message must
        // therefore name this process's pid.
        const mv::platform::WriteLock held =
            mv::platform::WriteLock::acquire(db, std::chrono::milliseconds(0), fallback);
        ASSERT_TRUE(held.isHeld());
        const Result refused = cli(addArguments(db, QStringLiteral("second")));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("held by process %1").arg(QCoreApplication::applicationPid())))
            << refused.err.toStdString();
        EXPECT_EQ(read(db), before);
        // ls succeeds even while the lock is held.
        EXPECT_EQ(cli({QStringLiteral("ls"), db}).exitCode, 0) << "readers never wait";
    }

    // A holder that is killed leaves nothing behind that keeps the next writer out; the lock is the
    // file's own, so flock(1) on the database takes part.
    QProcess holder;
    // -o: the lock stays with flock itself, not with the command it runs.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), db, QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    // The add is started only once the external flock actually holds the lock. Otherwise it could
    // run before flock and succeed.
    ASSERT_TRUE(mv::test::pollUntil(
        [&] { return !mv::platform::WriteLock::acquire(db, std::chrono::milliseconds(0), fallback).isHeld(); },
        std::chrono::seconds(10)));
    EXPECT_EQ(cli(addArguments(db, QStringLiteral("blocked"))).exitCode, 1);
    holder.kill();
    holder.waitForFinished();
    // After flock is killed, its lock goes with it. The file then holds first and after, two
    // lines. The refused second and blocked were never added.
    EXPECT_EQ(cli(addArguments(db, QStringLiteral("after"))).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("ls"), db}).out.count(QLatin1Char('\n')), 2);
}

// Starts `writers` at once and waits for them; returns how many reported success.
int runTogether(std::vector<std::unique_ptr<QProcess>>& writers) {
    int succeeded = 0;
    for (const auto& writer : writers) {
        // Waiting for every start first keeps the writers overlapping before any of them is waited
        // on to finish.
        EXPECT_TRUE(writer->waitForStarted(10000));
    }
    for (const auto& writer : writers) {
        EXPECT_TRUE(writer->waitForFinished(120000));
        // A crash or kill counts as failure, even if the exit code reads 0.
        const bool ok = writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0;
        succeeded += ok ? 1 : 0;
        EXPECT_TRUE(ok) << writer->readAllStandardError().toStdString();
    }
    return succeeded;
}

// Two names for one file, and writers that lack XDG_RUNTIME_DIR, must still share one lock.
// Otherwise concurrent saves would lose entries.
TEST_F(CliTest, WritersThroughHardLinksAndWithoutRuntimeFolderAreAllKept) {
    ASSERT_EQ(cli(addArguments(db, QStringLiteral("seed"))).exitCode, 0);
    const QString otherName = home.path(QStringLiteral("other/same.mvd"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(otherName).absolutePath()));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(otherName).constData()), 0);

    // Half through each name; every other writer without a runtime folder, as a cron job runs.
    constexpr int kWriters = 24;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int n = 0; n < kWriters; ++n) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // n%2 picks the name and n%4 picks the environment. n=0 uses db with the folder, 1 other
        // with it, 2 db without it, 3 other without it, so each of the four combinations gets 6 of
        // the 24 writers.
        if (n % 4 >= 2) {
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        QStringList arguments = addArguments(n % 2 == 0 ? db : otherName, QStringLiteral("w%1").arg(n));
        // Needed because the file has two links. Without it a save is refused, as
        // HardLinkedDatabaseIsWrittenInPlaceOnlyWhenAsked checks.
        arguments << QStringLiteral("--in-place");
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->setProcessEnvironment(environment);
        writers.back()->start(QStringLiteral(MARKVAULT_CLI), arguments);
    }
    EXPECT_EQ(runTogether(writers), kWriters);
    const Result listed = cli({QStringLiteral("ls"), otherName});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // 24 added entries plus seed give 25 lines.
    EXPECT_EQ(listed.out.count(QLatin1Char('\n')), kWriters + 1) << "no change is lost";
    // Writing in place keeps both names on the same inode. A save that replaced the file would
    // split them.
    EXPECT_EQ(mv::platform::fileFactsOf(db).inode, mv::platform::fileFactsOf(otherName).inode)
        << "the names still share the file";
}

// A database in a folder two users share: the second user is `nobody`, so only root can run it.
TEST_F(CliTest, TwoUsersSharingADatabaseKeepEveryChange) {
    // setpriv can only switch to another user when run by root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user's writer needs root to start it";
    }
    constexpr uid_t kNobody = 65534;
    QTemporaryDir shared;
    QTemporaryDir nobodyHome;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    // nobody's home must belong to nobody, so its own settings and runtime files can be written
    // there.
    ASSERT_EQ(::chown(QFile::encodeName(nobodyHome.path()).constData(), kNobody, kNobody), 0);
    const QString sharedDb = shared.filePath(QStringLiteral("team.mvd"));
    ASSERT_EQ(cli(addArguments(sharedDb, QStringLiteral("seed"))).exitCode, 0);
    // The database must stay writable for both users. The mode check at the end shows that saves
    // keep it that way.
    ASSERT_EQ(::chmod(QFile::encodeName(sharedDb).constData(), 0666), 0);

    // The nobody writers get only PATH, so setpriv can be found, and their own HOME and runtime
    // folder. Nothing from root's environment leaks into them.
    QProcessEnvironment asNobody;
    asNobody.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    asNobody.insert(QStringLiteral("HOME"), nobodyHome.path());
    asNobody.insert(QStringLiteral("XDG_RUNTIME_DIR"), nobodyHome.path());
    constexpr int kWriters = 16;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int n = 0; n < kWriters; ++n) {
        writers.push_back(std::make_unique<QProcess>());
        const QStringList add = addArguments(sharedDb, QStringLiteral("u%1").arg(n));
        // Even writers run as the test's own user, root, and odd writers run as nobody: 8 of each.
        if (n % 2 == 0) {
            writers.back()->start(QStringLiteral(MARKVAULT_CLI), add);
        } else {
            writers.back()->setProcessEnvironment(asNobody);
            writers.back()->start(QStringLiteral("setpriv"),
                                  QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                              QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                              QStringLiteral(MARKVAULT_CLI)} +
                                      add);
        }
    }
    EXPECT_EQ(runTogether(writers), kWriters);
    // 16 added entries plus seed give 17 lines.
    EXPECT_EQ(cli({QStringLiteral("ls"), sharedDb}).out.count(QLatin1Char('\n')), kWriters + 1);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(sharedDb).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u) << "whoever saved last, both users can still write";
}

TEST_F(CliTest, BackupsAreListedAndRestored) {
    // A database that does not exist has no backups, and listing them exits with 1.
    EXPECT_EQ(cli({QStringLiteral("backups"), db}).exitCode, 1) << "none yet";
    for (const char* title : {"a", "b", "c"}) {
        ASSERT_EQ(cli(addArguments(db, QString::fromLatin1(title))).exitCode, 0);
    }
    const Result listed = cli({QStringLiteral("backups"), db});
    ASSERT_EQ(listed.exitCode, 0);
    const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three adds leave two backups. The first add created the file, so there was nothing to keep.
    // The second and third kept the file as it was, with 1 and then 2 items, listed oldest first.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral(" 1 items"))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" 2 items"))) << lines.at(1).toStdString();

    // The first space-separated field of a line is the name that restore accepts.
    const QString oldest = lines.at(0).section(QLatin1Char(' '), 0, 0);
    const Result restored = cli({QStringLiteral("restore"), db, oldest});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(cli({QStringLiteral("info"), db}).out.startsWith(QStringLiteral("Items: 1\n")));
    const QStringList after = cli({QStringLiteral("backups"), db}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Restore also keeps the file it replaces, so a third backup appears with the 3 items held
    // before the restore.
    ASSERT_EQ(after.size(), 3);
    EXPECT_TRUE(after.at(2).endsWith(QStringLiteral(" 3 items"))) << "the replaced file is kept too";
    // A name that is not in the list fails with 1.
    EXPECT_EQ(cli({QStringLiteral("restore"), db, QStringLiteral("nonsense.mvd")}).exitCode, 1);

    {
        mv::foundation::AppSettings profile;
        // Setting backups to 0 in the profile stops new backups. The add that follows leaves the
        // count at three lines.
        profile.writeInt(QStringLiteral("Settings"), QStringLiteral("backups"), 0);
        ASSERT_TRUE(profile.sync());
    }
    ASSERT_EQ(cli(addArguments(db, QStringLiteral("d"))).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("backups"), db}).out.count(QLatin1Char('\n')), 3) << "switched off in the profile";
}

// By default, a save that would break the hard link is refused, and the message points to
// --in-place. With that option, both names show the new content.
TEST_F(CliTest, HardLinkedDatabaseIsWrittenInPlaceOnlyWhenAsked) {
    ASSERT_EQ(cli(addArguments(db, QStringLiteral("a"))).exitCode, 0);
    const QString twin = home.path(QStringLiteral("twin.mvd"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(twin).constData()), 0);

    const Result refused = cli(addArguments(db, QStringLiteral("b")));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--in-place"))) << refused.err.toStdString();
    ASSERT_EQ(cli(addArguments(db, QStringLiteral("b")) << QStringLiteral("--in-place")).exitCode, 0);
    // Identical bytes show the write reached the inode both names share.
    EXPECT_EQ(read(twin), read(db));
    EXPECT_TRUE(cli({QStringLiteral("info"), twin}).out.startsWith(QStringLiteral("Items: 2\n")));
}

TEST_F(CliTest, FailuresSaySoPlainly) {
    struct Case {
        const char* what;
        QStringList arguments;
        const char* message;
    };
    // A FIFO named like a database. It is used both as a database and as an import source.
    mkfifo(QFile::encodeName(home.path(QStringLiteral("pipe.mvd"))).constData(), 0600);
    // 1200 path components of f, deeper than the 1000-level limit the message states.
    const QString deep = QStringList(1200, QStringLiteral("f")).join(QLatin1Char('/'));
    const Case cases[] = {
        {"missing", {QStringLiteral("info"), home.path(QStringLiteral("absent.mvd"))}, "absent.mvd: no such file"},
        {"FIFO", {QStringLiteral("info"), home.path(QStringLiteral("pipe.mvd"))}, "it is a FIFO, not a file"},
        {"folder", {QStringLiteral("ls"), home.path()}, "it is a folder, not a file"},
        {"too deep",
         {QStringLiteral("add"), db, QStringLiteral("--title"), QStringLiteral("t"), QStringLiteral("--url"),
          QStringLiteral("u"), QStringLiteral("--folder"), deep},
         "folders nest at most 1000 levels deep; nothing was added"},
        {"unreadable source",
         {QStringLiteral("import"), db, home.path(QStringLiteral("pipe.mvd"))},
         "pipe.mvd: it is a FIFO, not a file"},
    };
    for (const Case& c : cases) {
        const Result result = cli(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.message))) << c.what << ": " << result.err.toStdString();
        // A failure message must not talk about a previous file, even when the command would have
        // saved one.
        EXPECT_FALSE(result.err.contains(QStringLiteral("previous file"))) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(db)) << "nothing was made for commands that failed";
}

} // namespace

#include "foundation/AppSettings.h"
#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Adds a loopback HTTP server that each test configures per path. It also adds a way to point the
// tool's connectivity test at a local port through the profile.
class CliCheckTest : public CliTest {
protected:
    void addLink(const QString& title, const QString& url) {
        ASSERT_EQ(
            cli({QStringLiteral("add"), db, QStringLiteral("--title"), title, QStringLiteral("--url"), url}).exitCode,
            0);
    }
    // Without this, a check without --skip-connectivity-test would first test whatever host the
    // profile names by default.
    void pointConnectivityTestAt(quint16 port) {
        mv::foundation::AppSettings profile;
        profile.writeString(QStringLiteral("Settings"), QStringLiteral("check_host"), QStringLiteral("127.0.0.1"));
        profile.writeInt(QStringLiteral("Settings"), QStringLiteral("check_port"), port);
        ASSERT_TRUE(profile.sync());
    }

    mv::test::LoopbackHttpServer server;
};

// One link answers 200, one answers 404, and one is a mailto address. Only the 404 is reported as
// broken, and its line comes first in the text output.
TEST_F(CliCheckTest, ListsBrokenLinksAndExitsOneWhenThereAreAny) {
    server.answer(QStringLiteral("/gone"), {404});
    server.answer(QStringLiteral("/ok"), {200});
    addLink(QStringLiteral("Fine"), server.url(QStringLiteral("/ok")));
    addLink(QStringLiteral("Gone"), server.url(QStringLiteral("/gone")));
    addLink(QStringLiteral("Mail"), QStringLiteral("mailto:a@b.test"));
    const QByteArray before = read(db);

    const Result text = cli({QStringLiteral("check"), db, QStringLiteral("--skip-connectivity-test")});
    // Exit code 1 means the check itself completed and found at least one broken link.
    EXPECT_EQ(text.exitCode, 1) << text.err.toStdString();
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("404 Not found  Gone  <") + server.url(QStringLiteral("/gone"))))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Bookmarks verified online : 3")));
    EXPECT_EQ(read(db), before) << "checking never changes the database";

    // From here on, the connectivity test hits the same local server, so the check runs without
    // the skip option.
    pointConnectivityTestAt(server.port());
    const Result json = cli({QStringLiteral("check"), db, QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"statusText\": \"404 Not found\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"checked\": 3")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"broken\": 1")));
}

// Exit codes: 0 when every link works, 2 when the connectivity test fails and no link is checked.
TEST_F(CliCheckTest, NothingBrokenExitsZeroAndNoNetworkExitsTwo) {
    server.answerOthers({200});
    addLink(QStringLiteral("Fine"), server.url(QStringLiteral("/ok")));
    EXPECT_EQ(cli({QStringLiteral("check"), db, QStringLiteral("--skip-connectivity-test")}).exitCode, 0);

    // Nothing listens on this port, so the connectivity test is refused at once.
    const mv::test::ClosedPort refused;
    pointConnectivityTestAt(refused.port());
    const Result offline = cli({QStringLiteral("check"), db});
    EXPECT_EQ(offline.exitCode, 2);
    EXPECT_TRUE(offline.err.contains(QStringLiteral("Please connect to the Internet before checking.")));
    // The single request is the one for /ok from the first check. The offline run sent none.
    EXPECT_EQ(server.requests(), 1) << "no link is requested without a connection";
}

} // namespace
