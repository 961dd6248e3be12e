#pragma once

#include "camera_character/data/camera_data.h"
#include "core/data/scriptable_data.h"

namespace NORV::Velkor {

/// What the player's car tells the cameras at every physics step.
struct CarState {
    /// Keeps the yaw damping, which is written only when a car starts.
    void Reset() {
        carCameraSettings.Reset();
        *this = {.yawDamping = yawDamping, .carCameraSettings = carCameraSettings};
    }

    float carSpeed = 0;    ///< km/h
    float driftAngle = 0;  ///< -1 to 1 for 90 degrees; positive while the car travels to the right of its nose
    /// The wheels' mean slip.
    float totalSleep = 0;
    float carBoost = 0;
    bool isGrounded = false;
    float angularVelocity = 0;
    float driftSessionPoints = 0;
    /// -1 (hardest braking) to 1.
    float acceleration = 0;
    float yawDamping = 0;
    CarCameraProperties carCameraSettings;
};

class CarTelemetryData : public BaseScriptableData<CarState> {};

}  // namespace NORV::Velkor
