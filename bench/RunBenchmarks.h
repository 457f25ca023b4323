#pragma once

#include <benchmark/benchmark.h>

namespace mv::bench {

// Google Benchmark's own main, for programs that first set up the Qt application they need.
inline int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace mv::bench
