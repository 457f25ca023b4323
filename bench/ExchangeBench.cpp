// Bookmark HTML import and export of 50,000 links, and the duplicate finder on 100,000 records.
#include "BenchTrees.h"

#include "exchange/BookmarkHtml.h"
#include "store/BookmarkDocument.h"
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
        auto document = std::make_unique<store::BookmarkDocument>();
        store::BookmarkTree& tree = document->tree();
        bench::fillTree(tree, static_cast<int>(state.range(0)));
        int n = 0;
        for (store::BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
            if (item->record()->fingerprint != store::kNoFingerprint && ++n % 5 == 0) {
                store::RecordEdit edit = store::RecordEdit::of(*item->record());
                edit.address.clear();
                tree.editRecord(item, edit);
            }
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(store::clearEmptyBookmarks(*document));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ClearEmptyBookmarks)->Arg(50000)->ArgName("records")->Unit(benchmark::kMillisecond)->Iterations(3);
