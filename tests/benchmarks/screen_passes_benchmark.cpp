// What the passes after the scene cost at 1280 x 720, apart from the scene itself: edge smoothing, bloom, the colour
// table and the scaling up to the window, at each level's preset. The scene is one quad, so that nearly all of a frame
// is those passes. Run it with the release build and LP_NUM_THREADS=1, so that a pass costs what it costs on one core;
// min_ms, the quickest frame, is the figure that a busy machine disturbs least.
#include <benchmark/benchmark.h>

#include "core/settings/device_settings.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"
#include "support/benchmark_runs.h"

namespace NORV::Velkor {
namespace {

void ScreenPasses(benchmark::State& state) {
    const auto quality = static_cast<GraphicQuality>(state.range(0));
    const bool isLow = quality == GraphicQuality::Low;
    state.SetLabel(isLow ? "low" : "high");
    Window window({.width = 1280, .height = 720, .offscreen = true});
    // As the settings' presets have them.
    SetQualityLevel(quality);
    ApplyGraphicPreset({.resolution = isLow ? 0.9f : 1, .isBloom = !isLow, .isVignet = !isLow});
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = Colors::Blue;
    camera->Object().SetPosition({0, 0, -10});
    const Ref<SceneObject> thing = SceneObject::Create("Thing");
    thing->SetLocalScale(Vector3(4));
    AddMesh(*thing, Mesh::Quad(), Materials::Unlit(Colors::White));
    Graphics::DrawFrame();
    Graphics::Finish();

    double quickest = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Graphics::DrawFrame();
        Graphics::Finish();
        quickest = std::min(
            quickest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["min_ms"] = quickest;
    Application::Shutdown();
}
BENCHMARK(ScreenPasses)->Arg(0)->Arg(2)->Iterations(Testing::Runs(200))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Velkor
