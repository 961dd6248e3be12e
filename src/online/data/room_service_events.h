#pragma once
/// What screens tell the room-service connection.

#include "core/data/scriptable_event.h"

namespace NORV::Velkor::Events {
/// The room size that the room-creation screen shows as chosen.
inline constexpr AssetKey<IntScriptableEvent> SetRoomPlayerMaxLimit{"SetRoomPlayerMaxLimit"};
}  // namespace NORV::Velkor::Events
