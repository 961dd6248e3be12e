// The dents, loose parts, lamps and flames of other players' cars on the game server, and a blow to the player's own
// car. With several other cars in sight, a count is the highest among them and a lamp is lit when any of them has it
// lit.

#include "car/damage/car_body_damage.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/garage/presentation/car_light_controller.h"
#include "car/garage/presentation/car_lod.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_damage_sync.h"
#include "probes/probes.h"
#include "realtime/client/network_client_controller.h"
#include "world/effects/car_vfx_controller.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using RealtimeMultiplayer::NetworkClientController;

/// The spawned copies of other players' cars.
std::vector<Ref<GameServerNetworkCar>> SpawnedRemoteCars() {
    std::vector<Ref<GameServerNetworkCar>> cars;
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    if (!client) return cars;
    for (const auto& view : client->GetNetworkViewHelper().GetNearestNetworkViews("GameServerNetworkCar", -1)) {
        const Ref<GameServerNetworkCar> car = view ? view->GetComponent<GameServerNetworkCar>() : nullptr;
        if (car && !view->IsMine() && car->GetCarProperties()) cars.push_back(car);
    }
    return cars;
}

size_t Highest(const std::function<size_t(GameServerNetworkCar&)>& count) {
    size_t highest = 0;
    for (const Ref<GameServerNetworkCar>& car : SpawnedRemoteCars()) highest = std::max(highest, count(*car));
    return highest;
}

bool AnyLit(const std::function<bool(CarProperties&)>& isLit) {
    return std::ranges::any_of(SpawnedRemoteCars(), [&](const auto& car) { return isLit(*car->GetCarProperties()); });
}

}  // namespace

void AddOnlineCarEffectsProbes(Driver& driver) {
    driver.AddProbe("remote.dents", [] {
        return Highest([](GameServerNetworkCar& car) {
            const Ref<CarDamageController> damage = car.GetCarProperties()->Part<CarDamageController>();
            return damage->GetCarDamage<CarBodyDamage>()->AppliedDamageMeshRequests().size();
        });
    });
    driver.AddProbe("remote.loose_parts", [] {
        return Highest([](GameServerNetworkCar& car) -> size_t {
            const auto& parts = car.GetComponent<GameServerNetworkCarDamageSync>()->PartStates();
            return std::ranges::count_if(
                parts, [](const auto& part) { return part->partState != DetachablePartState::Locked; });
        });
    });
    // The finest level of detail that another car shows: 0 the full model, 3 the plainest.
    driver.AddProbe("remote.lod", [] {
        int finest = static_cast<int>(CarLodLevel::Level3);
        for (const Ref<GameServerNetworkCar>& car : SpawnedRemoteCars()) {
            if (const auto lod = car->GetCarProperties()->Part<CarLodController>()) {
                finest = std::min(finest, static_cast<int>(lod->CurrentLod()));
            }
        }
        return finest;
    });
    driver.AddProbe("remote.head_lamps", [] {
        return AnyLit([](CarProperties& car) { return car.Part<CarLightController>()->MainLightOn(); });
    });
    driver.AddProbe("remote.brake_lamps", [] {
        return AnyLit([](CarProperties& car) { return car.Part<CarLightController>()->BrakeLightOn(); });
    });
    driver.AddProbe("remote.nitro", [] {
        return AnyLit([](CarProperties& car) {
            const Ref<CarVFXController> effects = car.Part<CarVFXController>();
            return effects && effects->NosActive();
        });
    });

    // IMPULSE [rear]: a blow to the front (or the back) of the player's own car, as a crash would deal it, to the body
    // and its parts.
    driver.AddCommand("car hit", [&driver](const Words& words) {
        CarProperties& car = *Asset<PlayerActorData>()->Value().gameplayCar;
        const CarDamageController& damage = *car.Part<CarDamageController>();
        const float end = (words.Count() > 1 && words.Text(1) == "rear" ? -0.5f : 0.5f);
        const Vector3 front =
            car.Object().TransformPoint({0.3f, 0.6f, car.Settings().cameraProperties.carDimensions.z * end});
        const float impulse = words.Number(0);
        if (const auto body = damage.GetCarDamage<CarBodyDamage>()) body->Damage(impulse, front);
        if (const auto parts = damage.GetCarDamage<CarPartDamage>()) parts->Damage(impulse, front);
        driver.Step(2);
    });
}

}  // namespace NORV::Testing
