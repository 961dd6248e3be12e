#include <benchmark/benchmark.h>

#include "platform/scene/application.h"
#include "support/proving_ground.h"

namespace NORV {
namespace {

/// One frame of exactly one physics step, with every car sliding round a circle of its own.
void PhysicsStepWithCars(benchmark::State& state) {
    Testing::AddFlatGround();
    Testing::SelectPreset("Drift");
    for (int index = 0; index < state.range(0); ++index) {
        const Ref<VehicleController> car = Testing::AddSedan(Vector3(index % 6, 0, index / 6) * 700.0f);
        car->isExternallyControlled = true;
        car->inputs = {.throttle = 0.8f, .steer = 1};
    }
    for (auto _ : state) Application::RunFrame(Time::PhysicsStepLength);
    Application::Shutdown();
}
BENCHMARK(PhysicsStepWithCars)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV
