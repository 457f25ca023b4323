// The link check against a loopback server that answers each request after 20 ms: six workers
// bound the rate at 300 links per second. The server counts connections, which shows whether
// each worker's client keeps its connection alive.
#include "exchange/CheckReceiver.h"
#include "exchange/LinkChecker.h"
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"

#include "support/LoopbackHttpServer.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

using namespace mv;

namespace {

// Ignores rows and lines, keeps the final checked count and quits the loop, so that loop.exec() in
// the benchmark returns only when the run reports that it is done.
class Waiter : public exchange::CheckConsumer {
public:
    explicit Waiter(QEventLoop& loop) : loop_(loop) {}
    void checkRow(const exchange::CheckRow&) override {}
    void checkLine(int, const QString&) override {}
    void checkDone(const exchange::CheckTotals& totals) override {
        checked = totals.checked;
        loop_.quit();
    }
    int checked = 0;

private:
    QEventLoop& loop_;
};

void BM_LinkCheck(benchmark::State& state) {
    test::LoopbackHttpServer server;
    test::LoopbackResponse answer{200};
    answer.delayMs = 20;
    server.answerOthers(answer);
    store::BookmarkTree tree;
    // The number of bookmarks, one per distinct path on the server, each with its own fingerprint;
    // the registration below uses 1000.
    const auto links = static_cast<int>(state.range(0));
    for (int n = 0; n < links; ++n) {
        const QString address = server.url(QStringLiteral("/page/%1").arg(n));
        tree.createItem({QStringLiteral("Page %1").arg(n), store::computeFingerprint(address), address}, tree.root());
    }
    const foundation::LocalisedTexts texts(QString(), foundation::kLanguageEnglish);
    for (auto _ : state) {
        QEventLoop loop;
        Waiter waiter(loop);
        exchange::CheckReceiver receiver(waiter, &tree);
        exchange::LinkCheckRun run(tree, &receiver, texts);
        run.start();
        // The main thread only waits here, which is why the benchmark is timed in real time.
        loop.exec();
        run.wait();
        // Any shortfall against the number of links marks the benchmark as failed rather than
        // reporting a faster time.
        if (waiter.checked != links) {
            state.SkipWithError("not every link was checked");
        }
    }
    state.SetItemsProcessed(state.iterations() * links);
    // Each worker finishes at most one link per 20 ms answer, which is 50 a second, so the bound
    // is 50 times kCheckWorkers.
    state.counters["bound_links_per_s"] = exchange::kCheckWorkers * 1000.0 / answer.delayMs;
    // With one connection per link this would be about 1000; clients that keep their connections
    // alive give about one per worker.
    state.counters["connections_per_run"] =
        static_cast<double>(server.connections()) / static_cast<double>(state.iterations());
}

} // namespace

// Three runs of 1000 links each, fixed, because every run takes at least 1000 / bound seconds.
BENCHMARK(BM_LinkCheck)->Arg(1000)->ArgName("links")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
