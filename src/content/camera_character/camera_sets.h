#pragma once

#include "platform/scene/scene.h"

namespace NORV {
class FreeLookCamera;
}

namespace NORV::Velkor {

/// The main camera of play with all its views, and the controller that switches between them.
void AddGameplayCameras(Scene& scene);

/// The garage's main camera with its brain, and the home screen's orbit around the car on show.
void AddGarageCamera(Scene& scene);

/// An orbit around the showroom's middle that the player can drag, and that fits its lens to the car on show. It leads
/// while its object is the one activated last. `angle` is in degrees from behind the car, and `screenOffset` moves the
/// car off the middle of the picture (see Composer).
Ref<FreeLookCamera> AddShowroomOrbit(SceneObject& parent, std::string name, float angle = 142,
                                     Vector2 screenOffset = {});

}  // namespace NORV::Velkor
