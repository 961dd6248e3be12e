#include "content/online/room_service_content.h"

#include "car/data/car_layers.h"
#include "online/challenges/challenge_mode_network_data_sync.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/network_character_sync.h"
#include "online/room_service/vehicle_network_car_sync.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {
namespace {

/// One player of a room-service game: its car is spawned beside this object once the owner has said which car it is.
void BuildGamePlayNetworkPlayer(SceneObject& root) {
    const Ref<RoomNetworkView> view = root.AddComponent<RoomNetworkView>();
    view->sendRate = 10;
    const Ref<GamePlayNetworkPlayer> player = root.AddComponent<GamePlayNetworkPlayer>();
    player->groundMask = Layers::Mask({CarLayers::Ground});
    // The owner writes the observed components in this order and every other copy reads them back in it.
    const Ref<VehicleNetworkCarSync> motion = root.AddComponent<VehicleNetworkCarSync>();
    const Ref<NetworkCharacterAnimatorSync> animator = root.AddComponent<NetworkCharacterAnimatorSync>();
    const Ref<NetworkCharacterSync> character = root.AddComponent<NetworkCharacterSync>();
    const Ref<ChallengeModeNetworkDataSync> challenge = root.AddComponent<ChallengeModeNetworkDataSync>();
    view->observedComponents = {motion, character, animator, challenge};
}

}  // namespace

void RegisterRoomServiceContent() {
    Catalogue::RegisterTemplate("GamePlayNetworkPlayer", BuildGamePlayNetworkPlayer);
}

}  // namespace NORV::Velkor
