// What keeping the user's data safe costs: a document save with and without rotating backups
// (the save without them is the reference), and an HTML import nested as deep as the nesting
// limit allows, whose reference is the same number of links in one flat folder.
#include "BenchTrees.h"

#include "exchange/BookmarkHtml.h"
#include "store/BookmarkDocument.h"
#include "support/MutableTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace mv;

namespace {

// arg 0: records; arg 1: backups on.
void BM_DocumentSave(benchmark::State& state) {
    QTemporaryDir dir;
    store::BookmarkDocument document;
    bench::fillTree(mv::test::mutableTree(document), static_cast<int>(state.range(0)));
    store::BackupPolicy policy;
    policy.enabled = state.range(1) != 0;
    policy.root = dir.filePath(QStringLiteral("backups"));
    document.setBackupPolicy(policy);
    document.setLocking(dir.filePath(QStringLiteral("locks")), std::chrono::milliseconds(0));
    const QString path = dir.filePath(QStringLiteral("bench.mvd"));
    if (!document.saveAs(path)) {
        state.SkipWithError("first save failed");
        return;
    }
    for (auto _ : state) {
        if (!document.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// `links` links in a chain of `depth` folders, every folder holding its share.
QByteArray nestedHtml(int links, int depth) {
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    const int perFolder = (links + depth - 1) / depth;
    int written = 0;
    for (int level = 0; level < depth; ++level) {
        html += "<DT><H3 ADD_DATE=\"1\">Folder " + QByteArray::number(level) + "</H3>\n<DL><p>\n";
        for (int n = 0; n < perFolder && written < links; ++n, ++written) {
            html += "<DT><A HREF=\"https://site" + QByteArray::number(written) + ".example.test/page\">Page " +
                    QByteArray::number(written) + "</A>\n";
        }
    }
    for (int level = 0; level < depth; ++level) {
        html += "</DL><p>\n";
    }
    return html + "</DL><p>\n";
}

// arg 0: links; arg 1: folders deep (1: the flat reference).
void BM_ImportNestedHtml(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(nestedHtml(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) < 0) {
        state.SkipWithError("cannot write the input");
        return;
    }
    file.close();
    for (auto _ : state) {
        auto tree = std::make_unique<store::BookmarkTree>();
        {
            const store::BookmarkTree::BulkChange bulk(*tree);
            benchmark::DoNotOptimize(exchange::importBookmarkHtml(path, *tree, exchange::addImportFolder(*tree)));
        }
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DocumentSave)->Args({50000, 0})->Args({50000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportNestedHtml)
    ->Args({50000, 1})
    ->Args({50000, 999})
    ->Args({20000, 20000})
    ->Unit(benchmark::kMillisecond);
