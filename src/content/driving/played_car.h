#pragma once

// What turns a car's model into a car that can be played.

#include "platform/scene/component.h"

namespace NORV::Velkor {

class CarProperties;
class VelkorDetachablePart;
enum class CarVisualPartType;

/// For a template's builder, once the hub has its configuration, body, dimensions, camera points and wheel colliders.
/// `wheelModels` are in the order of those colliders. Adds the vehicle, damage, sound and everything else of a played
/// car.
void AddDriving(CarProperties& hub, const std::vector<Ref<SceneObject>>& wheelModels);
/// Makes the attach point of a bonnet, boot lid, bumper or spoiler come loose in a crash. Empty for other pieces.
Ref<VelkorDetachablePart> MakeDetachable(CarProperties& hub, SceneObject& attachPoint, CarVisualPartType type);

}  // namespace NORV::Velkor
