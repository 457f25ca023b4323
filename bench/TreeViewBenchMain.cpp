// Google Benchmark's main with a QApplication, for the benchmarks of widgets. Without a display
// named for it the widgets draw off screen.
#include "RunBenchmarks.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return mv::bench::runBenchmarks(argc, argv);
}
