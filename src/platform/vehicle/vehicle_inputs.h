#pragma once

namespace NORV {

/// What a driver asks for. Steering runs from -1 (left) to 1, the others from 0 to 1.
struct VehicleInputs {
    float throttle = 0;
    float brake = 0;  ///< Held fully at a standstill, it selects reverse and then drives backwards.
    float steer = 0;
    float handbrake = 0;
    float boost = 0;
};

/// Reads keys (arrows or WASD, Space, left Shift) and pad, and adds the on-screen controls to them.
class DriverControls {
public:
    /// Once a frame. Keys are ramped, so that a tap is a small correction.
    VehicleInputs Read(const VehicleInputs& onScreen, float frameTime);
    /// +1 or -1 in the frame in which a shift is asked for (X and Z, or the shoulder buttons).
    static int ShiftRequest();

private:
    VehicleInputs m_Keys;
};

}  // namespace NORV
