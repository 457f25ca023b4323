// Google Benchmark's main with a QCoreApplication, for benchmarks that need Qt's event loop.
#include "RunBenchmarks.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return mv::bench::runBenchmarks(argc, argv);
}
