#pragma once

#include "online/data/selected_map_type_data.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// What a map gets when play starts: aircraft, balloons, the flags of its drift square and, alone, the drift show.
void BuildMapDynamics(SceneObject& object, GameplayMapType map);

ObjectBuilder PrepareFlag(Color color);

}  // namespace NORV::Velkor
