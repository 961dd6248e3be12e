#include <benchmark/benchmark.h>

#include "platform/scene/application.h"
#include "platform/scene/scene.h"

namespace NORV {
namespace {

class Spinner : public Component {
    void OnFrame() override { benchmark::DoNotOptimize(m_Angle += Time::Delta()); }

    float m_Angle = 0;
};

Routine WaitLong() {
    co_await Seconds(1e9);
}

/// 20,000 objects, 2,000 of them with a frame hook and 1,000 with a waiting routine.
void FrameOverManyObjects(benchmark::State& state) {
    for (int i = 0; i < 20'000; ++i) {
        const Ref<SceneObject> object = SceneObject::Create("Object");
        const Ref<Component> idle = object->AddComponent<Component>();
        if (i % 10 == 0) object->AddComponent<Spinner>();
        if (i % 20 == 1) idle->StartRoutine(WaitLong());
    }
    Application::RunFrame(0.02);
    for (auto _ : state) Application::RunFrame(1.0 / 60);
    Application::Shutdown();
}
BENCHMARK(FrameOverManyObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV
