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
