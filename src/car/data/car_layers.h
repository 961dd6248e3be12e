/*
 * Holds the layer and tag names that car code looks up as text, so a changed spelling must also be
 * changed where the layers and tags are defined.
 */
#pragma once

namespace NORV::Velkor {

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
