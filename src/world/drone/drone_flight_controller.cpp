/*
 * Flies the drone from stored input. The events of DroneData leave their latest values in fields;
 * each frame ReadKeys may write over them, StopBeforeObstacles may cancel them, and the remaining
 * steps turn them into tilt, movement, camera angles and propeller spin. StopBeforeObstacles has
 * to come after ReadKeys and before Move, or a held key would push the drone into what was just
 * found. OnLateFrame then passes the camera's yaw on to the drone, so that it flies where the view
 * points.
 */
#include "world/drone/drone_flight_controller.h"

#include "platform/camera_rig/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "world/data/drone_data.h"

namespace NORV::Velkor {
namespace {

constexpr float DragScale = 0.01f;
constexpr float DroneRadius = 0.5f;
constexpr float NearEdgeDistance = 3;
constexpr float StickDeadZone = 0.1f;

// Brings an angle into the half turn either side of zero: 350 becomes -10, which can then be
// compared with a negative limit.
float Signed(float angle) {
    return DeltaAngle(0, angle);
}

}  // namespace

void DroneFlightController::OnCreate() {
    DroneInputWrapper& input = m_DroneData->Value().droneInputWrapper;
    input.throttleInput.Add(this, [this](float throttle) { m_ThrottleInput = throttle; });
    input.moveInput.Add(this, [this](Vector2 move) { m_MoveInput = move; });
    input.yawInput.Add(this, [this](float drag) { m_YawInput = drag * DragScale; });
    input.rollInput.Add(this, [this](float drag) { m_RollInput = drag * DragScale; });
    input.cameraZoom.Add(this, [this](float zoom) {
        // Unclamped: at the defaults a zoom of 0 gives 25 degrees and 1 gives 60, and values
        // beyond those pass the limits.
        cameraRigCamera->lens.fieldOfView = LerpUnclamped(droneMinFov, droneMaxFov, zoom);
    });
}

void DroneFlightController::OnEnable() {
    // Each enabling centres the box on where the drone then stands, and lets the near-edge notice
    // go out once more.
    m_AllowedBox = {Object().Position(), droneRange};
    cameraRigCamera->Object().SetLocalRotation({});
    m_IsAlreadyShown = false;
}

/// Keys fly it as they drive the car: W or Up ahead, S or Down back, A, D and the side arrows across, with Space to
/// climb and Shift to sink. They add to the stick and the climb buttons.
void DroneFlightController::ReadKeys() {
    const Vector2 keys(Input::KeyAxis(Key::Left, Key::Right) + Input::KeyAxis(Key::A, Key::D),
                       Input::KeyAxis(Key::Down, Key::Up) + Input::KeyAxis(Key::S, Key::W));
    const float climb = Input::KeyAxis(Key::LeftShift, Key::Space);
    // Keeping last frame's answer makes the release branch below run for a single frame, so later
    // stick values are not wiped.
    const bool wereKeysUsed = std::exchange(m_AreKeysFlying, keys != Vector2(0) || climb != 0);
    if (!m_AreKeysFlying) {
        // Letting go of the keys stops what they asked for, and leaves the stick alone.
        if (wereKeysUsed) {
            m_MoveInput = {};
            m_ThrottleInput = 0;
        }
        return;
    }
    m_MoveInput = Vector2(Clamp(keys.x, -1, 1), Clamp(keys.y, -1, 1));
    m_ThrottleInput = climb;
}

void DroneFlightController::OnFrame() {
    ReadKeys();
    StopBeforeObstacles();
    TiltBody();
    Move();
    KeepInRange();
    TurnCamera();
    SpinPropellers();
}

void DroneFlightController::StopBeforeObstacles() {
    const Vector3 direction = Normalized(Vector3(m_MoveInput.x, m_ThrottleInput, m_MoveInput.y));
    if (direction == Vector3(0)) return;
    // Only the direction asked for is probed, in the drone's own frame, so it can still back away
    // from a wall.
    if (!Physics::SphereCast(Object().Position(), DroneRadius, Object().TransformDirection(direction), raycastDistance,
                             {obstacleLayer}))
        return;
    m_MoveInput = {};
    // Left to die away, the thrust of a full climb would carry it on for 3 metres, into what it has just found.
    m_ThrottleInput = m_CurrentThrust = 0;
}

void DroneFlightController::TiltBody() {
    auto tiltFor = [&](float input) {
        // The curve sees only the size of the input, and the multiplication restores its sign.
        // Half input on the default curve gives 0.5 * 0.5, so 3.75 of the 15 degrees.
        return movementMaxTiltAngle * Clamp(movementTiltCurve.Evaluate(std::abs(input)) * input, -1, 1);
    };
    const float rate = tiltSmoothFactor * (Length(m_MoveInput) < StickDeadZone ? tiltRecoveryFactor : tiltActiveFactor);
    droneBody->SetLocalRotation(Slerp(droneBody->LocalRotation(),
                                      Euler(tiltFor(m_MoveInput.y), 0, -tiltFor(m_MoveInput.x)), rate * Time::Delta()));
}

void DroneFlightController::Move() {
    const float thrust = m_ThrottleInput * upwardThrustMultiplier * (m_ThrottleInput < 0 ? 0.5f : 1);
    // Only the vertical speed is eased; sideways and forward speed follow the input at once. At
    // the defaults the target is 15 for a full climb and -7.5 for a full descent.
    m_CurrentThrust = Lerp(m_CurrentThrust, thrust, Time::Delta() * upwardThrustSmoothness);
    const Vector3 velocity(m_MoveInput.x * lateralThrustMultiplier, m_CurrentThrust,
                           m_MoveInput.y * forwardThrustMultiplier);
    Object().SetPosition(Object().Position() + Object().TransformDirection(velocity) * Time::Delta());
}

void DroneFlightController::KeepInRange() {
    if (droneRange == Vector3(0)) return;
    Object().SetPosition(m_AllowedBox.ClosestPoint(Object().Position()));
    // What is left to the nearer face on each axis: a range of 50 and an offset of 48 leave 2,
    // which sends the notice. An axis with a range of 3 or less sends it from the first frame.
    const Vector3 room = droneRange - glm::abs(Object().Position() - m_AllowedBox.center);
    if (m_IsAlreadyShown || std::min({room.x, room.y, room.z}) > NearEdgeDistance) return;
    m_IsAlreadyShown = true;
    m_DroneData->droneNearToBoundRange();
}

void DroneFlightController::TurnCamera() {
    SceneObject& camera = cameraRigCamera->Object();
    const Vector3 angles =
        ToEuler(camera.LocalRotation() * Euler(-m_RollInput * cameraRollFactor, m_YawInput * cameraYawFactor, 0));
    // Dropping z keeps the horizon level, since pitch and yaw combined in the camera's own frame
    // bring in some roll.
    camera.SetLocalEulerAngles({Clamp(Signed(angles.x), minCameraXAngle, maxCameraXAngle), angles.y, 0});
}

void DroneFlightController::SpinPropellers() {
    float turn = propellerRotationSpeed * Time::PhysicsStepLength * (m_ThrottleInput + 1);
    for (const Ref<SceneObject>& propeller : propellers) {
        propeller->SetLocalRotation(Normalized(propeller->LocalRotation() * Euler(0, turn, 0)));
        turn = -turn;
    }
}

void DroneFlightController::OnLateFrame() {
    SceneObject& camera = cameraRigCamera->Object();
    const Vector3 angles = camera.LocalEulerAngles();
    const float share = Time::Delta() * droneRotationSmoothness;
    // The drone takes over a share of the camera's local yaw and the camera gives up the same
    // share, so the view holds its heading while the drone catches up. With 40 degrees between
    // them and a share of 0.1, about 4 change hands.
    Object().SetRotation(Lerp(Object().Rotation(), Euler(0, Signed(angles.y) + Object().EulerAngles().y, 0), share));
    camera.SetLocalRotation(Lerp(camera.LocalRotation(), Euler(angles.x, 0, angles.z), share));
}

}  // namespace NORV::Velkor
