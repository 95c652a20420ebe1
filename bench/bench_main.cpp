// The benchmarks' main when the window is built: the windows the benchmarks
// kept and the one application go at its end, in that order, so that
// nothing of Qt is left to the exit handlers.
#include "bench_window.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qudrim::bench::endApplication();
    return 0;
}
