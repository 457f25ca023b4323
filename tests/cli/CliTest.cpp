#include "options/AppSettings.h"
#include "support/TestHome.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliTest : public testing::Test {
protected:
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

    mv::test::TestHome home; // the profile the tool reads lives here
    QString db = home.path(QStringLiteral("links.mvd"));
};

TEST_F(CliTest, ImportListExportRoundTrip) {
    const QString source =
        home.writeFile(QStringLiteral("in.html"), "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                                  "<DT><H3 ADD_DATE=\"1\">Work</H3>\n<DL><p>\n"
                                                  "<DT><A HREF=\"https://w.test/?a=1&amp;b=2\">Wiki &amp; docs</A>\n"
                                                  "</DL><p>\n"
                                                  "<DT><A HREF=\"https://w.test/?a=1&amp;b=2\">Again</A>\n");
    ASSERT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title"), QStringLiteral("First"),
                   QStringLiteral("--url"), QStringLiteral("https://first.test/")})
                  .exitCode,
              0);
    const Result imported = cli({QStringLiteral("import"), db, source});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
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

    const Result dupes = cli({QStringLiteral("dupes"), db, QStringLiteral("--json")});
    EXPECT_TRUE(dupes.out.contains(QStringLiteral("\"title\": \"Again\"")));
    EXPECT_FALSE(dupes.out.contains(QStringLiteral("Wiki")));

    const QString out = home.path(QStringLiteral("out.html"));
    ASSERT_EQ(cli({QStringLiteral("export"), db, out}).exitCode, 0);
    EXPECT_TRUE(
        read(out).contains("<DT><A HREF=\"https://w.test/?a=1&amp;b=2\" ADD_DATE=\"1239429883\">Wiki &amp; docs</A>"));

    const Result found = cli({QStringLiteral("find"), db, QStringLiteral("w.test")});
    EXPECT_EQ(found.out.count(QLatin1Char('\n')), 2);
}

TEST_F(CliTest, ProtectedDatabaseThroughStandardInput) {
    ASSERT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title"), QStringLiteral("T"), QStringLiteral("--url"),
                   QStringLiteral("u.test")})
                  .exitCode,
              0);
    ASSERT_EQ(cli({QStringLiteral("passwd"), db, QStringLiteral("--password-stdin")}, "s3cret\n").exitCode, 0);
    const QByteArray protectedBytes = read(db);

    const Result wrong = cli({QStringLiteral("clear-empty"), db, QStringLiteral("--password-stdin")}, "nope\n");
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral(": wrong password"))) << wrong.err.toStdString();
    EXPECT_EQ(read(db), protectedBytes) << "a failed command never rewrites the database";
    const Result missing = cli({QStringLiteral("info"), home.path(QStringLiteral("absent.mvd"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("absent.mvd: no such file"))) << missing.err.toStdString();

    const Result info = cli({QStringLiteral("info"), db, QStringLiteral("--password-stdin")}, "s3cret\n");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QStringLiteral("Password: yes")));

    // Current password, then an empty new one: protection removed.
    ASSERT_EQ(cli({QStringLiteral("passwd"), db, QStringLiteral("--password-stdin")}, "s3cret\n\n").exitCode, 0);
    EXPECT_TRUE(cli({QStringLiteral("info"), db}).out.contains(QStringLiteral("Password: no")));
}

TEST_F(CliTest, TextsFollowTheProfilesLanguageFile) {
    const QString language = home.writeFile(QStringLiteral("de.ini"), "[MESSAGE]\n10=Importierte Lesezeichen :\n");
    {
        mv::options::AppSettings profile;
        profile.writeString(QStringLiteral("Settings"), QStringLiteral("ini_path"), language);
        ASSERT_TRUE(profile.sync());
    }
    const QString folder = home.path(QStringLiteral("Favorites"));
    home.writeFile(QStringLiteral("Favorites/a.url"), "[InternetShortcut]\nURL=https://a.test/\n");
    const QByteArray profileBefore = read(mv::options::AppSettings::defaultProfilePath());
    const Result imported = cli({QStringLiteral("import-favorites"), db, folder});
    ASSERT_EQ(imported.exitCode, 1) << "the database does not exist yet";
    ASSERT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title"), QStringLiteral("T"), QStringLiteral("--url"),
                   QStringLiteral("t.test")})
                  .exitCode,
              0);
    const Result again = cli({QStringLiteral("import-favorites"), db, folder});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("  Importierte Lesezeichen :   2\n"))) << again.out.toStdString();
    EXPECT_EQ(read(mv::options::AppSettings::defaultProfilePath()), profileBefore) << "the profile is only read";
}

TEST_F(CliTest, UsageErrors) {
    EXPECT_EQ(cli({}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("ls")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("frobnicate"), db}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("add"), db, QStringLiteral("--title")}).exitCode, 2);
    const Result help = cli({QStringLiteral("ls"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--password-stdin")));
    EXPECT_EQ(cli({QStringLiteral("info"), home.path(QStringLiteral("absent.mvd"))}).exitCode, 1);
}

} // namespace

#include "options/AppSettings.h"
#include "support/LoopbackHttpServer.h"

#include <QTcpServer>

namespace {

class CliCheckTest : public CliTest {
protected:
    void addLink(const QString& title, const QString& url) {
        ASSERT_EQ(
            cli({QStringLiteral("add"), db, QStringLiteral("--title"), title, QStringLiteral("--url"), url}).exitCode,
            0);
    }
    void pointConnectivityTestAt(quint16 port) {
        mv::options::AppSettings profile;
        profile.writeString(QStringLiteral("Settings"), QStringLiteral("check_host"), QStringLiteral("127.0.0.1"));
        profile.writeInt(QStringLiteral("Settings"), QStringLiteral("check_port"), port);
        ASSERT_TRUE(profile.sync());
    }

    mv::test::LoopbackHttpServer server;
};

TEST_F(CliCheckTest, ListsBrokenLinksAndExitsOneWhenThereAreAny) {
    server.answer(QStringLiteral("/gone"), {404});
    server.answer(QStringLiteral("/ok"), {200});
    addLink(QStringLiteral("Fine"), server.url(QStringLiteral("/ok")));
    addLink(QStringLiteral("Gone"), server.url(QStringLiteral("/gone")));
    addLink(QStringLiteral("Mail"), QStringLiteral("mailto:a@b.test"));
    const QByteArray before = read(db);

    const Result text = cli({QStringLiteral("check"), db, QStringLiteral("--skip-connectivity-test")});
    EXPECT_EQ(text.exitCode, 1) << text.err.toStdString();
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("404 File not find  Gone  <") + server.url(QStringLiteral("/gone"))))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Verify bookmarks online : 3")));
    EXPECT_EQ(read(db), before) << "checking never changes the database";

    pointConnectivityTestAt(server.port());
    const Result json = cli({QStringLiteral("check"), db, QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"statusText\": \"404 File not find\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"checked\": 3")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"broken\": 1")));
}

TEST_F(CliCheckTest, NothingBrokenExitsZeroAndNoNetworkExitsTwo) {
    server.answerOthers({200});
    addLink(QStringLiteral("Fine"), server.url(QStringLiteral("/ok")));
    EXPECT_EQ(cli({QStringLiteral("check"), db, QStringLiteral("--skip-connectivity-test")}).exitCode, 0);

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 refused = probe.serverPort();
    probe.close();
    pointConnectivityTestAt(refused);
    const Result offline = cli({QStringLiteral("check"), db});
    EXPECT_EQ(offline.exitCode, 2);
    EXPECT_TRUE(offline.err.contains(QStringLiteral("Please contact to internet before checking !")));
    EXPECT_EQ(server.requests(), 1) << "no link is requested without a connection";
}

} // namespace
