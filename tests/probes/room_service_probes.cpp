// Play on the room service: the connection, the room and the networked players' cars that this game shows.
#include "car/car_properties.h"
#include "driver/driver.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/network_character_sync.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/vehicle_network_car_sync.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

RoomServiceClient& Client() {
    return Asset<RelayNetworkService>()->Client();
}

/// The players whose cars this game has built, its own first.
std::vector<Ref<GamePlayNetworkPlayer>> PlayersWithCars() {
    std::vector<Ref<GamePlayNetworkPlayer>> players;
    for (const Ref<GamePlayNetworkPlayer>& player : Scenes::FindAll<GamePlayNetworkPlayer>()) {
        if (player->GetCarProperties())
            player->IsMine() ? void(players.insert(players.begin(), player)) : players.push_back(player);
    }
    return players;
}

}  // namespace

void AddRoomServiceProbes(Driver& driver) {
    driver.AddProbe("rooms.connected", [] { return Client().IsConnectedAndReady(); });
    driver.AddProbe("rooms.room",
                    [] { return Client().Room() ? Driver::Value(Client().Room()->name) : Driver::Value(); });
    driver.AddProbe("rooms.players", [] { return Client().Room() ? Client().Room()->PlayerCount() : 0; });
    driver.AddProbe("rooms.is_master", [] { return Client().IsMasterClient(); });
    driver.AddProbe("rooms.started", [] {
        const CurrentRoom* room = Client().Room();
        return room && room->customProperties.contains("C1") && room->customProperties.at("C1") == "1";
    });
    driver.AddProbe("rooms.cars", [] { return static_cast<int>(PlayersWithCars().size()); });
    // How far the nearest other player's car stands from this player's own, in metres.
    driver.AddProbe("rooms.nearest_other_car", [] {
        const std::vector<Ref<GamePlayNetworkPlayer>> players = PlayersWithCars();
        Driver::Value nearest;
        if (players.empty() || !players.front()->IsMine()) return nearest;
        const Vector3 own = players.front()->GetCarProperties()->Object().Position();
        for (size_t i = 1; i < players.size(); ++i) {
            const float metres = Distance(own, players[i]->GetCarProperties()->Object().Position());
            if (nearest.is_null() || metres < nearest.get<float>()) nearest = metres;
        }
        return nearest;
    });
    // The speed of the nearest other player's car as this game shows it, in m/s.
    driver.AddProbe("rooms.other_speed", [] {
        const std::vector<Ref<GamePlayNetworkPlayer>> players = PlayersWithCars();
        for (const Ref<GamePlayNetworkPlayer>& player : players) {
            if (player->IsMine()) continue;
            const Ref<VehicleNetworkCarSync> sync = player->GetComponent<VehicleNetworkCarSync>();
            return Driver::Value(sync ? Length(sync->GetLinearVelocity()) : 0.f);
        }
        return Driver::Value();
    });
    // Whether the first other player's driver figure sits at the wheel of its car.
    driver.AddProbe("rooms.other_driver_seated", [] {
        for (const Ref<GamePlayNetworkPlayer>& player : PlayersWithCars()) {
            if (player->IsMine()) continue;
            const Ref<NetworkCharacterSync> sync = player->GetComponent<NetworkCharacterSync>();
            const Ref<SceneObject> character = player->GeneratedCharacter();
            return sync && character && sync->CurrentCharacterState() == NetworkCharacterState::Driving &&
                   character->Parent() == player->GetCarProperties()->ObjectRef() && character->IsActive();
        }
        return false;
    });
    // The motion sync level that this game gives the first other player's car: 0 finest, 3 not shown.
    driver.AddProbe("rooms.other_sync_level", [] {
        for (const Ref<GamePlayNetworkPlayer>& player : PlayersWithCars()) {
            if (player->IsMine()) continue;
            const Ref<VehicleNetworkCarSync> sync = player->GetComponent<VehicleNetworkCarSync>();
            return sync ? Driver::Value(int(sync->CurrentCarSyncLevelIndex())) : Driver::Value();
        }
        return Driver::Value();
    });
}

}  // namespace NORV::Testing
