/*
 * Blends keyboard, pad and on-screen controls into one request per frame. A key is only up or
 * down, so m_Keys carries ramped values from call to call, while pad axes and on-screen values are
 * added as they are and each sum is clamped.
 */
#include "platform/vehicle/vehicle_inputs.h"

#include "platform/input/input.h"

namespace NORV {
namespace {

// Per second
constexpr float SteerInRate = 4.5f;
constexpr float SteerBackRate = 8;
constexpr float PedalRate = 8;

float Held(Key key, Key alternative) {
    return Input::IsDown(key) || Input::IsDown(alternative) ? 1 : 0;
}

float Held(Key key, PadButton button) {
    return Input::IsDown(key) || Input::IsDown(button) ? 1 : 0;
}

}  // namespace

VehicleInputs DriverControls::Read(const VehicleInputs& onScreen, float frameTime) {
    const float steer = Held(Key::Right, Key::D) - Held(Key::Left, Key::A);
    // Leaving the centre counts as steering in; letting go or pressing the opposite way uses the
    // faster rate until the centre is reached. Full lock takes 1 / 4.5 = 0.22 s, the way back 1 /
    // 8 = 0.125 s.
    const bool isSteeringIn = steer != 0 && steer * m_Keys.steer >= 0;
    m_Keys.steer = MoveTowards(m_Keys.steer, steer, (isSteeringIn ? SteerInRate : SteerBackRate) * frameTime);
    m_Keys.throttle = MoveTowards(m_Keys.throttle, Held(Key::Up, Key::W), PedalRate * frameTime);
    m_Keys.brake = MoveTowards(m_Keys.brake, Held(Key::Down, Key::S), PedalRate * frameTime);
    return {.throttle = Clamp01(m_Keys.throttle + Input::Axis(PadAxis::RightTrigger) + onScreen.throttle),
            .brake = Clamp01(m_Keys.brake + Input::Axis(PadAxis::LeftTrigger) + onScreen.brake),
            .steer = Clamp(m_Keys.steer + Input::Axis(PadAxis::LeftX) + onScreen.steer, -1, 1),
            .handbrake = Clamp01(Held(Key::Space, PadButton::South) + onScreen.handbrake),
            .boost = Clamp01(Held(Key::LeftShift, PadButton::West) + onScreen.boost)};
}

int DriverControls::ShiftRequest() {
    // Up wins if both are pressed in one frame.
    if (Input::WasPressed(Key::X) || Input::WasPressed(PadButton::RightShoulder)) return 1;
    return Input::WasPressed(Key::Z) || Input::WasPressed(PadButton::LeftShoulder) ? -1 : 0;
}

}  // namespace NORV
