/*
 * Tests the link check. LinkCheckRun deals a tree's addressed links in turn to worker shares,
 * requests them, and posts rows, progress lines and a summary to a CheckReceiver. The receiver
 * passes these to a CheckConsumer on the event loop, dropping rows of items no longer in the tree.
 * Answers come from a loopback HTTP server set up per test, and ClosedPort gives a port that
 * refuses connections. ProxyEnvironment keeps proxy variables under each test's control. Separate
 * tests cover the status-to-value table, the status texts and the connectivity test through
 * proxies.
 */
#include "exchange/LinkChecker.h"
#include "exchange/CheckReceiver.h"
#include "foundation/AppMessage.h"
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"

#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace mv;
using mv::test::LoopbackHttpServer;
using mv::test::LoopbackResponse;

namespace {

// Keeps everything the receiver passes on. finished becomes true only in checkDone, which is what
// waitForSummary waits for.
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

// Clears the proxy variables for its lifetime and puts back what was there, so that a proxy set up
// on the machine never sees the tests' loopback requests; tests set the ones they need.
class ProxyEnvironment {
public:
    ProxyEnvironment() { clear(); }

    // Every proxy variable, upper and lower case, is set to an empty value. The ScopedEnvironment
    // member restores the earlier values when it is destroyed.
    void clear() {
        for (const char* name : kNames) {
            variables_.set(name, QByteArray());
        }
    }
    void set(const char* name, const QByteArray& value) { variables_.set(name, value); }

private:
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                             "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    test::ScopedEnvironment variables_;
};

class LinkCheckerTest : public testing::Test {
protected:
    // The title carries the current item count so titles differ, and the fingerprint is computed
    // from the address.
    store::BookmarkItem* link(const QString& address, store::BookmarkItem* parent = nullptr) {
        return tree.createItem(
            {QStringLiteral("link %1").arg(tree.itemCount()), store::computeFingerprint(address), address},
            parent != nullptr ? parent : tree.root());
    }
    // A folder has no address, so the run counts it as an empty bookmark.
    store::BookmarkItem* folder() {
        return tree.createItem({QStringLiteral("folder"), store::kNoFingerprint, {}, 0}, tree.root());
    }

    // Rows and lines arrive as posted events, so the loop must pump events until checkDone is seen
    // or 60 seconds pass.
    void waitForSummary() {
        const QDeadlineTimer deadline(60000);
        while (!recorder.finished && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_TRUE(recorder.finished);
    }

    // Runs a whole check and lets the posted results arrive.
    void runCheck(const std::function<void(exchange::LinkCheckRun&)>& whileRunning = {}) {
        exchange::LinkCheckRun run(tree, &receiver, texts, kTimeouts);
        ASSERT_TRUE(run.start());
        if (whileRunning) {
            whileRunning(run);
        }
        waitForSummary();
        run.wait();
        EXPECT_FALSE(run.isBusy());
    }

    // Collects every text sent to one progress line, in arrival order, so back() is the text the
    // line ended with.
    std::vector<QString> lineTexts(int line) const {
        std::vector<QString> found;
        for (const auto& [index, text] : recorder.lines) {
            if (index == line) {
                found.push_back(text);
            }
        }
        return found;
    }

    ProxyEnvironment proxies;
    mv::test::TestHome home;
    LoopbackHttpServer server;
    store::BookmarkTree tree;
    foundation::LocalisedTexts texts{QString(), foundation::kLanguageEnglish};
    Recorder recorder;
    int played = 0;
    // The callback counts played sounds. EachKindOfAnswer expects one per run.
    exchange::CheckReceiver receiver{recorder, &tree, [this] { ++played; }};
};

// 2xx, 3xx, 400, 403 and 5xx count as not broken. 401 maps to 2 and 404 to 3. Any other 4xx maps
// to the status itself.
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
}

// Values 2 and 3 take their text from the status_401 and status_404 keys of [PANEL]. Any other
// value is shown as its bare number, in either language.
TEST(LinkCheckStatus, StatusTextsComeFromTheGivenTexts) {
    mv::test::TestHome home;
    const QString file =
        home.writeFile(QStringLiteral("de.ini"), "[PANEL]\nstatus_401=401 Nicht angemeldet\nstatus_404=404 Fehlt\n");
    const foundation::LocalisedTexts english(QString(), foundation::kLanguageEnglish);
    const foundation::LocalisedTexts german(file, foundation::kLanguageEnglish);
    const struct {
        const foundation::LocalisedTexts& texts;
        int value;
        const char* shown;
    } cases[] = {
        {english, 2, "401 Authentication failure"}, {english, 3, "404 Not found"}, {english, 402, "402"},
        {german, 2, "401 Nicht angemeldet"},        {german, 3, "404 Fehlt"},      {german, 410, "410"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exchange::brokenStatusText(c.value, c.texts), QString::fromUtf8(c.shown)) << c.value;
    }
}

// sendEvent delivers the row synchronously. A row whose handle belongs to a deleted item is
// dropped, while a receiver without a tree passes every row on.
TEST(CheckReceiverTest, HandsOnOnlyRowsWhoseItemIsStillInTheTree) {
    store::BookmarkTree tree;
    const store::BookmarkItem* kept = tree.createItem({QStringLiteral("kept")}, tree.root());
    store::BookmarkItem* gone = tree.createItem({QStringLiteral("gone")}, tree.root());
    const std::uint32_t goneHandle = gone->handle();
    tree.deleteItem(gone);
    const struct {
        const store::BookmarkTree* tree;
        std::uint32_t handle;
        bool handedOn;
    } cases[] = {
        {&tree, kept->handle(), true},
        {&tree, goneHandle, false},
        {nullptr, goneHandle, true}, // a consumer without a tree takes every row
    };
    for (const auto& c : cases) {
        Recorder recorder;
        exchange::CheckReceiver receiver(recorder, c.tree);
        foundation::AppMessageEvent row(foundation::WM_CHECK_ROW, 0, 0,
                                        QVariant::fromValue(exchange::CheckRow{c.handle, 3, QStringLiteral("t"), {}}));
        QCoreApplication::sendEvent(&receiver, &row);
        ASSERT_EQ(recorder.rows.size(), c.handedOn ? 1u : 0u) << c.handle;
        if (c.handedOn) {
            EXPECT_EQ(recorder.rows[0].handle, c.handle);
            EXPECT_EQ(recorder.rows[0].title, QStringLiteral("t"));
        }
    }
}

// A redirect to a 404 page counts as broken with value 3. 403, 500, an endless body, a stalled
// answer and a refused connection are not broken. Each case clears the tree and recorder and runs
// a check on a single link.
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
    const test::ClosedPort closed;
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.port());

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
        const store::BookmarkItem* item = link(c.address);
        runCheck();
        ASSERT_EQ(recorder.rows.size(), c.row ? 1u : 0u);
        if (c.row) {
            EXPECT_EQ(recorder.rows[0].handle, item->handle());
            EXPECT_EQ(recorder.rows[0].value, *c.row);
            EXPECT_EQ(recorder.rows[0].title, item->title());
            EXPECT_EQ(recorder.rows[0].address, c.address);
        }
        EXPECT_EQ(recorder.totals.checked, 1);
        EXPECT_EQ(recorder.totals.broken, c.row ? 1 : 0);
    }
    // The last request carries the user agent shown.
    EXPECT_EQ(server.lastUserAgent(), QByteArray("InetURL:/1.0"));
    EXPECT_EQ(played, static_cast<int>(std::size(cases)));
}

// Seven links, with a folder after the third and the fifth, make 9 records, 2 of them empty. The
// links are dealt in turn, so page0 to page5 fill one share each and page6 goes back to the first.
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
        ASSERT_EQ(shares[0].size(), 2u);
        EXPECT_EQ(shares[0][0].address, server.url(QStringLiteral("/page0")));
        EXPECT_EQ(shares[0][1].address, server.url(QStringLiteral("/page6")));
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
    const std::vector<QString> summary = {lineTexts(0).back(), lineTexts(1).back(), lineTexts(2).back(),
                                          lineTexts(3).back(), lineTexts(4).back()};
    EXPECT_EQ(summary[0], QStringLiteral("Bookmarks and directories : 9"));
    EXPECT_EQ(summary[1], QStringLiteral("Empty bookmarks : 2"));
    EXPECT_EQ(summary[2], QStringLiteral("Bookmarks verified online : 7"));
    EXPECT_EQ(summary[3], QStringLiteral("Broken links : 7"));
    EXPECT_TRUE(summary[4].startsWith(QStringLiteral("Seconds elapsed : "))) << summary[4].toStdString();
    EXPECT_TRUE(lineTexts(5).back().isEmpty());
}

TEST_F(LinkCheckerTest, ProgressLinesUseTheRunsTextsWithTwoSpacesAfterTheWorkerNumber) {
    const QString file = home.writeFile(QStringLiteral("de.ini"),
                                        "[PANEL]\n98=Faden\n99=Geprueft\n100=Kaputt\n101=Sekunden\n102=Eintraege\n");
    texts = foundation::LocalisedTexts(file, foundation::kLanguageEnglish);
    server.answerOthers({404});
    for (int n = 0; n < 8; ++n) {
        link(server.url(QStringLiteral("/page%1").arg(n)));
    }
    runCheck();
    // Worker 2 (line 1) took /page1 and /page7; its last line is its own tally, as no summary line
    // overwrites line 1 with a worker's text.
    const std::vector<QString> second = lineTexts(1);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], QStringLiteral("Faden 2 :  ") + server.url(QStringLiteral("/page1")));
    EXPECT_EQ(second[1], QStringLiteral("Faden 2 :  ") + server.url(QStringLiteral("/page7")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Faden 2 :  Geprueft : 2 ; Kaputt : 2 ; Sekunden : \\d+$"))
                    .match(second[2])
                    .hasMatch())
        << second[2].toStdString();
    EXPECT_EQ(second[3], QStringLiteral("Empty bookmarks : 0")) << "the summary takes the line over";
    EXPECT_EQ(lineTexts(0).back(), QStringLiteral("Eintraege : 8"));
}

// With only folders, nothing is requested, and both folders count as empty.
TEST_F(LinkCheckerTest, LinksWithoutAddressesStartNoWorker) {
    folder();
    folder();
    runCheck();
    EXPECT_EQ(recorder.totals.checked, 0);
    EXPECT_EQ(recorder.totals.empty, 2);
    EXPECT_EQ(server.requests(), 0);
}

// An empty tree gives start() nothing to do, so it returns false and the run stays idle.
TEST_F(LinkCheckerTest, EmptyTreeRunsNothing) {
    exchange::LinkCheckRun run(tree, &receiver, texts, kTimeouts);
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
        return text.endsWith(QStringLiteral(" :  http://localhost/bare"));
    }));
    EXPECT_FALSE(std::any_of(requested.begin(), requested.end(),
                             [](const QString& text) { return text.contains(QStringLiteral("mailto")); }));
}

// A connection closed without a status line is not broken, and the worker goes on to the next link
// in its share. Links 0, 6 and 12 fall to the first worker, and only link 12's 404 gives a row.
TEST_F(LinkCheckerTest, AHostThatHangsUpWithoutAnAnswerDoesNotEndTheShare) {
    server.answer(QStringLiteral("/missing"), {404});
    server.answerOthers({200, {}, {}, 0, LoopbackResponse::Behaviour::CloseWithoutStatus});
    // Worker 1 takes links 0, 6 and 12: two hang-ups, then a broken link.
    const store::BookmarkItem* missing = nullptr;
    for (int n = 0; n < 13; ++n) {
        const store::BookmarkItem* item =
            link(server.url(n == 12 ? QStringLiteral("/missing") : QStringLiteral("/close%1").arg(n)));
        if (n == 12) {
            missing = item;
        }
    }
    runCheck();
    const QStringList paths = server.requestedPaths();
    for (const char* path : {"/close0", "/close6", "/missing"}) {
        EXPECT_TRUE(paths.contains(QString::fromLatin1(path))) << path;
    }
    EXPECT_EQ(recorder.totals.checked, 13);
    EXPECT_EQ(recorder.totals.broken, 1);
    ASSERT_EQ(recorder.rows.size(), 1u);
    EXPECT_EQ(recorder.rows[0].handle, missing->handle());
}

// Each answer is delayed by 50 ms so requests are still in flight when the items are deleted.
// Deleting only after every worker has made a request means their rows are delivered to a tree
// without those items. Only the kept third may arrive, yet records stay at 25 (24 links and the
// folder) and all 24 count as checked.
TEST_F(LinkCheckerTest, RowsOfItemsDeletedWhileTheRunIsBusyNeverArrive) {
    LoopbackResponse slow{404};
    slow.delayMs = 50;
    server.answerOthers(slow);
    store::BookmarkItem* doomedFolder = folder();
    std::vector<store::BookmarkItem*> doomed{doomedFolder};
    std::set<std::uint32_t> kept;
    // A third of the links lie in a folder that goes, a third go on their own, a third stay.
    for (int n = 0; n < 24; ++n) {
        store::BookmarkItem* item =
            link(server.url(QStringLiteral("/page%1").arg(n)), n % 3 == 0 ? doomedFolder : nullptr);
        if (n % 3 == 1) {
            doomed.push_back(item);
        } else if (n % 3 == 2) {
            kept.insert(item->handle());
        }
    }
    exchange::LinkCheckRun run(tree, &receiver, texts, kTimeouts);
    ASSERT_TRUE(run.start());
    // Delete while requests are in flight; the event loop has not run yet, so every row still
    // waits to be delivered and meets the tree without the deleted items.
    ASSERT_TRUE(
        test::pollUntil([&] { return server.requests() >= exchange::kCheckWorkers; }, std::chrono::seconds(10)));
    tree.deleteItems(doomed);
    waitForSummary();
    run.wait();

    std::set<std::uint32_t> arrived;
    for (const exchange::CheckRow& row : recorder.rows) {
        const store::BookmarkItem* item = tree.itemForHandle(row.handle);
        ASSERT_NE(item, nullptr) << row.handle;
        EXPECT_EQ(row.title, item->title());
        arrived.insert(row.handle);
    }
    EXPECT_EQ(arrived, kept);
    EXPECT_EQ(recorder.rows.size(), kept.size());
    EXPECT_EQ(recorder.totals.records, 25) << "counted when the run started";
    EXPECT_EQ(recorder.totals.checked, 24);
}

// Each answer takes 150 ms and there are 60 links. Stop comes after six requests, and afterwards
// each worker may finish at most the request it had started. Every answered request is a 404, so
// checked must equal broken.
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

// Answers are held and both timeouts are long, so only stop() can end the silent request. The
// summary must still arrive within 15 seconds with no rows. Releasing the server before wait()
// lets the held connection end.
TEST_F(LinkCheckerTest, AStoppedRunLetsGoOfAServerThatSaysNothing) {
    server.holdAnswers(true);
    link(server.url(QStringLiteral("/silent")));
    // A silent transfer would only fail after a minute; the summary must not wait for it.
    exchange::LinkCheckRun run(tree, &receiver, texts, platform::HttpTimeouts{60, 60});
    ASSERT_TRUE(run.start());
    const QDeadlineTimer asked(10000);
    while (server.requests() < 1 && !asked.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(server.requests(), 1);
    run.stop();
    const QDeadlineTimer deadline(15000);
    while (!recorder.finished && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(recorder.finished) << "the silent request was not given up";
    EXPECT_TRUE(recorder.rows.empty());
    server.holdAnswers(false);
    run.wait();
}

// One run object is started twice. While the request is held, a second start() is refused. After
// each summary, the run accepts a new start, and the server sees one request per round.
TEST_F(LinkCheckerTest, ARunCanBeStartedAgainAfterItsSummary) {
    server.answerOthers({404});
    link(server.url(QStringLiteral("/a")));
    exchange::LinkCheckRun run(tree, &receiver, texts, kTimeouts);
    for (int round = 1; round <= 2; ++round) {
        recorder = Recorder();
        server.holdAnswers(true);
        ASSERT_TRUE(run.start());
        EXPECT_FALSE(run.start()) << "not while busy";
        server.holdAnswers(false);
        waitForSummary();
        EXPECT_EQ(recorder.totals.broken, 1);
    }
    run.wait();
    EXPECT_EQ(server.requests(), 2);
}

// http_proxy points at the loopback server and the link's own port is closed. The server receiving
// the full address as its request path shows the worker went through the proxy.
TEST_F(LinkCheckerTest, WorkersUseTheProxyOfTheEnvironment) {
    server.answerOthers({404});
    proxies.set("http_proxy", server.url(QString()).toLatin1());
    // Nothing listens there; only the proxy can answer for it.
    const test::ClosedPort closed;
    const QString address = QStringLiteral("http://127.0.0.1:%1/through").arg(closed.port());
    link(address);
    runCheck();
    EXPECT_TRUE(server.requestedPaths().contains(address));
    EXPECT_EQ(recorder.rows.size(), 1u);
}

TEST_F(LinkCheckerTest, ConnectivityTestReachesTheProxyTheWorkersWouldUse) {
    const QByteArray proxy = server.url(QString()).toLatin1();
    const test::ClosedPort deadProxyPort;
    const QByteArray deadProxy = QByteArray("http://127.0.0.1:") + QByteArray::number(deadProxyPort.port());
    const quint16 listening = server.port();
    const test::ClosedPort closedPort;
    const quint16 closed = closedPort.port();
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> environment;
        quint16 port;
        bool reached;
    };
    const Case cases[] = {
        {"direct", {}, listening, true},
        {"direct to a closed port", {}, closed, false},
        {"http_proxy", {{"http_proxy", proxy}}, closed, true},
        {"all_proxy", {{"all_proxy", proxy}}, closed, true},
        {"ALL_PROXY", {{"ALL_PROXY", proxy}}, closed, true},
        {"no_proxy names the host", {{"http_proxy", proxy}, {"no_proxy", "example.test,127.0.0.1"}}, closed, false},
        {"NO_PROXY names the host", {{"all_proxy", proxy}, {"NO_PROXY", "127.0.0.1"}}, closed, false},
        {"no_proxy names another host", {{"http_proxy", proxy}, {"no_proxy", "example.test"}}, closed, true},
        {"the proxy is down", {{"http_proxy", deadProxy}}, listening, false},
    };
    for (const Case& c : cases) {
        proxies.clear();
        for (const auto& [name, value] : c.environment) {
            proxies.set(name, value);
        }
        EXPECT_EQ(exchange::testInternetConnection(QStringLiteral("127.0.0.1"), c.port, 2), c.reached) << c.what;
    }
}

} // namespace
