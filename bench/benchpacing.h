#pragma once
// The engines' slicing as the benchmarks use it: the program's own, or, with
// BENCH_WHOLE_UNITS=1 in the environment, each part or source in one copy
// with no keep-alive (the engines before they copied in slices), to measure
// what the slicing costs on a busy machine.
#include "platform/slicedcopy.h"

#include <QtGlobal>
#include <chrono>
#include <limits>

inline corvane::CopyPacing benchPacing()
{
    corvane::CopyPacing pacing;
    if (qEnvironmentVariableIntValue("BENCH_WHOLE_UNITS") == 1) {
        pacing.keepAliveInterval = std::chrono::hours(24);
        pacing.firstSlice = pacing.smallestSlice = pacing.largestSlice = std::numeric_limits<int64_t>::max();
    }
    return pacing;
}
