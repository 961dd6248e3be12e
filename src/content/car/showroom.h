#pragma once

#include "platform/scene/scene.h"

namespace NORV::Velkor {

inline constexpr float ShowroomRadius = 15;

/// The hall alone: floor, walls and light. The car's spot is the origin, and a car on it faces +z.
void BuildShowroomHall(SceneObject& hall);

}  // namespace NORV::Velkor
