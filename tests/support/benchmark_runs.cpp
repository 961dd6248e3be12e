#include "support/benchmark_runs.h"

#include <cstdlib>

namespace NORV::Testing {

bool IsRunOnce() {
    const char* once = std::getenv("VELKOR_BENCHMARK_ONCE");
    return once && *once;
}

std::int64_t Runs(std::int64_t iterations, std::int64_t least) {
    return IsRunOnce() ? least : iterations;
}

}  // namespace NORV::Testing
