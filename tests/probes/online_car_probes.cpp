// Other players' cars on the game server, as this game shows them: the nearest one.

#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_sync.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

std::vector<Ref<GameServerNetworkCarSync>> RemoteCars() {
    std::vector<Ref<GameServerNetworkCarSync>> cars;
    for (const Ref<GameServerNetworkCarSync>& sync :
         Scenes::FindAll<GameServerNetworkCarSync>(Search::IncludeInactive)) {
        const auto view = sync->GetNorvNetworkView();
        const Ref<CarProperties> car = sync->GetCarProperties();
        if (view && !view->IsMine() && car && car->Object().IsActive() && sync->networkCarSyncData) {
            cars.push_back(sync);
        }
    }
    return cars;
}

/// The remote car nearest to the player's; throws when there is none.
GameServerNetworkCarSync& Nearest() {
    const Ref<CarProperties> own = Asset<PlayerActorData>()->Value().gameplayCar;
    const Vector3 from = own ? own->Object().Position() : Vector3();
    const auto cars = RemoteCars();
    if (cars.empty()) throw std::runtime_error("no other player's car is in sight");
    return **std::ranges::min_element(cars, {}, [&](const Ref<GameServerNetworkCarSync>& sync) {
        return Distance(sync->GetCarProperties()->Object().Position(), from);
    });
}

SceneObject& NearestCar() {
    return Nearest().GetCarProperties()->Object();
}

}  // namespace

void AddOnlineCarProbes(Driver& driver) {
    driver.AddProbe("remote.cars", [] { return RemoteCars().size(); });
    driver.AddProbe("remote.level", [] { return Nearest().CurrentCarSyncLevelIndex(); });
    driver.AddProbe("remote.x", [] { return NearestCar().Position().x; });
    driver.AddProbe("remote.z", [] { return NearestCar().Position().z; });
    driver.AddProbe("remote.distance", [] {
        return Distance(NearestCar().Position(), Asset<PlayerActorData>()->Value().gameplayCar->Object().Position());
    });
    // How far the puppet stands from what its owner last reported, in metres and degrees.
    driver.AddProbe("remote.gap", [] { return Distance(NearestCar().Position(), Nearest().GetNetworkPosition()); });
    driver.AddProbe("remote.turn", [] { return Angle(NearestCar().Rotation(), Nearest().GetNetworkRotation()); });
    driver.AddProbe("remote.steer", [] {
        float most = 0;
        for (const NetworkCarWheelValue& wheel : Nearest().GetNetworkWheelColliders()) {
            most = std::max(most, std::abs(wheel.currentSteerAngle));
        }
        return most;
    });
    driver.AddProbe("remote.spin", [] {
        float most = 0;
        for (const NetworkCarWheelValue& wheel : Nearest().GetNetworkWheelColliders()) {
            most = std::max<float>(most, std::abs(wheel.networkWheelRpm));
        }
        return most;
    });
}

}  // namespace NORV::Testing
