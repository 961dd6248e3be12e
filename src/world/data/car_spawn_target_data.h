#pragma once

#include <vector>

#include "platform/scene/data_asset.h"

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

/// Chosen by each map when its scene is created.
class GamePlayCarSpawnTargetData : public DataAsset {
public:
    /// Where the player's car is placed.
    Ref<SceneObject> playerSpawnTarget;
    std::vector<Ref<SceneObject>> policeCarTransforms;
    /// Every other place where a player's car may start.
    std::vector<Ref<SceneObject>> carSpawnTransforms;
};

}  // namespace NORV::Velkor
