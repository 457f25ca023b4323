#include "foundation/AppSettings.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace mv::test {
namespace {

mode_t permissionsOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The profile names the user's databases: nobody else may read it, however it came to be written
// (an explicit sync or QSettings' own write at the end) and whatever the umask.
TEST(AppSettings, ProfileAndTheFolderMadeForItAreTheUsersAlone) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const mode_t umaskBefore = ::umask(022);
    const QString synced = home.filePath(QStringLiteral("made/Markvault Lite.conf"));
    {
        foundation::AppSettings settings(synced);
        settings.writeString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("/a.mvd"));
        EXPECT_TRUE(settings.sync());
        EXPECT_EQ(permissionsOf(synced), 0600);
    }
    EXPECT_EQ(permissionsOf(QFileInfo(synced).absolutePath()), 0700);

    const QString atEnd = home.filePath(QStringLiteral("Markvault Lite.conf"));
    {
        foundation::AppSettings settings(atEnd);
        settings.writeInt(QStringLiteral("Settings"), QStringLiteral("check_port"), 80);
    }
    EXPECT_EQ(permissionsOf(atEnd), 0600);
    ::umask(umaskBefore);
}

} // namespace
} // namespace mv::test
