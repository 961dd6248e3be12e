/*
 * Sets up the realtime client of a scene and the table that turns view method names into wire ids.
 * AddRealtimeClient loads the tuning, fills the client's method table through AddViewMethods, then
 * builds the room view that carries the broadcaster. The table's order is a contract with the game
 * server, so AddViewMethods checks the calls the server reads once everything is added, and a
 * misplaced one throws before the room view is built.
 */
#include "content/online/realtime_content.h"

#include "online/car/game_server_broadcaster.h"
#include "online/car/game_server_career_network_sync.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_damage_sync.h"
#include "online/car/game_server_network_car_vfx_sync.h"
#include "online/challenges/game_server_challenge_mode_network.h"
#include "online/character/game_server_network_character.h"
#include "online/data/view_call_ids.h"
#include "platform/base/json_record.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/rooms/developer_components.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

struct RealtimeClientTuning {
    NetworkSettings network;
    std::vector<std::string> prefabNames;
};
DECLARE_JSON(RealtimeClientTuning);
DEFINE_JSON(RealtimeClientTuning, (), (network, prefabNames));

/// A method's place is its id on the wire, so new ones go at the end.
void AddViewMethods(NorvRpcMapping& mapping) {
    // Each AddMethods call appends a block of its own, so a method added inside an earlier block
    // moves the id of everything after it.
    NorvNetworkViewTestObserver::AddMethods(mapping);
    mapping.Add("GenerateGameServerPlayerCarRpc", &GameServerNetworkCar::GenerateGameServerPlayerCarRpc);
    mapping.Add("CarBodyDecalURLUploaded", &GameServerNetworkCar::CarBodyDecalURLUploaded);
    mapping.Add("WindowDecalURLUploaded", &GameServerNetworkCar::WindowDecalURLUploaded);
    mapping.Add("GamePlayActivity", &GameServerBroadcaster::GamePlayActivity);
    GameServerNetworkCharacter::AddMethods(mapping);
    GameServerNetworkCarDamageSync::AddMethods(mapping);
    GameServerNetworkCarVFXSync::AddMethods(mapping);
    GameServerCareerNetworkSync::AddMethods(mapping);
    GameServerChallengeModeNetwork::AddMethods(mapping);
    // The game server knows these calls by their places alone.
    const std::vector<RpcTypeConfig>& methods = mapping.norvRpcTypeMap;
    // The size test comes first so that the index stays in range: with 5 methods, id 5 throws here
    // instead of reading past the end.
    const auto expect = [&](std::string_view name, uint8_t id) {
        if (methods.size() <= id || methods[id].methodName != name)
            throw std::logic_error(
                fmt::format("The view call {0} is not at {1}, where the game server looks for it", name, id));
    };
    expect("GenerateGameServerPlayerCarRpc", CarDescriptionCallId);
    expect(GameServerCareerNetworkSync::AskForIdConst, AskForIdCallId);
    expect("ChallengePlayerRpc", ChallengePlayerCallId);
}

void AddRealtimeClient(Scene& scene) {
    const auto tuning = LoadTuning<RealtimeClientTuning>("tuning/realtime_client.json");
    const Ref<NetworkClientController> client = scene.Add<NetworkClientController>();
    client->World().settings = tuning.network;
    client->roomObjectPrefab.prefabNames = tuning.prefabNames;
    AddViewMethods(client->norvRpcMapping);
    // Wherever the back-end is; the title data names the port.
    client->masterServerConnectionConfig.serverIp.clear();

    // The child starts inactive, so the view already has its room flag and its observer when
    // SetActive switches it on below.
    const Ref<SceneObject> serverView = client->Object().CreateChild("GameServerView", false);
    const Ref<NorvNetworkView> view = serverView->AddComponent<NorvNetworkView>();
    view->isRoomView = true;
    view->observers = {serverView->AddComponent<GameServerBroadcaster>()};
    serverView->SetActive(true);
}

}  // namespace NORV::Velkor
