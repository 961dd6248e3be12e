#pragma once

#include "camera_character/data/camera_data.h"
#include "core/data/scriptable_data.h"

namespace NORV::Velkor {

/// What the cameras know of the player's car. It is written in every physics step in which the player drives.
struct CarState {
    /// Keeps `yawDamping`.
    void Reset() {
        carCameraSettings.Reset();
        *this = {.yawDamping = yawDamping, .carCameraSettings = carCameraSettings};
    }

    float carSpeed = 0;    ///< km/h
    float driftAngle = 0;  ///< -1..1 for 90 degrees; positive while the car travels to the right of its nose.
    float totalSleep = 0;  ///< The wheels' mean slip, 0..1.
    float carBoost = 0;    ///< 0..1
    bool isGrounded = false;
    float angularVelocity = 0;  ///< rad/s, never negative.
    float driftSessionPoints = 0;
    float acceleration = 0;  ///< -1..1
    float yawDamping = 0;
    CarCameraProperties carCameraSettings;
};

class CarTelemetryData : public BaseScriptableData<CarState> {};

}  // namespace NORV::Velkor
