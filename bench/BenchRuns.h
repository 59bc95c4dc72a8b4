// How often a benchmark repeats what it measures. With TRV_BENCH_SHORT=1 (the
// test suite's run of every benchmark) each measure runs once, with its
// shortest window: that shows the benchmark still runs to its end, not how
// fast. scripts/bench runs the full counts.
#pragma once

#include <QtGlobal>

inline bool BenchShort()
{
    return qEnvironmentVariableIntValue("TRV_BENCH_SHORT") != 0;
}

inline int BenchRuns(int full)
{
    return BenchShort() ? 1 : full;
}
