#pragma once

// The steps a player's networked car takes when a challenge starts, the same on both network stacks: wait for the
// ground under the car, drop the car at its start gate, and seat the local player's character behind the wheel.

#include <cstdint>

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

class CarProperties;

namespace ChallengeCarPlacement {

/// Whether the ground below the car has loaded, so that it can be dropped onto it.
bool IsGroundLoaded(const CarProperties& car, uint32_t groundMask);
/// Puts the car on the ground at the spawn point, its middle on the point, a little above so that it settles.
void MoveCarToTarget(CarProperties& car, const SceneObject& spawnPoint, uint32_t groundMask);
/// Seats the local player's character in the car, unless it already drives.
void SetCharacterInCar(CarProperties& car);

}  // namespace ChallengeCarPlacement

}  // namespace NORV::Velkor
