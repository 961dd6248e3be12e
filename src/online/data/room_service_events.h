#pragma once
/// What screens tell the room-service connection.

#include <string>

#include "core/data/scriptable_event.h"
#include "online/data/selected_map_type_data.h"

namespace NORV::Velkor {

/// A party's members meet in the room named by the leader's message, made by whoever comes first.
struct JoinOrCreateRoomEventArgs {
    std::string roomId;
    std::string region;
    /// The name of a `GameplayMapType`.
    std::string selectedMap;
};
class JoinOrCreateRoomEvent : public ScriptableEvent<JoinOrCreateRoomEventArgs> {};

/// Creates a room of the room service, which play follows into once it stands.
struct CreateRelayRoomEventArgs {
    /// Empty lets the room service name it.
    std::string name;
    /// Empty for a public room.
    std::string password;
    bool isGameStarted = false;
    GameplayMapType gameplayMapType = GameplayMapType::HighwayDefault;
    /// Told when the room cannot be created; beside the screens' own answer to that.
    Action<> onCreateFailed;
};
class CreateRelayRoomEvent : public ScriptableEvent<CreateRelayRoomEventArgs> {};

}  // namespace NORV::Velkor

namespace NORV::Velkor::Events {
/// The room size that the room-creation screen shows as chosen.
inline constexpr AssetKey<IntScriptableEvent> SetRoomPlayerMaxLimit{"SetRoomPlayerMaxLimit"};
}  // namespace NORV::Velkor::Events
