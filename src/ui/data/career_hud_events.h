#pragma once

// What the career screens of play tell each other.

#include "core/data/scriptable_event.h"

namespace NORV::Velkor::Events {

/// True while the career group's countdown panel is open.
inline constexpr AssetKey<BoolScriptableEvent> CareerTimerOpen{"CareerTimerOpen"};
/// True while a screen of another player's challenge covers the HUD.
inline constexpr AssetKey<BoolScriptableEvent> OtherPlayerChallengeViewOpen{"OtherPlayerChallengeViewOpen"};

}  // namespace NORV::Velkor::Events
