#include "content/online/network_character_template.h"

#include "online/character/game_server_character_animator_sync.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/game_server_network_character.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

void BuildNetworkCharacter(SceneObject& object) {
    const auto view = object.AddComponent<CharacterNetworkView>();
    const auto hub = object.AddComponent<GameServerNetworkCharacter>();
    const auto sync = object.AddComponent<GameServerCharacterSync>();
    const auto animator = object.AddComponent<GameServerCharacterAnimatorSync>();
    const auto detail = object.AddComponent<NetworkCharacterLodController>();
    view->gameServerNetworkCharacter = hub;
    // The hub writes nothing; the other two share the stream in this order on every device.
    view->observers = {hub, sync, animator};
    // The character's choice is a buffered call, which a player who comes later asks for.
    view->hasBufferRpc = true;
    hub->networkCharacterLodController = detail;
    detail->norvNetworkView = view;
}

}  // namespace

void RegisterNetworkCharacterTemplate() {
    Catalogue::RegisterTemplate("GameServerNetworkCharacter", BuildNetworkCharacter);
}

}  // namespace NORV::Velkor
