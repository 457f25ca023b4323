// Undo of the largest single steps people take: deleting 10,000 items at once, and an import of
// 50,000 links. Each reports what the step itself holds in memory while it can be undone.
#include "BenchTrees.h"

#include "store/BookmarkDocument.h"
#include "store/UndoHistory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <memory>

using namespace mv;

namespace {

constexpr int kDatabaseItems = 50000;

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

struct Session {
    Session() : history(document) {}
    store::BookmarkDocument document;
    store::UndoHistory history;
};

void import(store::BookmarkDocument& document, int count) {
    document.addItems([count](store::BookmarkTree& tree) {
        bench::fillTree(tree, count);
        return true;
    });
}

// The topmost items that make up the first `count` items of the tree, whole folders at a time.
int subtreeSize(const store::BookmarkItem* item) {
    int size = 1;
    for (int row = 0; row < item->childCount(); ++row) {
        size += subtreeSize(item->child(row));
    }
    return size;
}

std::vector<store::BookmarkItem*> firstItems(const store::BookmarkDocument& document, int count) {
    std::vector<store::BookmarkItem*> items;
    int taken = 0;
    const store::BookmarkItem* root = document.tree().root();
    for (int row = 0; row < root->childCount() && taken < count; ++row) {
        store::BookmarkItem* item = root->child(row);
        items.push_back(item);
        taken += subtreeSize(item);
    }
    return items;
}

// What clearing the history gives back: the memory the undo step held.
void reportStepMemory(benchmark::State& state, Session& session) {
    const std::size_t before = heapInUse();
    session.history.clear();
    const std::size_t after = heapInUse();
    state.counters["step_bytes"] = static_cast<double>(before > after ? before - after : 0);
}

// Times the undo of the step `makeStep` takes on a fresh session; `undone` says whether the undo
// put the document back. The step's memory is reported once it is done again.
void timeUndo(benchmark::State& state, const std::function<void(Session&)>& makeStep,
              const std::function<bool(const store::BookmarkDocument&)>& undone) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        makeStep(*session);
        state.ResumeTiming();
        session->history.undo();
        state.PauseTiming();
        if (!undone(session->document)) {
            state.SkipWithError("the undo did not put the document back");
        }
        session->history.redo();
        reportStepMemory(state, *session);
        session.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UndoDelete(benchmark::State& state) {
    const int deleted = static_cast<int>(state.range(0));
    timeUndo(
        state,
        [deleted](Session& session) {
            import(session.document, kDatabaseItems);
            session.history.clear();
            session.document.deleteItems(firstItems(session.document, deleted));
        },
        [](const store::BookmarkDocument& document) { return document.tree().itemCount() >= kDatabaseItems; });
}

void BM_UndoImport(benchmark::State& state) {
    const int imported = static_cast<int>(state.range(0));
    timeUndo(
        state, [imported](Session& session) { import(session.document, imported); },
        [](const store::BookmarkDocument& document) { return document.tree().itemCount() == 0; });
}

} // namespace

BENCHMARK(BM_UndoDelete)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoImport)->Arg(50000)->Unit(benchmark::kMillisecond);
