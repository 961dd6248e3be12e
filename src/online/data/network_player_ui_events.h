#pragma once

/// How play announces another player's car or character to the name tags and the players' lists:
///
///     Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = id, .characterUiItemData = {{.characterTransform =
///     puppet}}}); Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = id, .addItem = false});

#include <memory>
#include <optional>

#include "core/data/scriptable_event.h"
#include "gameplay/career/data/career_type.h"

namespace NORV::Velkor {

class CarLodController;
class CarProperties;
class NetworkCarVisibilityConfig;
class VehicleNetworkCarSync;

/// One remote car as NetworkCarVisibilityController sees it, kept current at each of the car's checks.
struct NetworkCarVisibilityData {
    Ref<CarLodController> carLodController;
    Ref<VehicleNetworkCarSync> networkCarSync;
    Ref<CarProperties> carProperties;
    /// Game seconds when the car was last switched on; 0 until then.
    double lastActiveTime = 0;
    Ref<NetworkCarVisibilityConfig> networkCarVisibilityConfig;
    /// Across the ground (x and z), in metres.
    float currentDistanceFromCamera = 0;
    /// 1 for the nearest car in view, 2 for the next; -1 out of view.
    int orderCloseToCamera = -1;
    /// 0 for the nearest of all the cars.
    int rankDistanceFromCamera = 0;
    /// Within the controller's angle of view.
    bool isInVisibility = false;
};

struct CarUiItemData {
    Ref<CarProperties> carProperties;
    /// Shared with the controller that updates it.
    std::shared_ptr<const NetworkCarVisibilityData> visibilityData;
};

struct CharacterUiItemData {
    Ref<SceneObject> characterTransform;
    /// Worked out by the tag itself, each frame.
    float currentDistanceFromCamera = 0;
    bool isInVisibility = false;
    /// Metres above the character's feet where its tag floats.
    float characterHeight = 2;
};

struct UpdateNetworkPlayerUiItemEventArg {
    /// The back-end's id.
    std::string playerId;
    /// False removes the player's tag and entry.
    bool addItem = true;
    std::optional<CarUiItemData> carUiItemData;
    std::optional<CharacterUiItemData> characterUiItemData;
    CareerType careerType = CareerType::None;
};

class UpdateNetworkPlayerUiItemEvent : public ScriptableEvent<UpdateNetworkPlayerUiItemEventArg> {};

}  // namespace NORV::Velkor
