// Bookmark HTML import and export of 50,000 links, the import's peak memory against the file's size, the duplicate
// finder on 100,000 records, and the whole-database outputs of the command-line tool (JSON listing, find, local times)
// beside the Qt-built forms they replaced.
#include "BenchTrees.h"

#include "exchange/BookmarkHtml.h"
#include "exchange/JsonListing.h"
#include "store/BookmarkDocument.h"
#include "store/IsoLocalTime.h"
#include "store/TreeOperations.h"
#include "support/MutableTree.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mv;

namespace {

// Every pass overwrites the same out.html. The byte counter takes the file's size after the last
// pass, so it assumes every pass writes a file of the same size.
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

// The input is made by exporting a filled tree once, inside a block, so the source tree is freed
// before timing starts.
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
        // Each pass imports into a fresh tree, under a folder added to that tree, and freeing the
        // tree is kept out of the timing.
        exchange::importBookmarkHtml(path, *tree, exchange::addImportFolder(*tree));
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// ru_maxrss is the highest resident size the process has reached so far, in kilobytes on Linux. It
// never goes down, which is why the import is measured in a freshly forked child.
long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The import's peak memory against the file's size, measured in a child process of its own so that
// what earlier benchmarks took does not hide it. The file holds long titles and addresses, as
// exports with descriptions and data addresses do, so that the bytes of the file weigh more than the
// records made of them.
void BM_ImportHtmlPeakMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.html"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Written by hand rather than exported, so each line can carry 900 padding bytes in its
        // address and 900 more in its title, about 1.85 KB a link, or roughly 176 MB for 100,000
        // links.
        file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n");
        const QByteArray padding(900, 'x');
        for (int n = 0; n < state.range(0); ++n) {
            file.write("<DT><A HREF=\"https://site" + QByteArray::number(n) + ".test/" + padding + "\">Page " +
                       QByteArray::number(n) + ' ' + padding + "</A>\n");
        }
        file.write("</DL><p>\n");
    }
    // Bytes over 1 << 20 (1,048,576), the unit the peak is reported in as well.
    const double fileMegabytes = static_cast<double>(QFile(path).size()) / (1 << 20);
    double peakMegabytes = 0;
    for (auto _ : state) {
        int report[2];
        // The pipe carries the child's measured growth back to the parent as one long.
        if (::pipe(report) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t child = ::fork();
        // The child takes its "before" reading after the fork, so the difference counts only what
        // this import added on top of the copied process.
        if (child == 0) {
            const long before = peakResidentKilobytes();
            auto tree = std::make_unique<store::BookmarkTree>();
            exchange::importBookmarkHtml(path, *tree, exchange::addImportFolder(*tree));
            const long grown = peakResidentKilobytes() - before;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &grown, sizeof grown);
            ::_exit(0);
        }
        long grown = 0;
        // This read waits until the child has written its number.
        [[maybe_unused]] const ssize_t got = ::read(report[0], &grown, sizeof grown);
        ::waitpid(child, nullptr, 0);
        ::close(report[0]);
        ::close(report[1]);
        // Kilobytes over 1024 give megabytes. Only the last pass is kept, and the registration
        // runs a single pass.
        peakMegabytes = static_cast<double>(grown) / 1024;
    }
    state.counters["file_MB"] = fileMegabytes;
    state.counters["peak_MB"] = peakMegabytes;
    // For example, a 500 MB peak on a 176 MB file gives about 2.8 bytes of memory per byte of
    // file.
    state.counters["peak_per_file_byte"] = peakMegabytes / fileMegabytes;
}

void BM_FindDuplicates(benchmark::State& state) {
    store::BookmarkTree tree;
    // The tree is built once, before timing, and every pass searches the same tree.
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::findDuplicates(tree));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ExportHtml)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHtml)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
// One pass only: every pass forks a process and imports a file of about 176 MB.
BENCHMARK(BM_ImportHtmlPeakMemory)->Arg(100000)->ArgName("links")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindDuplicates)->Arg(100000)->ArgName("records")->Unit(benchmark::kMillisecond);

namespace {

// Every fifth link loses its address: 10,000 empty bookmarks among 50,000 items.
void BM_ClearEmptyBookmarks(benchmark::State& state) {
    for (auto _ : state) {
        // All the setup is paused: a new document, its tree filled through mutableTree, and the
        // addresses cleared.
        state.PauseTiming();
        auto document = std::make_unique<store::BookmarkDocument>();
        store::BookmarkTree& tree = mv::test::mutableTree(*document);
        bench::fillTree(tree, static_cast<int>(state.range(0)));
        int n = 0;
        for (store::BookmarkItem* item = tree.firstItem(); item != nullptr; item = tree.nextInPreOrder(item)) {
            // Thanks to the short-circuit, only links (records with a fingerprint) advance n, so
            // folders do not shift the count. 50,000 items hold 49,500 links, and 9,900 of them
            // are cleared.
            if (item->record()->fingerprint != store::kNoFingerprint && ++n % 5 == 0) {
                store::RecordEdit edit = store::RecordEdit::of(*item->record());
                edit.address.clear();
                tree.editRecord(item, edit);
            }
        }
        state.ResumeTiming();
        // Only clearEmptyBookmarks is timed; freeing the document is paused as well.
        benchmark::DoNotOptimize(store::clearEmptyBookmarks(*document));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Three passes, since each pass rebuilds and edits the whole 50,000-item document off the clock.
BENCHMARK(BM_ClearEmptyBookmarks)->Arg(50000)->ArgName("records")->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// `ls --json` output: written item by item as UTF-8, beside the whole QJsonDocument it replaced.
void BM_JsonListing(benchmark::State& state) {
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The sink only adds up the size of each piece and returns true. Because bytes grows over
        // all passes, it already is the total the byte counter wants.
        exchange::Utf8Output out([&bytes](std::span<const char> piece) {
            bytes += piece.size();
            return true;
        });
        exchange::writeJsonListing(tree, out);
        benchmark::DoNotOptimize(out.finish());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Builds one JSON object per item and recurses into its children. A stored time that gives no
// valid local QDateTime becomes an empty string.
QJsonObject documentItem(const store::BookmarkTree& tree, const store::BookmarkItem* item) {
    const store::BookmarkRecord& record = *item->record();
    const auto iso = [](const store::SystemTime& time) {
        const QDateTime local = store::fromSystemTime(time);
        return local.isValid() ? local.toString(Qt::ISODate) : QString();
    };
    QJsonObject object{{QStringLiteral("title"), item->title()},
                       {QStringLiteral("address"), store::slotText(record.address)},
                       {QStringLiteral("browser"), record.browser},
                       {QStringLiteral("browserVariant"), record.browserVariant},
                       {QStringLiteral("hot"), tree.hotList().contains(item->handle())},
                       {QStringLiteral("visitCount"), record.visitCount},
                       {QStringLiteral("created"), iso(record.created)},
                       {QStringLiteral("lastVisited"), iso(record.lastVisited)}};
    if (item->childCount() > 0) {
        QJsonArray children;
        for (int row = 0; row < item->childCount(); ++row) {
            children.append(documentItem(tree, item->child(row)));
        }
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

void BM_ReferenceJsonDocument(benchmark::State& state) {
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Each pass rebuilds the whole array from the root's children, serialises it indented, and
        // converts it to QString and back to UTF-8. That round trip is part of the cost being
        // compared.
        QJsonArray top;
        for (int row = 0; row < tree.root()->childCount(); ++row) {
            top.append(documentItem(tree, tree.root()->child(row)));
        }
        const QByteArray text = QString::fromUtf8(QJsonDocument(top).toJson(QJsonDocument::Indented)).toUtf8();
        bytes += static_cast<std::size_t>(text.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// `find` with a rare term over titles and addresses, read in place from the slots, beside a
// QString made of each field and searched.
void BM_FindAll(benchmark::State& state) {
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    // The same term as in the file search: 50,000 links give "/articles/35000/".
    const QString term = QStringLiteral("/articles/%1/").arg(state.range(0) * 7 / 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::findAll(tree, term));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReferenceFindWithStrings(benchmark::State& state) {
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    const QString term = QStringLiteral("/articles/%1/").arg(state.range(0) * 7 / 10);
    for (auto _ : state) {
        std::vector<const store::BookmarkItem*> found;
        // The title is made into a QString for every item. The address is looked at only for
        // links, because folders carry kNoFingerprint. Both tests ignore case, and every match
        // goes into a vector that the optimiser must keep.
        tree.forEachItem([&](const store::BookmarkItem* item) {
            const store::BookmarkRecord& record = *item->record();
            if (item->title().contains(term, Qt::CaseInsensitive) ||
                (record.fingerprint != store::kNoFingerprint &&
                 store::slotText(record.address).contains(term, Qt::CaseInsensitive))) {
                found.push_back(item);
            }
        });
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Stored times as ISO text: one zone lookup for all, beside a conversion per time.
std::vector<store::SystemTime> spreadTimes(int count) {
    // Times start at local midnight on the first day of the year 2019 and step 7,919 seconds
    // apart, so 100,000 of them span about 9,166 days, just over 25 years, and cross many changes
    // of zone offset.
    std::vector<store::SystemTime> times;
    times.reserve(static_cast<std::size_t>(count));
    const QDateTime start(QDate(2019, 1, 1), QTime(0, 0));
    for (int n = 0; n < count; ++n) {
        times.push_back(store::toSystemTime(start.addSecs(std::int64_t{n} * 7919)));
    }
    return times;
}

void BM_IsoLocalTime(benchmark::State& state) {
    const std::vector<store::SystemTime> times = spreadTimes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The IsoLocalTime is made inside the loop, so its single zone lookup is paid again on
        // every pass.
        store::IsoLocalTime iso;
        for (const store::SystemTime& time : times) {
            benchmark::DoNotOptimize(iso.text(time).data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReferenceIsoPerTime(benchmark::State& state) {
    const std::vector<store::SystemTime> times = spreadTimes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const store::SystemTime& time : times) {
            // Each time goes through its own QDateTime and ISO string, then Latin-1, with an empty
            // result for an invalid time.
            const QDateTime local = store::fromSystemTime(time);
            benchmark::DoNotOptimize(local.isValid() ? local.toString(Qt::ISODate).toLatin1() : QByteArray());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Each new output beside the Qt-built form it is measured against, on the same input sizes.
BENCHMARK(BM_JsonListing)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceJsonDocument)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFindWithStrings)->Arg(50000)->ArgName("links")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsoLocalTime)->Arg(100000)->ArgName("times")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceIsoPerTime)->Arg(100000)->ArgName("times")->Unit(benchmark::kMillisecond);
