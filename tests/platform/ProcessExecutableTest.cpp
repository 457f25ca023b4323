/*
 * Tests processExecutable, which turns a process id into the path of the program that process
 * runs. The first test checks it against a real child process, before and after the child is
 * killed. The second passes a folder laid out like /proc, built in a temporary home out of exe
 * symlinks. The fake folder lets the test cover a program whose file was deleted on disk, an id
 * with no entry, and zero and negative ids.
 */
#include "platform/ProcessExecutable.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using mv::platform::processExecutable;

namespace {

TEST(ProcessExecutable, IsTheProgramAnotherProcessRuns) {
    // sleep keeps the child alive while its link is read; the 30 seconds only bounds it, because
    // the test kills it.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    QProcess process;
    process.start(sleep, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    // The found path may pass through symlinks, while the process's exe link gives the resolved
    // file, so both are compared in canonical form.
    EXPECT_EQ(processExecutable(process.processId()), QFileInfo(sleep).canonicalFilePath());
    process.kill();
    process.waitForFinished();
    // After waitForFinished the child has been reaped, so whatever id processId() reports now
    // names no running program.
    EXPECT_EQ(processExecutable(process.processId()), QString()) << "the process is gone";
}

TEST(ProcessExecutable, NamesAProgramReplacedOnDiskByItsPath) {
    const mv::test::TestHome home;
    const QString proc = home.path(QStringLiteral("proc"));
    for (const char* pid : {"4242", "4343"}) {
        ASSERT_TRUE(QDir().mkpath(proc + QLatin1Char('/') + QLatin1String(pid)));
    }
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/usr/lib/firefox-esr/firefox-esr (deleted)"), proc + QStringLiteral("/4242/exe")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/opt/google/chrome/chrome"), proc + QStringLiteral("/4343/exe")));

    EXPECT_EQ(processExecutable(4242, proc), QStringLiteral("/usr/lib/firefox-esr/firefox-esr"));
    EXPECT_EQ(processExecutable(4343, proc), QStringLiteral("/opt/google/chrome/chrome"));
    // The ids without a directory, zero and a negative id must each yield an empty string, not a
    // path.
    EXPECT_EQ(processExecutable(4444, proc), QString()) << "no such process";
    EXPECT_EQ(processExecutable(0, proc), QString());
    EXPECT_EQ(processExecutable(-4242, proc), QString());
}

} // namespace
