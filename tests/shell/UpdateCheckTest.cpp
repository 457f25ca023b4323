/*
 * Drives UpdateChecker against a loopback HTTP server that serves a zip whose single member
 * carries a version; the program's own version is fixed at 1.2. A check starts with start(), the
 * test waits for it, and the checker reports by posting an app message that Receiver records once
 * pending events are processed. Outcome 2 carries the packed newer version, and outcome 1 answers
 * a manual check that found nothing newer. Outcome 0, with a text, reports a failing server to a
 * manual check; an automatic check that finds nothing newer or fails posts nothing.
 */
#include "shell/UpdateCheck.h"
#include "foundation/AppMessage.h"
#include "store/ZipArchive.h"

#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::LoopbackHttpServer;
using mv::test::LoopbackResponse;

namespace {

struct Posted {
    int outcome;
    std::intptr_t lParam;
    QString text;
};

class Receiver : public QObject {
public:
    // Only the update message is taken here, and every other event goes on to QObject so ordinary
    // Qt handling still works. Each message is stored as outcome from wParam, lParam, and the
    // payload's text.
    bool event(QEvent* event) override {
        if (event->type() != foundation::AppMessageEvent::eventType()) {
            return QObject::event(event);
        }
        const auto* message = static_cast<foundation::AppMessageEvent*>(event);
        EXPECT_EQ(message->message(), foundation::WM_UPDATE_RESULT);
        posted.push_back({static_cast<int>(message->wParam()), message->lParam(), message->payload().toString()});
        return true;
    }
    std::vector<Posted> posted;
};

// Builds a zip with one member named mvd of size bytes, zeroed except bytes 24 and 25, which hold
// major and minor. The guard skips writing them when the member is too short to hold them. Parsing
// accepts 312 bytes and refuses 311, so a usable member must be at least 312 long.
QByteArray reply(int major, int minor, qsizetype size = 312) {
    std::vector<std::uint8_t> block(static_cast<std::size_t>(size), 0);
    if (size > 25) {
        block[24] = static_cast<std::uint8_t>(major);
        block[25] = static_cast<std::uint8_t>(minor);
    }
    const auto zip = store::buildZip({{"mvd", block}});
    return QByteArray(reinterpret_cast<const char*>(zip->data()), static_cast<qsizetype>(zip->size()));
}

const shell::ProgramVersion kOwn{1, 2};

class UpdateCheckTest : public testing::Test {
protected:
    // Runs one check to its end and collects what it posted.
    std::vector<Posted> check(const LoopbackResponse& answer, bool manual, const QString& site = {}) {
        server.answer(QStringLiteral("/download/fup"), answer);
        Receiver receiver;
        // An empty site means this test's own server; a non-empty one points the checker
        // elsewhere, such as at a closed port.
        shell::UpdateChecker checker(&receiver, site.isEmpty() ? server.url(QStringLiteral("/")) : site,
                                     QStringLiteral("download/fup"), kOwn);
        EXPECT_TRUE(checker.start(manual, true));
        checker.wait();
        // The result arrives as a posted event, so it reaches receiver only when the event loop
        // runs after the check has ended.
        QCoreApplication::processEvents();
        return receiver.posted;
    }

    LoopbackHttpServer server;
};

TEST(UpdateVersion, ProductVersionAndReplyParsing) {
    const auto v = shell::parseProductVersion(QStringLiteral("1, 2, 0, 0"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->major, 1);
    EXPECT_EQ(v->minor, 2);
    EXPECT_FALSE(shell::parseProductVersion(QStringLiteral("x")));
    ASSERT_TRUE(shell::ownVersion());

    const auto newest = shell::newestVersionIn(reply(1, 3));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->minor, 3);
    EXPECT_FALSE(shell::newestVersionIn(reply(1, 3, 311)));
    EXPECT_FALSE(shell::newestVersionIn(QByteArray("not a zip at all")));
}

TEST_F(UpdateCheckTest, NewerVersionsArePostedForBothKindsOfCheck) {
    for (const auto& [major, minor] : {std::pair{1, 3}, std::pair{2, 0}}) {
        for (const bool manual : {true, false}) {
            const std::vector<Posted> posted = check({200, reply(major, minor)}, manual);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].outcome, 2);
            // lParam packs major in the low byte and minor above it: 1.3 gives 1 | (3 << 8) = 769,
            // and 2.0 gives 2.
            EXPECT_EQ(posted[0].lParam, major | (minor << 8));
        }
    }
}

TEST_F(UpdateCheckTest, NotNewerIsReportedOnlyToAManualCheck) {
    const LoopbackResponse sameVersion{200, reply(1, 2)};
    const LoopbackResponse notZip{200, "<html>hello</html>"};
    // A 100-byte member is refused even though it names 9.9, so it counts as nothing newer rather
    // than as an error.
    const LoopbackResponse shortMember{200, reply(9, 9, 100)};
    for (const LoopbackResponse& answer : {sameVersion, notZip, shortMember}) {
        std::vector<Posted> posted = check(answer, true);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].outcome, 1);
        EXPECT_TRUE(check(answer, false).empty());
    }
}

TEST_F(UpdateCheckTest, ServerDownFailsLoudlyOnlyWhenAsked) {
    const test::ClosedPort closed;
    const QString down = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port());
    const std::vector<Posted> manual = check({}, true, down);
    ASSERT_EQ(manual.size(), 1u);
    EXPECT_EQ(manual[0].outcome, 0);
    EXPECT_FALSE(manual[0].text.isEmpty());
    EXPECT_TRUE(check({}, false, down).empty());

    const std::vector<Posted> missing = check({404, "gone"}, true);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].outcome, 0) << "an error page is no answer";
}

TEST_F(UpdateCheckTest, OneCheckAtATimeAndNoneWhenSwitchedOff) {
    LoopbackResponse slow{200, reply(1, 3)};
    slow.delayMs = 300;
    server.answer(QStringLiteral("/download/fup"), slow);
    Receiver receiver;
    shell::UpdateChecker checker(&receiver, server.url(QStringLiteral("/")), QStringLiteral("download/fup"), kOwn);
    // The second argument switches checking on, and with it false start refuses. While the delayed
    // answer is pending, a second start is refused too, so the server sees a single request.
    EXPECT_FALSE(checker.start(true, false));
    EXPECT_TRUE(checker.start(true, true));
    EXPECT_FALSE(checker.start(true, true));
    checker.wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.posted.size(), 1u);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(checker.start(false, true)) << "a new check may start once the last one ended";
    checker.wait();
}

} // namespace
