#pragma once

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// The camera drone: body, controller and virtual camera.
void BuildDrone(SceneObject& object);
/// The aircraft that cross the sky, with their scheduler.
void BuildFleet(SceneObject& object);
/// A few hot-air balloons that drift round the object's position.
void BuildBalloons(SceneObject& object);

}  // namespace NORV::Velkor
