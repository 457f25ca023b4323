// The window program over a database of 50,000 links: from nothing to a drawn, usable main window
// with the database open (what a start costs after the splash), and the Open command on a running
// window; each beside loading the same file into a document alone, without windows, as its
// reference.
#include "BenchTrees.h"

#include "foundation/AppContext.h"
#include "shell/CMainFrame.h"
#include "shell/CMarkvaultDoc.h"
#include "store/BookmarkDocument.h"
#include "support/MutableTree.h"
#include "widgets/IconList.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mv;

namespace {

constexpr int kItems = 50000;

class QuietMessages : public widgets::MessageBoxes {
public:
    bool show(widgets::MessageKind, const QString&, QWidget*) override { return true; }
};

// A saved database of kItems links, made once for every benchmark of this program.
const QString& databasePath() {
    static const QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("links.mvd"));
        store::BookmarkDocument document;
        bench::fillTree(mv::test::mutableTree(document), kItems);
        if (!document.saveAs(file).ok()) {
            return QString();
        }
        return file;
    }();
    return path;
}

// The steps of a start from the application context on: the frame, the open database, the first
// layout and paint of the window.
class Start {
public:
    Start() : context_(bench::contextSetupIn(folder_)), icons_(context_.browsers()), document_(&context_.browsers()) {
        frame_ = std::make_unique<shell::CMainFrame>(context_, document_, icons_, messages_);
        frame_->doc().openDocument(databasePath());
        frame_->show();
        benchmark::DoNotOptimize(frame_->grab());
    }
    shell::CMainFrame& frame() { return *frame_; }
    const store::BookmarkDocument& document() const { return document_; }

private:
    QTemporaryDir folder_;
    foundation::AppContext context_;
    widgets::IconList icons_;
    store::BookmarkDocument document_;
    QuietMessages messages_;
    std::unique_ptr<shell::CMainFrame> frame_;
};

void BM_LoadReference(benchmark::State& state) {
    databasePath(); // written once, outside the measurement
    for (auto _ : state) {
        store::BookmarkDocument document;
        benchmark::DoNotOptimize(document.open(databasePath(), {}).ok());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_LoadReference)->Unit(benchmark::kMillisecond);

void BM_StartToUsableWindow(benchmark::State& state) {
    databasePath();
    for (auto _ : state) {
        const Start start;
        if (start.document().tree().itemCount() != kItems) {
            state.SkipWithError("the database did not open");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_StartToUsableWindow)->Unit(benchmark::kMillisecond);

void BM_OpenCommand(benchmark::State& state) {
    Start start;
    for (auto _ : state) {
        start.frame().doc().openDocument(databasePath());
        benchmark::DoNotOptimize(start.frame().grab());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMillisecond);

} // namespace
