// Goals: a screen of 300 widgets takes at most 10 draw calls, and under 0.2 ms of layout and batching while nothing
// changes; a list of 10,000 rows keeps only the visible ones alive.
#include <benchmark/benchmark.h>

#include "platform/canvas/canvas_batch.h"
#include "platform/scene/application.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {
namespace {

Kit::Screen NewScreen() {
    const Ref<SceneObject> root = SceneObject::Create("Screen");
    root->AddComponent<Canvas>();
    const Kit::Screen screen(*root);
    screen.Backdrop();
    return screen;
}

/// Fifty cards of six widgets each. Returns one of the labels.
Ref<Text> BuildWidgets() {
    const auto grid = NewScreen().Grid(10, Kit::Space::Tight);
    Ref<Text> label;
    for (int index = 0; index < 50; ++index) {
        const auto card = grid.CardButton().Pad(Kit::Space::Tight).Spacing(0);
        card.Icon("speed");
        label = card.Caption().Literal("Top speed");
        card.ProgressBar()->SetFillAmount(0.5f);
        card.Chip().Literal("جديد");
        card.Badge().Literal("3");
    }
    return label;
}

void ThreeHundredWidgets(benchmark::State& state) {
    const Ref<Text> label = BuildWidgets();
    CanvasBatch batch;
    batch.Update();
    for (int frame = 0; auto _ : state) {
        if (state.range(0)) label->SetText(std::to_string(++frame));
        batch.Update();
    }
    state.counters["draw_calls"] = batch.List().DrawCallCount();
    Application::Shutdown();
}
BENCHMARK(ThreeHundredWidgets)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ScrollingTenThousandRows(benchmark::State& state) {
    const Ref<RecyclingList> list = NewScreen().List([](Kit::Box cell) { cell.Card().Label(); });
    list->fillCell = {list, [](SceneObject& cell, int index) {
                          cell.GetComponentInChildren<Text>()->SetText(std::to_string(index));
                      }};
    list->SetTotalCount(10000);
    CanvasBatch batch;
    for (int frame = 0; auto _ : state) {
        list->SetOffset({0, ++frame % 20000 * 40});
        Application::RunFrame(1.0 / 60);
        batch.Update();
    }
    state.counters["cells_made"] = list->content->Object().ChildCount();
    Application::Shutdown();
}
BENCHMARK(ScrollingTenThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Velkor
