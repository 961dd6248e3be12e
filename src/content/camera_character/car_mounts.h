#pragma once

/// Fits people into a car from a few measures of its cabin.

#include "camera_character/data/seat_rigs.h"

namespace NORV::Velkor {

/// In the car's space, in metres. The driver sits on the left; the right side is its mirror image.
struct CabinLayout {
    /// The hip joint of someone in the driver's seat. It is lowered, or moved up to the wheel, where he wouldn't fit.
    Vector3 driverHip{-0.38f, 0.5f, -0.1f};
    /// Of the left rear seat, if there is a bench.
    std::optional<Vector3> rearHip;
    Vector3 wheelCenter{-0.38f, 0.84f, 0.36f};
    /// How far the wheel's top leans away from the driver, in degrees.
    float wheelTilt = 22;
    float wheelRadius = 0.18f;
    float floorHeight = 0.25f;
    /// The lower edge of the side windows, and half the car's width there.
    float sillHeight = 0.95f;
    float halfWidth = 0.86f;
    /// The outside of the roof over the front seats, and half its width.
    float roofHeight = 1.44f;
    float roofHalfWidth = 0.6f;
};

/// For CarConfiguration::characterCarRigData.
CharacterCarRigData MakeSeatRigs(const CabinLayout& cabin);

/// Where the interior camera goes.
Vector3 DriverEyePoint(const CabinLayout& cabin);

/// For the builder of a car that has its hub: adds the rig targets, and on a drivable car (one whose hub has its
/// controller by now) the entry markers and the drive source. The hub's steering wheel locator must stand at the
/// wheel's centre with z along the column, away from the driver; one is made when it has none.
void AddCharacterMounts(SceneObject& car, const CabinLayout& cabin);

/// After AddCharacterMounts, for a car that no character drives: seats a figure at its wheel.
void AddDisplayDriver(SceneObject& car);

}  // namespace NORV::Velkor
