#pragma once

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// With neither flag it starts a recall.
struct RecallPlayerCarArgs {
    bool isPlaceCar = false;
    bool isCancelRecall = false;
    /// Success, and otherwise a text for the player.
    Action<bool, std::string> responseAction;
};
class RecallPlayerCarEvent : public ScriptableEvent<RecallPlayerCarArgs> {};

namespace Events {
/// Puts the player's car back on its wheels.
inline constexpr AssetKey<SimpleScriptableEvent> ResetCar{"ResetCar"};
inline constexpr AssetKey<SimpleScriptableEvent> RepairCar{"RepairCar"};
/// With the player's car, once it stands in the world.
inline constexpr AssetKey<ObjectScriptableEvent> CarSpawnComplete{"CarSpawnComplete"};
/// True while the pause screen is open; the player's car then brakes.
inline constexpr AssetKey<BoolScriptableEvent> GameplayPauseView{"GameplayPauseView"};
}  // namespace Events

}  // namespace NORV::Velkor
