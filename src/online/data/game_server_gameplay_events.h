#pragma once
/// What the game-server play session tells the screens of play.

#include "core/data/scriptable_event.h"

namespace NORV::Velkor::Events {
/// Raised as play on a game server begins: the multiplayer screen is wanted.
inline constexpr AssetKey<SimpleScriptableEvent> ShowMultiplayerView{"ShowMultiplayerView"};
}  // namespace NORV::Velkor::Events
