// Goal: on the highway at 1280 x 720, a frame is drawn in at most 38.7 ms at the median at the high level and in at
// most 17.4 ms at the low level; after the first second no frame costs more than twice the median, nothing is compiled
// or sent to the graphics card as it is drawn while the road streams in, a step of the game (the simulation and all
// else but drawing) takes under 3 ms at the 99th percentile, and the game holds at most 400 MB. The argument is the
// level; work_ms is a frame's processor time, drawing threads included, which a busy machine does not stretch.
// Run it with the release build, one level to a run (--benchmark_filter=HighwayFrame/2/ for high), since each game
// leaves some of its memory to the next; beside bench_drive.scenario, and note the load average: the processor that
// draws is shared with whatever else runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>

#include "apps/game_host.h"
#include "driver/driver.h"
#include "driver/several_games.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/random.h"
#include "platform/render/graphics.h"
#include "support/benchmark_runs.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Levels[] = {"low", "med", "high", "ultra"};
/// The frames of the first second after the loading screen, which may still settle.
constexpr int SettlingFrames = 60;

double MillisecondsOn(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double WallMilliseconds() {
    return MillisecondsOn(CLOCK_MONOTONIC);
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Percentile(std::vector<double> samples, double share) {
    std::ranges::sort(samples);
    return samples[static_cast<size_t>(share * static_cast<double>(samples.size() - 1))];
}

/// A new player's car on the highway at speed, each frame simulated and drawn whole, as bench_drive.scenario measures.
void HighwayFrame(benchmark::State& state) {
    const char* level = Levels[state.range(0)];
    state.SetLabel(level);
    const Testing::TemporaryFolder folder;
    Testing::Driver driver;
    Log::SetConsoleEnabled(false);
    // The scenario's road: the seed places the car where its player starts, who has seen the tutorial.
    Random::InitState(1);
    GameHost game({.dataFolder = folder.Path(),
                   .display = GameOptions::Display::Offscreen,
                   .language = "en",
                   .quality = level,
                   .isClockHeld = true});
    game.Services()->Backend().PatchTitleData(Testing::TutorialSwitch::Key, ParseJson(Testing::TutorialSwitch::Off),
                                              false);
    driver.Attach(game);
    for (const char* line :
         {"wait view LoginView", "wait 0.5", "tap Guest", "wait probe game.initialized", "wait gone SceneLoaderView",
          "play career Drifter", "wait view HomeView", "tap Start", "tap Start",
          "wait view GameServerModeSelectionView", "tap Solo", "wait view GameServerMapSelectionView",
          "tap HighwayDefault", "wait view GamePlayView", "wait gone SceneLoaderView", "wait probe car.driven",
          "key Up down", "wait probe car.speed > 60"}) {
        driver.Run(line);
    }

    const int programsBefore = Graphics::ProgramsCompiledSincePrepared();
    const int uploadsBefore = Graphics::UploadsSincePrepared();
    std::vector<double> frames, steps, work, draws;
    for (auto _ : state) {
        const double start = WallMilliseconds(), stepStart = MillisecondsOn(CLOCK_THREAD_CPUTIME_ID),
                     workStart = MillisecondsOn(CLOCK_PROCESS_CPUTIME_ID);
        driver.Step();
        // In the game's own processor time, as the scenario's measure gives it, which other programs don't disturb.
        steps.push_back(MillisecondsOn(CLOCK_THREAD_CPUTIME_ID) - stepStart);
        const double drawStart = MillisecondsOn(CLOCK_THREAD_CPUTIME_ID);
        Graphics::DrawFrame();
        Graphics::Finish();
        draws.push_back(MillisecondsOn(CLOCK_THREAD_CPUTIME_ID) - drawStart);
        frames.push_back(WallMilliseconds() - start);
        work.push_back(MillisecondsOn(CLOCK_PROCESS_CPUTIME_ID) - workStart);
    }
    const std::vector<double> settled(frames.begin() + std::min<size_t>(SettlingFrames, frames.size()), frames.end());
    state.counters["frame_ms_p50"] = Percentile(settled, 0.5);
    state.counters["frame_ms_p99"] = Percentile(settled, 0.99);
    state.counters["frame_ms_most"] = Percentile(settled, 1);
    const auto settledOf = [&](const std::vector<double>& samples) {
        return std::vector<double>(samples.begin() + static_cast<ptrdiff_t>(frames.size() - settled.size()),
                                   samples.end());
    };
    const std::vector<double> settledSteps = settledOf(steps), settledWork = settledOf(work);
    // The processor time of the whole frame, the drawing threads' included: on a busy machine the wall clock's
    // slowest frames are mostly those whose drawing threads waited for a core, which this does not count.
    state.counters["work_ms_p50"] = Percentile(settledWork, 0.5);
    state.counters["work_ms_most"] = Percentile(settledWork, 1);
    state.counters["sim_ms_p99"] = Percentile(settledSteps, 0.99);
    state.counters["sim_ms_most"] = Percentile(settledSteps, 1);
    // The drawing thread's own processor time and the last frame's triangles, which other programs don't disturb.
    state.counters["draw_cpu_ms_p50"] = Percentile(settledOf(draws), 0.5);
    state.counters["triangles"] = Graphics::Statistics().triangles;
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["programs_in_play"] = Graphics::ProgramsCompiledSincePrepared() - programsBefore;
    state.counters["uploads_in_play"] = Graphics::UploadsSincePrepared() - uploadsBefore;
}
BENCHMARK(HighwayFrame)
    ->DenseRange(0, 3)
    ->Iterations(Testing::Runs(600, SettlingFrames + 1))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Velkor
