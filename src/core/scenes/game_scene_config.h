/*
 * Names the scenes from which the scene manager builds its garage, play and ban groups, with the
 * built-in scene keys as defaults.
 */
#pragma once

#include <string>

#include "core/data/scene_flow.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// Which scene plays which role.
class GameSceneConfig : public DataAsset {
public:
    using ScenesByMap = OrderedMap<GameplayMapType, AssetReference>;

    AssetReference garageScene = SceneKeys::Garage;
    AssetReference garageControllerScene = SceneKeys::GarageController;
    // Part of each play group, the playground's included, whereas a group takes just one of the
    // controller scenes below.
    AssetReference gameplayCommonScene = SceneKeys::GameplayCommon;
    AssetReference gameplayControllerScene = SceneKeys::GameplayController;
    AssetReference multiplayerGameplayControllerScene = SceneKeys::MultiplayerGameplayController;
    AssetReference commonGameServerControllerScene = SceneKeys::CommonGameServerController;
    AssetReference hackerBanScene = SceneKeys::Ban;
    // The selected map is looked up here without a fallback, so a map that can be selected needs
    // an entry.
    ScenesByMap highwayMapSceneVariations = {{GameplayMapType::HighwayDefault, SceneKeys::HighwayDefault},
                                             {GameplayMapType::HighwayLite, SceneKeys::HighwayLite},
                                             {GameplayMapType::CityMap, SceneKeys::CityMap}};
    /// By the celebration's name in the remote settings: the scene that decorates each map.
    OrderedMap<std::string, ScenesByMap> celebrationScenes;
};

}  // namespace NORV::Velkor
