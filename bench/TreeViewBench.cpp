// The bookmark tree widget over 50,000 items: a model reset and the first layout, Expand all,
// Find next to the last item, and marking and deleting 1,000 scattered items; each beside the
// same work on the tree alone, without a view, as its reference.
#include "BenchTrees.h"

#include "foundation/AppContext.h"
#include "panel/CMultiTree.h"
#include "store/BookmarkDocument.h"
#include "store/TreeOperations.h"
#include "support/MutableTree.h"
#include "widgets/IconList.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mv;

namespace {

constexpr int kItems = 50000;
constexpr int kMarked = 1000;
// Title given to the last item in pre-order by refill, so a search starting at the first item has
// to pass the whole tree to reach it.
const QString kNeedle = QStringLiteral("Needle in the haystack");

// Every n-th item in pre-order, n chosen so that `count` of them spread over the whole tree.
std::vector<store::BookmarkItem*> scattered(const store::BookmarkTree& tree, int count) {
    std::vector<store::BookmarkItem*> items;
    // With 50,000 items and a count of 1000, step is 50 and the picks are the items at indices 49,
    // 99, …, 49999, exactly 1000 of them.
    const int step = tree.itemCount() / count;
    int index = 0;
    tree.forEachItem([&](store::BookmarkItem* item) {
        // The size check stops at count when the item count is not a multiple of it and the steps
        // would give one more.
        if (index++ % step == step - 1 && static_cast<int>(items.size()) < count) {
            items.push_back(item);
        }
    });
    return items;
}

store::BookmarkItem* lastItem(const store::BookmarkTree& tree) {
    store::BookmarkItem* last = nullptr;
    tree.forEachItem([&last](store::BookmarkItem* item) { last = item; });
    return last;
}

class TreeFixture {
public:
    // Members are built in declaration order, so folder_ exists before contextSetupIn uses it, and
    // the tree is filled before any view is made over it.
    explicit TreeFixture(bool withView)
        : context_(bench::contextSetupIn(folder_)), icons_(context_.browsers()), document_(&context_.browsers()) {
        refill();
        if (withView) {
            view_ = std::make_unique<panel::CMultiTree>(document_, context_, icons_);
            view_->resize(400, 600);
            view_->show();
            // The view's first layout and paint happen here, outside every timed loop.
            paint();
        }
    }

    store::BookmarkDocument& document() { return document_; }
    store::BookmarkTree& tree() { return mv::test::mutableTree(document_); }
    panel::CMultiTree& view() { return *view_; }
    // Lays the view out and draws what shows, as the first paint after a change does.
    void paint() { benchmark::DoNotOptimize(view_->grab()); }

    // Clearing, refilling and renaming happen inside one BulkChange, which ends when bulk leaves
    // scope at the end of refill.
    void refill() {
        const store::BookmarkTree::BulkChange bulk(tree());
        tree().clearAll();
        bench::fillTree(tree(), kItems);
        // The last item is looked up after the fill because the clear removed every earlier item.
        store::BookmarkItem* last = lastItem(tree());
        store::RecordEdit edit = store::RecordEdit::of(*last->record());
        edit.title = kNeedle;
        tree().editRecord(last, edit);
    }

private:
    QTemporaryDir folder_;
    foundation::AppContext context_;
    widgets::IconList icons_;
    store::BookmarkDocument document_;
    std::unique_ptr<panel::CMultiTree> view_;
};

void BM_TreeView_ResetAndFirstLayout(benchmark::State& state) {
    TreeFixture fixture(true);
    // Argument 1 expands every folder and paints once before timing, so the reset is measured over
    // an expanded tree.
    if (state.range(0) != 0) {
        fixture.view().expandAll();
        fixture.paint();
    }
    for (auto _ : state) {
        { const store::BookmarkTree::BulkChange reset(fixture.tree()); }
        fixture.paint();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TreeView_ExpandAll(benchmark::State& state) {
    TreeFixture fixture(true);
    for (auto _ : state) {
        // The collapse and its paint run with the timer paused, so only Expand all and the
        // following paint are measured.
        state.PauseTiming();
        fixture.view().collapseAll();
        fixture.paint();
        state.ResumeTiming();
        fixture.view().expandAll();
        fixture.paint();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_Reference_ExpandAll(benchmark::State& state) {
    TreeFixture fixture(false);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.document().setAllExpanded(false);
        state.ResumeTiming();
        fixture.document().setAllExpanded(true);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TreeView_FindNextToTheLastItem(benchmark::State& state) {
    TreeFixture fixture(true);
    store::BookmarkItem* first = fixture.tree().firstItem();
    store::BookmarkItem* last = lastItem(fixture.tree());
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration collapses the last item's folder and focuses the first item, so every
        // timed search starts from the same state.
        fixture.tree().setExpanded(last->parent(), false);
        fixture.view().focusItem(first);
        fixture.paint();
        state.ResumeTiming();
        // The search counts only if it lands exactly on the last item.
        if (fixture.view().findNext(QStringLiteral("needle")) != last) {
            state.SkipWithError("the needle was not found");
            break;
        }
        fixture.paint();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_Reference_FindNextToTheLastItem(benchmark::State& state) {
    TreeFixture fixture(false);
    store::BookmarkItem* first = fixture.tree().firstItem();
    for (auto _ : state) {
        // The same search from the first item, run straight on the tree with no view, focus or
        // paint.
        benchmark::DoNotOptimize(store::findNext(fixture.tree(), QStringLiteral("needle"), first));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TreeView_MarkAndDelete1000Scattered(benchmark::State& state) {
    TreeFixture fixture(true);
    for (auto _ : state) {
        state.PauseTiming();
        // Each round deleted 1000 items, so the tree is rebuilt to 50,000 items outside the
        // timing, and the picks are taken again because the old pointers belong to the cleared
        // tree.
        fixture.refill();
        fixture.view().expandAll();
        fixture.paint();
        const std::vector<store::BookmarkItem*> marked = scattered(fixture.tree(), kMarked);
        state.ResumeTiming();
        for (store::BookmarkItem* item : marked) {
            fixture.tree().setMarked(item, true);
        }
        // The marks set on the tree must show up as 1000 selected rows in the view; deleteMarked
        // runs only when that count matches.
        if (fixture.view().selectedCount() != kMarked || !fixture.view().deleteMarked()) {
            state.SkipWithError("the marked items were not deleted");
            break;
        }
        fixture.paint();
    }
    state.SetItemsProcessed(state.iterations() * kMarked);
}

void BM_Reference_MarkAndDelete1000Scattered(benchmark::State& state) {
    TreeFixture fixture(false);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.refill();
        // Expanding through the document keeps this reference in step with the expandAll of the
        // view benchmark.
        fixture.document().setAllExpanded(true);
        const std::vector<store::BookmarkItem*> marked = scattered(fixture.tree(), kMarked);
        state.ResumeTiming();
        for (store::BookmarkItem* item : marked) {
            fixture.tree().setMarked(item, true);
        }
        // The reference deletes the picked items through the document, with no selection and no
        // paint.
        fixture.document().deleteItems(marked);
    }
    state.SetItemsProcessed(state.iterations() * kMarked);
}

// Scrolling an expanded tree to its end lays out and draws one screenful, whatever the length.
void BM_TreeView_ScrollExpandedToTheEnd(benchmark::State& state) {
    TreeFixture fixture(true);
    fixture.view().expandAll();
    fixture.paint();
    QScrollBar& bar = *fixture.view().verticalScrollBar();
    for (auto _ : state) {
        // The scroll bar swaps between 0 and its maximum, so each iteration crosses the whole
        // expanded tree yet draws only one screenful.
        bar.setValue(bar.value() == bar.maximum() ? 0 : bar.maximum());
        fixture.paint();
    }
}

} // namespace

// Argument 0 measures the reset over a collapsed tree, and 1 over a fully expanded one.
BENCHMARK(BM_TreeView_ResetAndFirstLayout)->ArgName("expanded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeView_ExpandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_ExpandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeView_FindNextToTheLastItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_FindNextToTheLastItem)->Unit(benchmark::kMillisecond);
// Ten iterations, fixed, because each of them also rebuilds 50,000 items with the timer paused.
BENCHMARK(BM_TreeView_MarkAndDelete1000Scattered)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Reference_MarkAndDelete1000Scattered)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TreeView_ScrollExpandedToTheEnd)->Unit(benchmark::kMillisecond);
