/*
 * Times two hot paths of the engine: a frame over a scene of many mostly idle objects, and the
 * raise of an event with ten listeners. The replaced global operator new adds one to a counter of
 * its own thread before it hands over to malloc, and the event benchmark reads that counter on
 * both sides of each raise. A raise that allocates makes that benchmark end in an error.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

#include "core/data/event_channel.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"

namespace {

thread_local size_t g_Allocations = 0;

}  // namespace

void* operator new(size_t size) {
    ++g_Allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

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
        // Spinners go to 0, 10, 20 and routines to 1, 21, 41, so no object has both.
        if (i % 10 == 0) object->AddComponent<Spinner>();
        if (i % 20 == 1) idle->StartRoutine(WaitLong());
    }
    // Whatever the first frame does for new objects stays out of the timing.
    Application::RunFrame(0.02);
    for (auto _ : state) Application::RunFrame(1.0 / 60);
    Application::Shutdown();
}
BENCHMARK(FrameOverManyObjects)->Unit(benchmark::kMillisecond);

struct Tally : Owner {
    void OnHeard(const int& amount) { benchmark::DoNotOptimize(total += amount); }

    int total = 0;
};

/// A raise to ten listeners, which must allocate nothing.
void RaiseToTenListeners(benchmark::State& state) {
    Event<int> event{"Tally"};
    std::array<Tally, 10> listeners;
    for (Tally& listener : listeners) event.AddListener(&listener, &Tally::OnHeard);
    // A first raise before the count, so that one-time work is not held against the measured
    // raises.
    event.Raise(1);
    // Counted around the raise alone, since the benchmark's own loop allocates once when it starts.
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = g_Allocations;
        event.Raise(1);
        allocations += g_Allocations - before;
    }
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("A raise allocates.");
}
BENCHMARK(RaiseToTenListeners);

}  // namespace
}  // namespace NORV
