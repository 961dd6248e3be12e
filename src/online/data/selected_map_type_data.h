/*
 * Holds the choice of map as one shared value, which starts as `HighwayDefault`.
 */
#pragma once

#include "core/data/scriptable_data.h"
#include "platform/base/enum_names.h"

namespace NORV::Velkor {

enum class GameplayMapType { HighwayDefault = 0, HighwayLite = 1, CityMap = 2 };
// `JoinOrCreateRoomEventArgs::selectedMap` carries a map by name, so a new enumerator belongs in
// this list too, or it has no described name.
BOOST_DESCRIBE_ENUM(GameplayMapType, HighwayDefault, HighwayLite, CityMap)

struct GameplayMapTypeConfig {
    GameplayMapType gameplayMapType = GameplayMapType::HighwayDefault;
};

/// The map that the next play session loads.
class SelectedMapTypeData : public BaseScriptableData<GameplayMapTypeConfig> {
public:
    GameplayMapType SelectedMap() const { return Value().gameplayMapType; }
    void SetSelectedMap(GameplayMapType map) { Value().gameplayMapType = map; }
};

}  // namespace NORV::Velkor
