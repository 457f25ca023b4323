#include "exchange/LinkChecker.h"
#include "exchange/CheckReceiver.h"
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace mv;
using mv::test::LoopbackHttpServer;
using mv::test::LoopbackResponse;

namespace {

class Recorder : public exchange::CheckConsumer {
public:
    void checkRow(const exchange::CheckRow& row) override { rows.push_back(row); }
    void checkLine(int line, const QString& text) override { lines.push_back({line, text}); }
    void checkDone(const exchange::CheckTotals& done) override {
        totals = done;
        finished = true;
    }
    std::vector<exchange::CheckRow> rows;
    std::vector<std::pair<int, QString>> lines;
    exchange::CheckTotals totals;
    bool finished = false;
};

// Test timeouts: a stalled server is given up on within a few seconds.
const platform::HttpTimeouts kTimeouts{3, 1};

quint16 refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class LinkCheckerTest : public testing::Test {
protected:
    store::BookmarkItem* link(const QString& address) {
        return tree.createItem(
            {QStringLiteral("link %1").arg(tree.itemCount()), store::computeFingerprint(address), address},
            tree.root());
    }
    void folder() { tree.createItem({QStringLiteral("folder"), store::kNoFingerprint, {}, 0}, tree.root()); }

    // Runs a whole check and lets the posted results arrive.
    void runCheck(const std::function<void(exchange::LinkCheckRun&)>& whileRunning = {}) {
        exchange::LinkCheckRun run(tree, &receiver, kTimeouts);
        ASSERT_TRUE(run.start());
        if (whileRunning) {
            whileRunning(run);
        }
        const QDeadlineTimer deadline(60000);
        while (!recorder.finished && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_TRUE(recorder.finished);
        run.wait();
        EXPECT_FALSE(run.isBusy());
    }

    std::vector<QString> lineTexts(int line) const {
        std::vector<QString> texts;
        for (const auto& [index, text] : recorder.lines) {
            if (index == line) {
                texts.push_back(text);
            }
        }
        return texts;
    }

    mv::test::TestHome home;
    LoopbackHttpServer server;
    store::BookmarkTree tree;
    Recorder recorder;
    int played = 0;
    exchange::CheckReceiver receiver{recorder, [this] { ++played; }};
};

TEST(LinkCheckStatus, TheStatusTable) {
    const std::pair<int, std::optional<int>> cases[] = {
        {200, std::nullopt},
        {301, std::nullopt},
        {399, std::nullopt},
        {400, std::nullopt},
        {401, 2},
        {402, 402},
        {403, std::nullopt},
        {404, 3},
        {405, 405},
        {410, 410},
        {499, 499},
        {500, std::nullopt},
        {503, std::nullopt},
    };
    for (const auto& [status, value] : cases) {
        EXPECT_EQ(exchange::brokenValue(status), value) << status;
    }
    EXPECT_EQ(exchange::brokenStatusText(402), QStringLiteral("402"));
}

TEST_F(LinkCheckerTest, EachKindOfAnswer) {
    server.answer(QStringLiteral("/ok"), {200, "fine"});
    server.answer(QStringLiteral("/moved"), {302, {}, server.url(QStringLiteral("/missing")).toLatin1()});
    server.answer(QStringLiteral("/missing"), {404, "nope"});
    server.answer(QStringLiteral("/forbidden"), {403});
    server.answer(QStringLiteral("/error"), {500});
    server.answer(QStringLiteral("/gone"), {410});
    server.answer(QStringLiteral("/auth"), {401});
    server.answer(QStringLiteral("/huge"), {200, {}, {}, 0, LoopbackResponse::Behaviour::HugeBody});
    server.answer(QStringLiteral("/stall"), {200, {}, {}, 0, LoopbackResponse::Behaviour::Stall});
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort());

    struct Case {
        QString address;
        std::optional<int> row;
    };
    const Case cases[] = {
        {server.url(QStringLiteral("/ok")), std::nullopt},
        {server.url(QStringLiteral("/moved")), 3},
        {server.url(QStringLiteral("/forbidden")), std::nullopt},
        {server.url(QStringLiteral("/error")), std::nullopt},
        {server.url(QStringLiteral("/gone")), 410},
        {server.url(QStringLiteral("/auth")), 2},
        {server.url(QStringLiteral("/huge")), std::nullopt},
        {server.url(QStringLiteral("/stall")), std::nullopt},
        {refused, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        tree.clearAll();
        recorder = Recorder();
        store::BookmarkItem* item = link(c.address);
        runCheck();
        ASSERT_EQ(recorder.rows.size(), c.row ? 1u : 0u);
        if (c.row) {
            EXPECT_EQ(recorder.rows[0].record, item->record());
            EXPECT_EQ(recorder.rows[0].value, *c.row);
        }
        EXPECT_EQ(recorder.totals.checked, 1);
        EXPECT_EQ(recorder.totals.broken, c.row ? 1 : 0);
    }
    EXPECT_EQ(server.lastUserAgent(), QByteArray("InetURL:/1.0"));
    EXPECT_EQ(played, static_cast<int>(std::size(cases)));
}

TEST_F(LinkCheckerTest, DealsInTurnAndSummarises) {
    server.answerOthers({404});
    for (int n = 0; n < 7; ++n) {
        link(server.url(QStringLiteral("/page%1").arg(n)));
        if (n == 2 || n == 4) {
            folder();
        }
    }
    runCheck([&](exchange::LinkCheckRun& run) {
        const auto& shares = run.shares();
        EXPECT_EQ(shares[0].size(), 2u);
        for (std::size_t share = 1; share < 6; ++share) {
            EXPECT_EQ(shares[share].size(), 1u);
        }
        EXPECT_EQ(run.emptyCount(), 2);
    });
    EXPECT_EQ(recorder.totals.records, 9);
    EXPECT_EQ(recorder.totals.empty, 2);
    EXPECT_EQ(recorder.totals.checked, 7);
    EXPECT_EQ(recorder.totals.broken, 7);
    EXPECT_EQ(recorder.rows.size(), 7u);
    const std::vector<QString> first = lineTexts(0);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.back().endsWith(QStringLiteral(" : 9"))) << first.back().toStdString();
    EXPECT_TRUE(lineTexts(5).back().isEmpty());
    // Worker 1's own final line came before the summary overwrote it.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const QString& text) {
        return text.contains(QStringLiteral(" 1 : ")) && text.contains(QStringLiteral(" : 2 ; "));
    }));
}

TEST_F(LinkCheckerTest, LinksWithoutAddressesStartNoWorker) {
    folder();
    folder();
    runCheck();
    EXPECT_EQ(recorder.totals.checked, 0);
    EXPECT_EQ(recorder.totals.empty, 2);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(LinkCheckerTest, EmptyTreeRunsNothing) {
    exchange::LinkCheckRun run(tree, &receiver, kTimeouts);
    EXPECT_FALSE(run.start());
    EXPECT_FALSE(run.isBusy());
}

TEST_F(LinkCheckerTest, MailAddressesAreTakenButNotRequestedAndBareHostsGetHttp) {
    link(QStringLiteral("mailto:a@b.test"));
    link(QStringLiteral("localhost/bare"));
    runCheck();
    EXPECT_EQ(recorder.totals.checked, 2);
    std::vector<QString> requested;
    for (int line = 0; line < 2; ++line) {
        for (const QString& text : lineTexts(line)) {
            requested.push_back(text);
        }
    }
    EXPECT_TRUE(std::any_of(requested.begin(), requested.end(), [](const QString& text) {
        return text.endsWith(QStringLiteral("http://localhost/bare"));
    }));
    EXPECT_FALSE(std::any_of(requested.begin(), requested.end(),
                             [](const QString& text) { return text.contains(QStringLiteral("mailto")); }));
}

TEST_F(LinkCheckerTest, AnswerWithoutStatusEndsThatWorkersShare) {
    server.answer(QStringLiteral("/close"), {200, {}, {}, 0, LoopbackResponse::Behaviour::CloseWithoutStatus});
    server.answerOthers({200});
    link(server.url(QStringLiteral("/close"))); // share 1
    for (int n = 0; n < 5; ++n) {
        link(server.url(QStringLiteral("/ok%1").arg(n)));
    }
    link(server.url(QStringLiteral("/never"))); // share 1 again, after the broken answer
    runCheck();
    EXPECT_FALSE(server.requestedPaths().contains(QStringLiteral("/never")));
    EXPECT_EQ(recorder.totals.checked, 6);
}

TEST_F(LinkCheckerTest, StopLetsNoNewRequestStart) {
    LoopbackResponse slow{404};
    slow.delayMs = 150;
    server.answerOthers(slow);
    for (int n = 0; n < 60; ++n) {
        link(server.url(QStringLiteral("/slow%1").arg(n)));
    }
    int requestsAtStop = 0;
    runCheck([&](exchange::LinkCheckRun& run) {
        const QDeadlineTimer deadline(10000);
        while (server.requests() < 6 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        run.stop();
        EXPECT_FALSE(run.isRunning());
        requestsAtStop = server.requests();
    });
    EXPECT_LE(server.requests(), requestsAtStop + exchange::kCheckWorkers);
    EXPECT_LT(recorder.totals.checked, 60);
    EXPECT_EQ(recorder.totals.broken, static_cast<int>(recorder.rows.size()));
    EXPECT_EQ(recorder.totals.checked, recorder.totals.broken) << "every request that was answered was a 404";
}

TEST_F(LinkCheckerTest, ARunCanBeStartedAgainAfterItsSummary) {
    server.answerOthers({404});
    link(server.url(QStringLiteral("/a")));
    exchange::LinkCheckRun run(tree, &receiver, kTimeouts);
    for (int round = 1; round <= 2; ++round) {
        recorder = Recorder();
        ASSERT_TRUE(run.start());
        EXPECT_FALSE(run.start()) << "not while busy";
        const QDeadlineTimer deadline(30000);
        while (!recorder.finished && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_TRUE(recorder.finished);
        EXPECT_EQ(recorder.totals.broken, 1);
    }
    run.wait();
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(LinkCheckerTest, ConnectivityTest) {
    EXPECT_TRUE(exchange::testInternetConnection(QStringLiteral("127.0.0.1"), server.port(), 2));
    EXPECT_FALSE(exchange::testInternetConnection(QStringLiteral("127.0.0.1"), refusedPort(), 2));
}

} // namespace
