#include "content/online/network_car_content.h"

#include "car/data/car_layers.h"
#include "online/car/game_server_career_network_sync.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_damage_sync.h"
#include "online/car/game_server_network_car_sync.h"
#include "online/car/game_server_network_car_vfx_sync.h"
#include "online/car/network_lod_controller.h"
#include "online/challenges/game_server_challenge_mode_network_data_sync.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {
namespace {

/// The car itself is spawned beside this object once the owner has said which car it is; this object follows it.
void BuildGameServerNetworkCar(SceneObject& root) {
    const Ref<CarNetworkView> view = root.AddComponent<CarNetworkView>();
    // Its generate call and decal addresses are buffered, and reach a player who comes into range later.
    view->hasBufferRpc = true;

    const Ref<GameServerNetworkCar> car = root.AddComponent<GameServerNetworkCar>();
    car->groundMask = Layers::Mask({CarLayers::Ground});
    view->gameServerNetworkCar = car;

    // The owner writes the observers' bytes in this order and every receiver reads them back in it, so it is the
    // same on every client, and a new observer goes where its place says:
    //   GameServerNetworkCar, GameServerNetworkCarSync, GameServerNetworkCarDamageSync,
    //   GameServerNetworkCarVFXSync, GameServerCareerNetworkSync.
    // The car finds its observers in component order, so they are added in the same order.
    const Ref<GameServerNetworkCarSync> sync = root.AddComponent<GameServerNetworkCarSync>();
    sync->carSyncLevels = MakeCarSyncLevels();
    const auto damage = root.AddComponent<GameServerNetworkCarDamageSync>();
    const auto effects = root.AddComponent<GameServerNetworkCarVFXSync>();
    const auto career = root.AddComponent<GameServerCareerNetworkSync>();
    const auto challenge = root.AddComponent<GameServerChallengeModeNetworkDataSync>();
    view->observers = {car, sync, damage, effects, career, challenge};

    car->networkLodController = root.AddComponent<NetworkLodController>();
    car->networkLodController->norvNetworkView = view;
    car->networkCarAudioLodController = root.AddComponent<NetworkCarAudioLodController>();
    car->networkCarAudioLodController->norvNetworkView = view;
}

}  // namespace

void RegisterNetworkCarContent() {
    Catalogue::RegisterTemplate("GameServerNetworkCar", BuildGameServerNetworkCar);
}

}  // namespace NORV::Velkor
