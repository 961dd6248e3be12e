#pragma once

#include "content/driving/played_car.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {

void RegisterDrivingContent();
/// For the scene that all ways of playing share.
void AddDrivingManagers(Scene& scene);

}  // namespace NORV::Velkor
