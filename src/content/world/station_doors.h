#pragma once

#include "content/world/map_plan.h"

namespace NORV::Velkor {

/// The place of the maps where the station stands.
inline constexpr char PoliceStationPlaceId[] = "PoliceStation";

/// The ids of the police station's doors. The gameplay addresses the jail door by its id.
namespace StationDoorIds {
inline constexpr int JailDoor = 0;
inline constexpr int VehicleGate = 1;
inline constexpr int FrontDoor = 2;
}  // namespace StationDoorIds

/// The vehicle gate in the front of the station's yard, its front door and the sliding door of its jail, on the
/// station's object, whose +z is the yard's front.
void AddStationDoors(SceneObject& station, Vector2 yardSize, const WorldArt& art);

}  // namespace NORV::Velkor
