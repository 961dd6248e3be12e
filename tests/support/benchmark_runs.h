#pragma once

// How much a benchmark does. A figure wants many runs; the checks before a merge want only to see that every benchmark
// still runs to its end, and set VELKOR_BENCHMARK_ONCE for that.
//
//     BENCHMARK(StoreReceiptsOneAfterAnother)->Iterations(Testing::Runs(300));

#include <cstdint>

namespace NORV::Testing {

/// Whether the environment holds VELKOR_BENCHMARK_ONCE: each benchmark is to run as briefly as it can, and its figures
/// mean nothing.
bool IsRunOnce();

/// `iterations`, or `least` while each benchmark is to run once: as few as its figures can be taken from.
std::int64_t Runs(std::int64_t iterations, std::int64_t least = 1);

}  // namespace NORV::Testing
