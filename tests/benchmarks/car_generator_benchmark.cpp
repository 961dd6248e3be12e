// A whole stock car at its finest and coarsest level. The goals: 40,000 triangles in 100 ms, and 1,500 triangles.

#include <benchmark/benchmark.h>

#include "content/car/car_roster.h"
#include "content/car/generator/wheel_generator.h"

namespace NORV::Velkor {
namespace {

void GenerateCar(benchmark::State& state) {
    const CarRoster& roster = CarRoster::Get();
    const CarRosterEntry& car = roster.cars.at(state.range(0));
    const auto level = static_cast<CarLodLevel>(state.range(1));
    size_t triangles = 0;
    for (auto _ : state) {
        const CarGenerator generator(car.design, roster.styles, level);
        const WheelModel wheel = GenerateWheel(roster.styles.rims.at(car.stockRim), roster.styles, level);
        // The plain assignment starts the count afresh each iteration, and the loop below adds the
        // stock pieces, so the counter shows one car however many iterations run. One wheel is
        // generated and its tire and rim counted four times: 500 triangles for the two would add
        // 2,000.
        triangles =
            generator.Body().TriangleCount() + 4 * (wheel.tire.mesh->TriangleCount() + wheel.rim.mesh->TriangleCount());
        for (const auto& [type, style] : car.design.stock) {
            triangles += generator.Piece(ParseEnum<CarVisualPartType>(type).value(), style).TriangleCount();
        }
    }
    state.SetLabel(car.id);
    state.counters["triangles"] = triangles;
}
// Ten cars at two levels make 20 runs; index 9 is included, so the roster needs at least ten.
BENCHMARK(GenerateCar)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 3}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Velkor
