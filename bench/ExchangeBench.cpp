// Bookmark HTML import and export of 50,000 links, and the duplicate finder on 100,000 records.
#include "BenchTrees.h"

#include "exchange/BookmarkHtml.h"
#include "store/TreeOperations.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mv;

namespace {

void BM_ExportHtml(benchmark::State& state) {
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.html"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(exchange::exportBookmarkHtml(path, tree));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void BM_ImportHtml(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.html"));
    {
        store::BookmarkTree source;
        bench::fillTree(source, static_cast<int>(state.range(0)));
        exchange::exportBookmarkHtml(path, source);
    }
    for (auto _ : state) {
        auto tree = std::make_unique<store::BookmarkTree>();
        exchange::importBookmarkHtml(path, *tree, exchange::addImportFolder(*tree));
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void BM_FindDuplicates(benchmark::State& state) {
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::findDuplicates(tree));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ExportHtml)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHtml)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDuplicates)->Arg(100000)->ArgName("records")->Unit(benchmark::kMillisecond);

namespace {

// Every fifth link loses its address: 10,000 empty bookmarks among 50,000 items.
void BM_ClearEmptyBookmarks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<store::BookmarkTree>();
        bench::fillTree(*tree, static_cast<int>(state.range(0)));
        int n = 0;
        for (store::BookmarkRecord* record : tree->recordList()) {
            if (record->fingerprint != store::kNoFingerprint && ++n % 5 == 0) {
                record->fingerprint = store::kNoFingerprint;
            }
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(store::clearEmptyBookmarks(*tree));
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ClearEmptyBookmarks)->Arg(50000)->ArgName("records")->Unit(benchmark::kMillisecond)->Iterations(3);
