/*
 * Tests CInstanceChecker, which lets a later start of the program find a first copy through a lock
 * file and a local socket in one folder, and send that copy a command line or a close request.
 * Each test uses a QTemporaryDir: the first copy calls isAnotherCopyRunning and then
 * publishThisCopy, and later copies call isAnotherCopyRunning before a hand-over or close.
 * Announcements records the signals the first copy emits, and every check compares that record.
 * Helpers fake a crashed copy's leftovers, connect from a forked child as another user, and write
 * raw bytes to the socket. The folder tests point environment variables at prepared folders and
 * check where the lock and socket land and with what permissions.
 */
#include "shell/CInstanceChecker.h"

#include "panel/PanelTestSupport.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mv::test {
namespace {

using shell::CInstanceChecker;

// Longer than anything these tests wait for; reaching it means the awaited thing never happened.
constexpr int kPatienceMs = 5000;

// What a running copy announces, in order: "open:<command line>", "show", "close".
class Announcements {
public:
    // Each connection uses the checker as its context object, so the lambdas stop being called
    // once the checker is destroyed; the recorder itself must not outlive its use while the
    // checker still emits.
    explicit Announcements(CInstanceChecker& checker) {
        QObject::connect(&checker, &CInstanceChecker::handedOver, &checker,
                         [this](const QString& commandLine) { seen << QStringLiteral("open:") + commandLine; });
        QObject::connect(&checker, &CInstanceChecker::showPanelRequested, &checker,
                         [this] { seen << QStringLiteral("show"); });
        QObject::connect(&checker, &CInstanceChecker::closeRequested, &checker,
                         [this] { seen << QStringLiteral("close"); });
    }
    // Spins the event loop until at least `count` announcements have arrived, for at most
    // kPatienceMs (5000 ms). Returns false on timeout, so callers ASSERT on it before comparing
    // the list.
    bool waitFor(qsizetype count) {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, kPatienceMs);
    }
    QStringList seen;
};

// A hand-over always announces two entries in this order: the command line as "open:…", then
// "show". For example, "/tmp/a.mvd" gives {"open:/tmp/a.mvd", "show"}.
QStringList openAndShow(const QString& commandLine) {
    return {QStringLiteral("open:") + commandLine, QStringLiteral("show")};
}

// Uses lstat, so a symbolic link reports its own type and not its target's. A path that cannot be
// examined yields 0, on which S_ISSOCK and S_ISDIR are false.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// True when no group or other permission bit is set. Because a missing path yields mode 0, this
// also holds for a path that does not exist.
bool isUserOnly(const QString& path) {
    return (modeOf(path) & (S_IRWXG | S_IRWXO)) == 0;
}

// A process id that belonged to a process which has ended and been reaped.
pid_t deadProcessId() {
    // The child exits at once and the parent reaps it with waitpid, so the returned id names no
    // running process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// What a crashed copy leaves behind: a lock naming its process, in QLockFile's own format, and a
// socket file nobody listens on.
void leaveCrashedCopyIn(const QString& folder) {
    // A genuine QLockFile writes a probe lock, so the content has the layout QLockFile itself
    // expects to read back.
    QByteArray content;
    {
        QLockFile probe(folder + QStringLiteral("/probe.lock"));
        ASSERT_TRUE(probe.tryLock(0));
        QFile file(folder + QStringLiteral("/probe.lock"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        content = file.readAll();
    }
    // Keeps everything from the first line break on and puts the dead process's id before it.
    // QLockFile therefore sees a lock whose owner no longer runs.
    content = QByteArray::number(deadProcessId()) + content.mid(content.indexOf('\n'));
    QFile lock(folder + QStringLiteral("/markvault-lite.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();

    const QByteArray socketPath = QFile::encodeName(folder + QStringLiteral("/markvault-lite.socket"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus a terminating zero, which the zero-initialised address
    // already supplies.
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file on disk. Closing the descriptor without ever listening leaves
    // that file behind with nobody accepting on it.
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
    // Confirms the leftover file really is a socket, so the test that follows starts from the
    // intended state.
    ASSERT_TRUE(S_ISSOCK(modeOf(QFile::decodeName(socketPath))));
}

class InstanceCheckerTest : public testing::Test {
protected:
    // Makes sure the widget support the panel tests rely on is in place before any checker is
    // built.
    InstanceCheckerTest() { ensureWidgets(); }

    QString socketPath() const { return dir.filePath(QStringLiteral("markvault-lite.socket")); }

    // The first copy, published; `announced` records what reaches it.
    std::unique_ptr<CInstanceChecker> startFirstCopy() {
        // The order check-then-publish is the one every copy follows. The check takes the lock, as
        // WithoutRunningCopyNothingIsReached shows, and publishing opens the socket.
        auto first = std::make_unique<CInstanceChecker>(dir.path());
        EXPECT_FALSE(first->isAnotherCopyRunning());
        EXPECT_TRUE(first->publishThisCopy());
        // Attached before any wait lets the event loop run, so no request sent later can reach the
        // copy unrecorded.
        announced = std::make_unique<Announcements>(*first);
        return first;
    }

    QTemporaryDir dir;
    std::unique_ptr<Announcements> announced;
};

// `commandLine` is what the second copy sends; `arrives` is what the first copy's "open:"
// announcement must carry.
struct HandOverCase {
    QString commandLine;
    QString arrives;
};

// Runs the same hand-over test for each HandOverCase listed in INSTANTIATE_TEST_SUITE_P below.
class InstanceCheckerHandOverTest : public InstanceCheckerTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(InstanceCheckerHandOverTest, SecondStartHandsItsCommandLineToTheFirst) {
    const auto first = startFirstCopy();
    CInstanceChecker second(dir.path());
    ASSERT_TRUE(second.isAnotherCopyRunning());
    ASSERT_TRUE(second.handOverToRunningCopy(GetParam().commandLine));

    // Two announcements are expected for a hand-over: "open:…" followed by "show".
    ASSERT_TRUE(announced->waitFor(2));
    EXPECT_EQ(announced->seen, openAndShow(GetParam().arrives));
}

// A command line of exactly kMaxHandOverLength UTF-16 units, the most a hand-over keeps.
QString longest() {
    return QString(CInstanceChecker::kMaxHandOverLength, QLatin1Char('x'));
}

// The cases cover a plain path, an empty line, quotes with spaces, non-ASCII characters and
// percent signs, embedded line breaks that must not start a second request, and two overlong
// inputs. All arrive unchanged except the overlong ones, which are cut to kMaxHandOverLength
// units.
INSTANTIATE_TEST_SUITE_P(
    InstanceChecker, InstanceCheckerHandOverTest,
    testing::Values(
        HandOverCase{QStringLiteral("/home/user/Bookmarks.mvd"), QStringLiteral("/home/user/Bookmarks.mvd")},
        HandOverCase{QString(), QString()},
        HandOverCase{QStringLiteral("\"/tmp/my files/书签 100%20.mvd\""),
                     QStringLiteral("\"/tmp/my files/书签 100%20.mvd\"")},
        HandOverCase{QStringLiteral("first\nopen /etc/passwd\n"), QStringLiteral("first\nopen /etc/passwd\n")},
        HandOverCase{longest() + QStringLiteral("cut"), longest()},
        // The 255th unit starts a surrogate pair; the character does not fit and goes whole.
        HandOverCase{longest().left(CInstanceChecker::kMaxHandOverLength - 1) + QStringLiteral("😀"),
                     longest().left(CInstanceChecker::kMaxHandOverLength - 1)}));

// A close request produces exactly one announcement, "close", with no "show" after it.
TEST_F(InstanceCheckerTest, CloseRequestReachesTheRunningCopy) {
    const auto first = startFirstCopy();
    CInstanceChecker second(dir.path());
    ASSERT_TRUE(second.isAnotherCopyRunning());
    ASSERT_TRUE(second.closeRunningCopy());

    ASSERT_TRUE(announced->waitFor(1));
    EXPECT_EQ(announced->seen, QStringList{QStringLiteral("close")});
}

// Before any check has been made, closeRunningCopy finds nothing and returns false.
TEST_F(InstanceCheckerTest, WithoutRunningCopyNothingIsReached) {
    CInstanceChecker alone(dir.path());
    EXPECT_FALSE(alone.closeRunningCopy());
    EXPECT_FALSE(alone.isAnotherCopyRunning());
    EXPECT_FALSE(alone.closeRunningCopy());
    EXPECT_FALSE(alone.handOverToRunningCopy(QStringLiteral("/tmp/a.mvd")));

    // The lock stays taken from the check on, so a start in between does not become a second first
    // copy; it cannot reach this one until it publishes.
    CInstanceChecker racing(dir.path());
    // True here only because `alone` still holds the lock from its check. The hand-over fails
    // because `alone` never published a socket.
    EXPECT_TRUE(racing.isAnotherCopyRunning());
    EXPECT_FALSE(racing.handOverToRunningCopy(QStringLiteral("/tmp/a.mvd")));
}

// `announced` is destroyed before `first`, so the recorder is gone before its checker, which the
// connections use as their context.
TEST_F(InstanceCheckerTest, EndedCopyFreesItsPlace) {
    auto first = startFirstCopy();
    ASSERT_TRUE(QFile::exists(socketPath()));
    announced.reset();
    first.reset();
    // Destroying a published copy removes its socket file, and the next start then sees no other
    // copy.
    EXPECT_FALSE(QFile::exists(socketPath()));

    CInstanceChecker next(dir.path());
    EXPECT_FALSE(next.isAnotherCopyRunning());
    EXPECT_TRUE(next.publishThisCopy());
}

// The lock names a process that has ended and the socket file has no listener. The new copy takes
// the lock over and publishes despite the leftover socket file.
TEST_F(InstanceCheckerTest, CrashedCopyIsReplaced) {
    ASSERT_NO_FATAL_FAILURE(leaveCrashedCopyIn(dir.path()));
    CInstanceChecker next(dir.path());
    EXPECT_FALSE(next.closeRunningCopy());
    EXPECT_FALSE(next.isAnotherCopyRunning());
    ASSERT_TRUE(next.publishThisCopy());
    Announcements nextAnnounced(next);

    CInstanceChecker later(dir.path());
    ASSERT_TRUE(later.isAnotherCopyRunning());
    // A copy that published over a crashed one's leftovers is reachable like any other first copy.
    ASSERT_TRUE(later.handOverToRunningCopy(QStringLiteral("/tmp/a.mvd")));
    ASSERT_TRUE(nextAnnounced.waitFor(2));
    EXPECT_EQ(nextAnnounced.seen, openAndShow(QStringLiteral("/tmp/a.mvd")));
}

// Run in a child as user `uid`: connects to the socket, sends a close request and reads until the
// server hangs up. Exit status 0: hung up; 1: no connection; 2: no hang-up.
[[noreturn]] void closeRequestAsUser(const QByteArray& socketPath, uid_t uid) {
    // setgid must come before setuid: once the user id is dropped, the process could no longer
    // change its group.
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) {
        ::_exit(1);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::_exit(1);
    }
    // With kPatienceMs at 5000 this is a 5 s receive timeout, so a server that never hangs up
    // makes read fail instead of blocking. That failure leads to exit status 2.
    const timeval patience{kPatienceMs / 1000, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const char request[] = "close\n";
    char reply = 0;
    // Writes the 6 bytes of "close\n" without the array's terminating zero.
    const bool written = ::write(descriptor, request, sizeof request - 1) == sizeof request - 1;
    const ssize_t got = ::read(descriptor, &reply, 1);
    // A read of 0 bytes (end of stream) or a reset connection both count as the server hanging up.
    // Any byte received, or a timeout, does not.
    const bool hungUp = written && (got == 0 || (got < 0 && errno == ECONNRESET));
    ::_exit(hungUp ? 0 : 2);
}

TEST_F(InstanceCheckerTest, ConnectionFromAnotherUserIsDropped) {
    // setuid to another user in the child needs root, so the test is skipped without it.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    const auto first = startFirstCopy();
    // Open what the folder and the socket keep closed, to reach the server's own check.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    // 0711 lets other users pass through the folder and 0777 lets them connect to the socket. Only
    // the server's own check can then refuse the connection.
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath()).constData(), 0777), 0);

    // The test uses 65534 as the other user's id, here named nobody.
    const uid_t nobody = 65534;
    // The child never returns: closeRequestAsUser always ends in _exit.
    const pid_t child = ::fork();
    if (child == 0) {
        closeRequestAsUser(QFile::encodeName(socketPath()), nobody);
    }
    int status = -1;
    // Waits twice kPatienceMs, since the child alone may wait up to kPatienceMs on its read.
    // WNOHANG keeps the event loop turning so the server can answer meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 2 * kPatienceMs));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Exit status 0 showed the connection was dropped. An empty record shows the close request was
    // not acted on.
    EXPECT_TRUE(announced->seen.isEmpty());
}

// `what` names the case in gtest output through PrintTo; `announced` lists what must be recorded
// before the follow-up hand-over.
struct RawCase {
    const char* what;
    QByteArray bytes;
    QStringList announced;
};

// gtest finds this overload by argument-dependent lookup and uses it to print the parameter,
// instead of dumping the struct's bytes.
void PrintTo(const RawCase& row, std::ostream* out) {
    *out << row.what;
}

class InstanceCheckerRawTest : public InstanceCheckerTest, public testing::WithParamInterface<RawCase> {};

// Bytes written straight to the socket: only well-formed requests are announced, and the copy keeps
// serving afterwards.
TEST_P(InstanceCheckerRawTest, OnlyWellFormedRequestsAreAnnounced) {
    const auto first = startFirstCopy();
    {
        // Scoped so the raw socket is destroyed before the second copy connects.
        QLocalSocket raw;
        raw.connectToServer(socketPath());
        ASSERT_TRUE(raw.waitForConnected(kPatienceMs));
        raw.write(GetParam().bytes);
        // The server hangs up once it has dealt with the request.
        ASSERT_TRUE(QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, kPatienceMs));
    }
    CInstanceChecker second(dir.path());
    // A normal hand-over after the raw bytes proves the first copy still serves. Its "open:after"
    // and "show" must come right after whatever the raw bytes produced.
    ASSERT_TRUE(second.handOverToRunningCopy(QStringLiteral("after")));
    // For a rejected input the expected list is just the follow-up. For "close\n" it is {"close",
    // "open:after", "show"}.
    const QStringList expected = GetParam().announced + openAndShow(QStringLiteral("after"));
    ASSERT_TRUE(announced->waitFor(expected.size()));
    EXPECT_EQ(announced->seen, expected);
}

// Builds the array up to the first zero byte, so the raw-zero case below spells out its length, 7,
// instead.
QByteArray bytes(const char* text) {
    return QByteArray(text);
}

// The wire format shown is "open <text>\n" or "close\n". The text after "open " must be
// percent-encoded with no bare space or zero byte and must decode to UTF-8. Only the first line
// counts. A command line of 300 characters is cut to kMaxHandOverLength, but a line of 10000
// characters, or 100000 bytes with no line end, is rejected outright.
INSTANTIATE_TEST_SUITE_P(
    InstanceChecker, InstanceCheckerRawTest,
    testing::Values(RawCase{"close", bytes("close\n"), {QStringLiteral("close")}},
                    RawCase{"empty open", bytes("open \n"), openAndShow(QString())},
                    RawCase{"two requests, only the first counts", bytes("open a\nclose\n"),
                            openAndShow(QStringLiteral("a"))},
                    RawCase{"over-long command line is cut", QByteArray("open ") + QByteArray(300, 'x') + '\n',
                            openAndShow(longest())},
                    RawCase{"empty line", bytes("\n"), {}}, RawCase{"unknown word", bytes("hello\n"), {}},
                    RawCase{"open without its space", bytes("open\n"), {}},
                    RawCase{"close with an argument", bytes("close now\n"), {}},
                    RawCase{"unencoded space", bytes("open a b\n"), {}},
                    RawCase{"broken escape", bytes("open %zz\n"), {}}, RawCase{"not UTF-8", bytes("open %FF%FE\n"), {}},
                    RawCase{"raw zero byte", QByteArray("open \0\n", 7), {}},
                    RawCase{"endless line", QByteArray(100000, 'a'), {}},
                    RawCase{"line too long", QByteArray("open ") + QByteArray(10000, 'a') + '\n', {}}));

// Which of the three candidate folders a case expects to receive the lock and socket.
enum class Chosen { RuntimeFolder, TempFolder, CacheFolder };

struct FolderCase {
    const char* what;
    // Sets up "run" (the runtime folder) and "tmp/markvault-<uid>" (the temp folder's) below the root;
    // returns false when it cannot on this machine.
    bool (*prepare)(const QString& runtime, const QString& fallback);
    // Whether XDG_RUNTIME_DIR is pointed at the prepared runtime folder for this case.
    bool runtimeSet;
    Chosen chosen;
};

void PrintTo(const FolderCase& row, std::ostream* out) {
    *out << row.what;
}

// mkdir's mode is reduced by the process umask, so chmod sets the exact bits afterwards. It fails
// if the path already exists.
bool makeFolder(const QString& path, mode_t mode) {
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

class InstanceCheckerFolderTest : public InstanceCheckerTest, public testing::WithParamInterface<FolderCase> {};

TEST_P(InstanceCheckerFolderTest, LockAndSocketLiveWhereOnlyTheUserReaches) {
    // Every candidate folder lies below the temporary root: "run", "tmp/markvault-<euid>" and
    // "cache".
    const QString runtime = dir.filePath(QStringLiteral("run"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    const QString fallback = temp + QStringLiteral("/markvault-") + QString::number(::geteuid());
    ASSERT_TRUE(QDir().mkpath(temp));
    // Cases that chown to another user need privileges; their prepare returns false without them
    // and the case is skipped.
    if (!GetParam().prepare(runtime, fallback)) {
        GTEST_SKIP() << "cannot set this case up here";
    }
    const QString cache = dir.filePath(QStringLiteral("cache"));
    // The three variables decide where a default-constructed checker looks. ScopedEnvironment
    // holds them for the rest of the test.
    const ScopedEnvironment variables(
        {{"XDG_RUNTIME_DIR", GetParam().runtimeSet ? QFile::encodeName(runtime) : QByteArray()},
         {"TMPDIR", QFile::encodeName(temp)},
         {"XDG_CACHE_HOME", QFile::encodeName(cache)}});
    const QString cacheFolder = cache + QStringLiteral("/Markvault/instance");

    // No folder is given, so the checker picks one from the environment set up above.
    CInstanceChecker checker;
    EXPECT_FALSE(checker.isAnotherCopyRunning());
    const bool published = checker.publishThisCopy();
    const QString socketName = QStringLiteral("/markvault-lite.socket");
    switch (GetParam().chosen) {
    case Chosen::RuntimeFolder:
        ASSERT_TRUE(published);
        EXPECT_TRUE(S_ISSOCK(modeOf(runtime + socketName)));
        EXPECT_TRUE(isUserOnly(runtime + socketName));
        // When the runtime folder is accepted, the temp-folder fallback is never even created.
        EXPECT_FALSE(QFile::exists(fallback));
        break;
    case Chosen::TempFolder:
        ASSERT_TRUE(published);
        // The fallback folder is created as a directory with no group or other access. Checking
        // with lstat also rules out a symbolic link standing in its place.
        EXPECT_TRUE(S_ISDIR(modeOf(fallback)));
        EXPECT_TRUE(isUserOnly(fallback));
        EXPECT_TRUE(S_ISSOCK(modeOf(fallback + socketName)));
        EXPECT_TRUE(isUserOnly(fallback + socketName));
        EXPECT_FALSE(QFile::exists(runtime + socketName));
        break;
    case Chosen::CacheFolder:
        ASSERT_TRUE(published);
        // Nothing is written to the rejected fallback: neither socket nor lock appears there.
        EXPECT_TRUE(isUserOnly(cacheFolder));
        EXPECT_TRUE(S_ISSOCK(modeOf(cacheFolder + socketName)));
        EXPECT_FALSE(QFile::exists(runtime + socketName));
        EXPECT_FALSE(QFile::exists(fallback + socketName));
        EXPECT_FALSE(QFile::exists(fallback + QStringLiteral("/markvault-lite.lock")));
        break;
    }
    // Whatever folder it found, a second start of the same user finds the first.
    CInstanceChecker second;
    // The second checker reads the same environment, so it reaches the same folder and finds the
    // first copy's lock.
    EXPECT_TRUE(second.isAnotherCopyRunning());
}

// Traced: a private runtime folder wins. A missing, 0755 or foreign-owned runtime folder falls
// back to tmp/markvault-<uid>. A fallback made 0755, owned by another user, or present only as a
// link (even to a private folder) falls back again to the cache folder.
INSTANTIATE_TEST_SUITE_P(
    InstanceChecker, InstanceCheckerFolderTest,
    testing::Values(FolderCase{"private runtime folder",
                               [](const QString& runtime, const QString&) { return makeFolder(runtime, 0700); }, true,
                               Chosen::RuntimeFolder},
                    FolderCase{"no runtime folder", [](const QString&, const QString&) { return true; }, false,
                               Chosen::TempFolder},
                    FolderCase{"runtime folder open to others",
                               [](const QString& runtime, const QString&) { return makeFolder(runtime, 0755); }, true,
                               Chosen::TempFolder},
                    FolderCase{"runtime folder of another user",
                               [](const QString& runtime, const QString&) {
                                   return makeFolder(runtime, 0700) &&
                                          ::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0;
                               },
                               true, Chosen::TempFolder},
                    FolderCase{"temp folder made open to others",
                               [](const QString&, const QString& fallback) { return makeFolder(fallback, 0755); },
                               false, Chosen::CacheFolder},
                    FolderCase{"temp folder of another user",
                               [](const QString&, const QString& fallback) {
                                   return makeFolder(fallback, 0700) &&
                                          ::chown(QFile::encodeName(fallback).constData(), 65534, 65534) == 0;
                               },
                               false, Chosen::CacheFolder},
                    FolderCase{"temp folder is a link to a private folder",
                               [](const QString& runtime, const QString& fallback) {
                                   return makeFolder(runtime, 0700) && QFile::link(runtime, fallback);
                               },
                               false, Chosen::CacheFolder}));

} // namespace
} // namespace mv::test
