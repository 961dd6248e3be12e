#pragma once
/// What screens tell the room-service connection.

#include <string>

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// A party's members meet in the room named by the leader's message, made by whoever comes first.
struct JoinOrCreateRoomEventArgs {
    std::string roomId;
    std::string region;
    /// The name of a `GameplayMapType`.
    std::string selectedMap;
};
class JoinOrCreateRoomEvent : public ScriptableEvent<JoinOrCreateRoomEventArgs> {};

}  // namespace NORV::Velkor

namespace NORV::Velkor::Events {
/// The room size that the room-creation screen shows as chosen.
inline constexpr AssetKey<IntScriptableEvent> SetRoomPlayerMaxLimit{"SetRoomPlayerMaxLimit"};
}  // namespace NORV::Velkor::Events
