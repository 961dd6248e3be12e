#include <benchmark/benchmark.h>

#include "car/damage/car_body_damage.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/scene/application.h"
#include "support/benchmark_runs.h"
#include "support/frames.h"
#include "support/plain_played_car.h"
#include "support/proving_ground.h"

namespace {

thread_local size_t g_Allocations = 0;

}  // namespace

void* operator new(size_t size) {
    ++g_Allocations;
    return std::malloc(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace NORV::Velkor {
namespace {

using namespace Testing;

/// Whole frames of a car in a steady drift, with scoring, sound, smoke and marks.
void DriftingFrame(benchmark::State& state) {
    CarConfiguration configuration;
    configuration.carAudioCommonSettings = {{"V8", 1, 1, 0.5f}};
    AddFlatGround();
    const Ref<CarProperties> hub = AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Mine);
    hub->Object().AddComponent<AudioListener>();
    if (!KeyDriver(hub->carController).AccelerateTo(100)) return state.SkipWithError("The car is too slow.");
    Press(Key::Right);
    RunSeconds(60);
    g_Allocations = 0;
    for (auto _ : state) Application::RunFrame(FrameLength);
    state.counters["allocations"] = benchmark::Counter(g_Allocations, benchmark::Counter::kAvgIterations);
    // So that a car which has spun out and stopped is not taken for a steady drift.
    state.counters["km/h"] = hub->carController->Speed();
    state.counters["drifting"] = hub->IsDrifting();
    Application::Shutdown();
}
BENCHMARK(DriftingFrame)->Unit(benchmark::kMillisecond)->Iterations(Testing::Runs(3000));

/// The main thread's share of the first dent in a body of 20,000 vertices, with the frame that shows it.
void DentABody(benchmark::State& state) {
    CarConfiguration configuration;
    AddFlatGround();
    const Ref<CarProperties> hub = AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Mine);
    const MeshPtr mesh = MeshBuilder().Ellipsoid({0, 0.8f, 0}, {0.9f, 0.6f, 2.3f}, 200).Build();
    const Ref<MeshRenderer> shell = AddMesh(*hub->Object().CreateChild("Body"), mesh, Materials::Lit());
    CarBodyDamage& damage = *hub->Part<CarDamageController>()->GetCarDamage<CarBodyDamage>();
    damage.AddMeshFilters({&shell, 1});
    state.counters["vertices"] = mesh->positions.size();
    for (auto _ : state) {
        state.PauseTiming();
        RunSeconds(0.3);
        damage.Repair();
        state.ResumeTiming();
        damage.Damage(3, {0.85f, 0.8f, 0.5f});
        Application::RunFrame(FrameLength);
    }
    Application::Shutdown();
}
BENCHMARK(DentABody)->Unit(benchmark::kMillisecond)->Iterations(Testing::Runs(200));

}  // namespace
}  // namespace NORV::Velkor
