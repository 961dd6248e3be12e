/*
 * Times how the damage and effects syncs of many cars read a network snapshot. The setup gives
 * each car a view with both syncs, runs two frames and writes two snapshots by hand. The timed
 * loop runs no frames: it only hands the same bytes to each car's pair of syncs.
 */
#include <benchmark/benchmark.h>

#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/car_light_controller.h"
#include "online/car/game_server_network_car_damage_sync.h"
#include "online/car/game_server_network_car_vfx_sync.h"
#include "platform/scene/application.h"
#include "support/benchmark_runs.h"
#include "support/frames.h"
#include "support/plain_played_car.h"
#include "support/proving_ground.h"
#include "world/effects/car_vfx_controller.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;
using namespace RealtimeMultiplayer;

constexpr int RemoteCars = 31;

/// What one snapshot costs the loose parts, wheels, lamps and nitro of 31 other players' cars near the player, whose
/// parts swing and whose lamps change every time.
void ReadRemoteCarEffects(benchmark::State& state) {
    AddFlatGround();
    std::deque<CarConfiguration> configurations(RemoteCars);
    std::vector<std::pair<Ref<GameServerNetworkCarDamageSync>, Ref<GameServerNetworkCarVFXSync>>> syncs;
    for (int index = 0; index < RemoteCars; ++index) {
        const Ref<CarProperties> car = AddPlainPlayedCar(configurations[index], CareerType::Drifter, CarControl::Other);
        car->Object().SetPosition({4.0f * index, 0, 0});
        car->RegisterPart(*car->Object().AddComponent<CarLightController>());
        // Created inactive, so that both syncs are in the observers before the view wakes.
        const Ref<SceneObject> view = SceneObject::Create("View", false);
        const auto damage = view->AddComponent<GameServerNetworkCarDamageSync>();
        const auto effects = view->AddComponent<GameServerNetworkCarVFXSync>();
        view->AddComponent<CarNetworkView>()->observers = {damage, effects};
        view->SetActive(true);
        damage->AssignCar(*car);
        effects->AssignCar(*car);
        syncs.emplace_back(damage, effects);
    }
    RunFrames(2);

    std::array<std::string, 2> blocks;
    for (size_t flip = 0; flip < blocks.size(); ++flip) {
        DataStreamWriter writer(64);
        writer.Write<uint8_t>(1);
        writer.Write<int16_t>(flip ? 12 : -7);
        writer.Write<uint8_t>(0b1111);
        // The two masks share no set bit, so four bits flip between one snapshot and the next.
        writer.Write<uint8_t>(flip ? 0b1000101 : 0b0000010);
        blocks[flip] = writer.Bytes();
    }
    size_t frame = 0;
    for (auto _ : state) {
        const std::string& block = blocks[++frame % blocks.size()];
        for (const auto& [damage, effects] : syncs) {
            // Each car needs a reader of its own, at the block's start. The effects read on from
            // where the damage stopped, so these two calls must keep the order in which the block
            // was written.
            DataStreamReader reader(block);
            damage->DeSerializeView(reader, NetworkPrecision::High);
            effects->DeSerializeView(reader, NetworkPrecision::High);
        }
    }
    state.counters["cars"] = RemoteCars;
    Application::Shutdown();
}
// One iteration covers all the cars: 62 µs would mean 2 µs a car.
BENCHMARK(ReadRemoteCarEffects)->Unit(benchmark::kMicrosecond)->Iterations(Testing::Runs(2000));

}  // namespace
}  // namespace NORV::Velkor
