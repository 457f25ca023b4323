#include "platform/DesktopIntegration.h"
#include "foundation/AppSettings.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::platform;

namespace {

QString readAll(const QString& path) {
    return QString::fromUtf8(mv::test::readFile(path));
}

TEST(DesktopIntegration, ExecLinesQuoteAndUnquote) {
    for (const QString& program :
         {QStringLiteral("/opt/markvault/markvault"), QStringLiteral("/home/me/My Apps/mark\"vault$ 100%")}) {
        EXPECT_EQ(execProgram(execLine(program, QStringLiteral("%f"))), program);
    }
    EXPECT_EQ(execProgram(QStringLiteral("/usr/bin/markvault --flag")), QStringLiteral("/usr/bin/markvault"));
}

TEST(DesktopIntegration, StartWithSessionFollowsTheAutostartEntry) {
    mv::test::TestHome home;
    DesktopIntegration integration(QStringLiteral("/opt/Markvault Lite/markvault"));
    EXPECT_EQ(DesktopIntegration::autostartEntryPath(),
              home.configHome() + QStringLiteral("/autostart/Markvault.desktop"));
    EXPECT_FALSE(integration.startsWithSession());

    ASSERT_TRUE(integration.setStartsWithSession(true));
    EXPECT_TRUE(integration.startsWithSession());
    EXPECT_TRUE(readAll(DesktopIntegration::autostartEntryPath())
                    .contains(QStringLiteral("Exec=\"/opt/Markvault Lite/markvault\"")));
    EXPECT_TRUE(DesktopIntegration(QStringLiteral("/OPT/markvault lite/MARKVAULT")).startsWithSession())
        << "compared without regard to case";
    EXPECT_FALSE(DesktopIntegration(QStringLiteral("/usr/bin/markvault")).startsWithSession())
        << "an entry written by another copy does not count";

    ASSERT_TRUE(integration.setStartsWithSession(false));
    EXPECT_FALSE(QFileInfo::exists(DesktopIntegration::autostartEntryPath()));
    EXPECT_FALSE(integration.startsWithSession());
}

TEST(DesktopIntegration, RemovingAllTracesTakesProfileAutostartAndFileType) {
    mv::test::TestHome home;
    DesktopIntegration integration(QStringLiteral("/opt/markvault/markvault"));
    mv::foundation::AppSettings profile;
    profile.writeInt(QStringLiteral("Settings"), QStringLiteral("import"), 1);
    ASSERT_TRUE(profile.sync());
    ASSERT_TRUE(integration.setStartsWithSession(true));
    ASSERT_TRUE(integration.registerFileType());
    EXPECT_TRUE(readAll(DesktopIntegration::mimePackagePath()).contains(QStringLiteral("*.mvd")));
    EXPECT_TRUE(readAll(DesktopIntegration::applicationEntryPath())
                    .contains(QStringLiteral("MimeType=application/x-markvault-database;")));
    const QString unrelated = home.writeFile(QStringLiteral(".config/other/keep.conf"), "x");

    integration.removeAllTraces(mv::foundation::AppSettings::profileFolder());

    EXPECT_FALSE(QFileInfo::exists(mv::foundation::AppSettings::profileFolder()));
    EXPECT_FALSE(QFileInfo::exists(DesktopIntegration::autostartEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(DesktopIntegration::mimePackagePath()));
    EXPECT_FALSE(QFileInfo::exists(DesktopIntegration::applicationEntryPath()));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
}

} // namespace
