#pragma once
/// What the game-server play session tells the screens of play: that the multiplayer screen is wanted, and which remote
/// players' characters to give a name tag and a place in the in-game list.

#include <string>

#include "core/data/scriptable_event.h"
#include "gameplay/career/data/career_type.h"

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

/// Where a remote player's tag floats: above the character's root, at its height, in metres.
struct CharacterUiItemData {
    Ref<SceneObject> characterTransform;
    float characterHeight = 2.0f;
};

struct UpdateNetworkPlayerUiItemArgs {
    /// The back-end id.
    std::string playerId;
    /// False takes the player's tag and entry away.
    bool addItem = false;
    CharacterUiItemData characterUiItemData;
    CareerType careerType = CareerType::None;
};

class UpdateNetworkPlayerUiItemEvent : public ScriptableEvent<UpdateNetworkPlayerUiItemArgs> {};

namespace Events {
/// Raised as play on a game server begins.
inline constexpr AssetKey<SimpleScriptableEvent> ShowMultiplayerView{"ShowMultiplayerView"};
}  // namespace Events

}  // namespace NORV::Velkor
