// Goal: while crossing cells at 250 km/h, streaming takes at most 2 ms of any frame on the main thread, and memory
// after 20 km is within 5 % of that after 2 km.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "content/world/map_plan.h"
#include "content/world/world_content.h"
#include "platform/base/speed.h"
#include "platform/scene/application.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "support/benchmark_runs.h"
#include "world/data/car_spawn_target_data.h"
#include "world/data/map_keys.h"

namespace NORV::Velkor {
namespace {

constexpr double FrameSeconds = 1.0 / 60;
constexpr float Speed = KmhToMetresPerSecond(250);

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// What the heap holds for live objects, apart from the room that it keeps from what was freed.
double HeapInUseMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

/// A point that goes round a square of that half side, at that distance from its start.
Vector3 AroundTheSquare(float halfSide, float distance) {
    const float side = 2 * halfSide;
    const float along = std::fmod(distance, 4 * side);
    const int leg = static_cast<int>(along / side);
    const float t = along - static_cast<float>(leg) * side - halfSide;
    switch (leg) {
        case 0:
            return {t, 0, -halfSide};
        case 1:
            return {halfSide, 0, t};
        case 2:
            return {-t, 0, halfSide};
        default:
            return {-halfSide, 0, -t};
    }
}

/// The streamer's target goes round the map at 250 km/h in frames of real time. The world has no car, so whatever a
/// frame costs the main thread beyond an idle one is the streaming's: cells' loads that complete, their builders,
/// their colliders and their unloading. The argument is the map.
void CrossingCellsAt250(benchmark::State& state) {
    const auto map = static_cast<GameplayMapType>(state.range(0));
    state.SetLabel(std::string(EnumName(map)));
    RegisterWorldContent();
    Catalogue::LoadScene(EnumName(map));
    const Ref<SceneObject> target = Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget;
    const float halfSide = MapPlan::Of(map)->design.halfSize * 0.8f;
    target->SetPosition(AroundTheSquare(halfSide, 0));
    Application::WaitForPendingWork();
    for (int frame = 0; frame < 120; ++frame) Application::RunFrame(FrameSeconds);
    Application::WaitForPendingWork();

    const Owner counter;
    int cellChanges = 0;
    Scenes::Loaded().Add(&counter, [&] { ++cellChanges; });
    Scenes::Unloaded().Add(&counter, [&] { ++cellChanges; });
    std::vector<double> frames;
    double idle = 1e9, at2Km = 0, at20Km = 0, heapAt2Km = 0, heapAt20Km = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const double start = ThreadMilliseconds();
        Application::RunFrame(FrameSeconds);
        idle = std::min(idle, ThreadMilliseconds() - start);
    }
    // In metres: just past the first figure's mark where the benchmark is to run briefly.
    const float distance = Testing::IsRunOnce() ? 2'100 : 20'000;
    for (auto _ : state) {
        float travelled = 0;
        auto next = std::chrono::steady_clock::now();
        while (travelled < distance) {
            next += std::chrono::microseconds(static_cast<int>(FrameSeconds * 1e6));
            travelled += Speed * static_cast<float>(FrameSeconds);
            target->SetPosition(AroundTheSquare(halfSide, travelled));
            const double start = ThreadMilliseconds();
            Application::RunFrame(FrameSeconds);
            frames.push_back(ThreadMilliseconds() - start);
            if (at2Km == 0 && travelled >= 2'000) {
                at2Km = ResidentMegabytes();
                heapAt2Km = HeapInUseMegabytes();
            }
            std::this_thread::sleep_until(next);
        }
        at20Km = ResidentMegabytes();
        heapAt20Km = HeapInUseMegabytes();
    }
    std::ranges::sort(frames);
    state.counters["cells_loaded_or_unloaded"] = cellChanges;
    state.counters["idle_frame_ms"] = idle;
    state.counters["frame_ms_p50"] = frames[frames.size() / 2];
    state.counters["frame_ms_p99"] = frames[frames.size() * 99 / 100];
    state.counters["frame_ms_max"] = frames.back();
    state.counters["streaming_ms_max"] = frames.back() - idle;
    state.counters["rss_mb_2km"] = at2Km;
    state.counters["rss_mb_20km"] = at20Km;
    state.counters["rss_growth_pct"] = (at20Km - at2Km) / at2Km * 100;
    state.counters["heap_in_use_mb_2km"] = heapAt2Km;
    state.counters["heap_in_use_mb_20km"] = heapAt20Km;
    Application::Shutdown();
}
BENCHMARK(CrossingCellsAt250)
    ->ArgName("map")
    ->DenseRange(0, static_cast<int>(GameplayMapType::CityMap))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Velkor
