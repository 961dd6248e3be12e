#pragma once

#include "content/world/map_plan.h"

namespace NORV::Velkor {

/// The marker of a free cell's entrance that an escorting officer walks to.
inline constexpr char JailEnterPointKey[] = "World/JailEnterPoint";

/// The jail of the police station: a row of cells behind the jail door, a parking row for jailed drifters' cars, the
/// points an escort passes, and the prison component that runs them, on the station's object, whose +z is the yard's
/// front. The cells stand once the station's doors do.
void AddStationPrison(SceneObject& station, Vector2 yardSize, const WorldArt& art);
void BuildJailEnterPoint(SceneObject& object);

}  // namespace NORV::Velkor
