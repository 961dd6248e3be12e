// Goal: the whole HUD costs under 0.3 ms and 15 draw calls a frame.
#include <benchmark/benchmark.h>

#include "apps/game_host.h"
#include "driver/driver.h"
#include "platform/canvas/canvas_batch.h"
#include "support/benchmark_runs.h"
#include "support/frames.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/game_play_view.h"

namespace NORV::Velkor {
namespace {

constexpr int FramesPerTurn = 30;

double ProcessorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> samples) {
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

/// The car slides round the drift square while the HUD is switched on and off; its cost is the difference between the
/// frames, each with its layout and batching.
void HudWhileDriving(benchmark::State& state) {
    const Testing::TemporaryFolder folder;
    Testing::Driver driver;
    Log::SetConsoleEnabled(false);
    GameHost game(
        {.dataFolder = folder.Path(), .display = GameOptions::Display::None, .language = "en", .isClockHeld = true});
    driver.Attach(game);
    for (const char* line :
         {"wait view LoginView", "tap Guest", "wait probe game.initialized", "wait gone SceneLoaderView",
          "play career Drifter", "play start", "wait gone SceneLoaderView", "car place 180 -560 0", "key Up down",
          "key Right down", "wait 3"}) {
        driver.Run(line);
    }

    SceneObject& hud = ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>()->Object();
    CanvasBatch batch;
    std::vector<double> with, without;
    for (auto _ : state) {
        for (const bool isShown : {false, true}) {
            hud.SetActive(isShown);
            for (int frame = 0; frame < FramesPerTurn; ++frame) {
                const double start = ProcessorMilliseconds();
                driver.Step();
                batch.Update();
                (isShown ? with : without).push_back(ProcessorMilliseconds() - start);
            }
        }
    }
    state.counters["hud_ms"] = Median(with) - Median(without);
    state.counters["draw_calls"] = batch.List().DrawCallCount();
}
BENCHMARK(HudWhileDriving)->Iterations(Testing::Runs(40))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Velkor
