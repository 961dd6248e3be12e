#pragma once

#include <boost/describe/enum.hpp>

namespace NORV::Velkor {

/// Whose car it is. Another player's car is moved by the network, or stands in the garage with the party.
BOOST_DEFINE_ENUM_CLASS(CarControl, Mine, Other)

/// The index into the vehicle layer's table of ground materials.
BOOST_DEFINE_ENUM_CLASS(SurfaceType, Asphalt, Rock, Gravel, Soil, Sand, Pebbles, SandHard)
inline constexpr int SurfaceTypeCount = 7;

namespace CarLayers {
inline constexpr char Ground[] = "Ground";
inline constexpr char Vehicle[] = "VEHICLE";
inline constexpr char DetachablePart[] = "VEHICLE_DetachablePart";
}  // namespace CarLayers

namespace CarTags {
inline constexpr char Car[] = "Car";
inline constexpr char NpcCar[] = "NPCCar";
inline constexpr char Obstacle[] = "GamePlayObstacles";
inline constexpr char IgnoreDamage[] = "IgnoreCarDamage";
}  // namespace CarTags

}  // namespace NORV::Velkor
