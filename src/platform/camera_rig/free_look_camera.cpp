/*
 * Places a camera on a curve through three orbits around its follow target. Compute first updates
 * the two axes, then blends the rigs for the vertical value, tracks the target, sets the position,
 * and leaves aiming and wobble to the base class. Smoothed velocity, height and heading carry over
 * from frame to frame, and start afresh when the previous state is invalid or the target has
 * leapt.
 */
#include "platform/camera_rig/free_look_camera.h"

#include "platform/camera_rig/camera_brain.h"
#include "platform/input/input.h"

namespace NORV {
namespace {

constexpr float SecondsPerYawDamping = 0.05f;
// The default strength of 4 gives a lag of 0.08 s, and 10 gives 0.2 s.
constexpr float SecondsPerFilterStrength = 0.02f;
/// A target that moves faster than this, in m/s, has been put somewhere else.
constexpr float TeleportSpeed = 300;
constexpr float LargestHeightLag = 0.6f;

/// The curve through the top, middle and bottom values, at a vertical value of 1, 0.5 and 0.
float ThroughOrbits(float top, float middle, float bottom, float vertical) {
    // A parabola with `t` from -1 to 1. With heights 4, 2 and 0.4, a vertical value of 0.75 gives
    // t = 0.5 and 2 + 0.9 + 0.05 = 2.95.
    const float t = vertical * 2 - 1;
    return middle + t * (top - bottom) / 2 + t * t * ((top + bottom) / 2 - middle);
}

OrbitRig BlendRigs(const std::array<OrbitRig, FreeLookCamera::OrbitCount>& rigs, float vertical) {
    const OrbitRig& from = rigs[1];
    const OrbitRig& to = rigs[vertical > FreeLookCamera::MiddleOrbit ? 0 : 2];
    // Zero at the middle orbit, so changing from the top to the bottom rig there causes no jump.
    // At 0.25 the result is half middle, half bottom.
    const float t = std::abs(vertical * 2 - 1);
    return {Lerp(from.yawDamping, to.yawDamping, t),
            {Lerp(from.composer.trackedObjectOffset, to.composer.trackedObjectOffset, t),
             Lerp(from.composer.screenOffset, to.composer.screenOffset, t)},
            {Lerp(from.noise.amplitudeGain, to.noise.amplitudeGain, t),
             Lerp(from.noise.frequencyGain, to.noise.frequencyGain, t)},
            Lerp(from.fieldOfView, to.fieldOfView, t)};
}

float ReadNamedAxis(std::string_view name) {
    if (name.empty() || !Input::IsPointerDown()) return 0;
    return name == "Mouse X" ? Input::PointerDelta().x : name == "Mouse Y" ? Input::PointerDelta().y : 0;
}

}  // namespace

CameraState FreeLookCamera::Compute(float deltaSeconds) {
    CameraState state{Object().Position(), Object().Rotation(), lens};
    if (!follow) return state;

    UpdateAxis(0, horizontal, 0, deltaSeconds);
    UpdateAxis(1, vertical, MiddleOrbit, deltaSeconds);
    // Wrapped to the short way round, 190 becoming -170, so that recentering never unwinds whole
    // turns.
    horizontal.value = DeltaAngle(0, horizontal.value);
    vertical.value = Clamp01(vertical.value);

    const OrbitRig rig = BlendRigs(rigs, vertical.value);
    TrackTarget(rig.yawDamping, deltaSeconds);
    const float height = ThroughOrbits(orbits[0].height, orbits[1].height, orbits[2].height, vertical.value);
    const float radius = ThroughOrbits(orbits[0].radius, orbits[1].radius, orbits[2].radius, vertical.value);
    state.position = Vector3(m_TargetPosition.x, m_Height, m_TargetPosition.z) +
                     AngleAxis(m_Heading + horizontal.value, Axis::Up) * Vector3(0, height, -radius);
    // Has to come before Aim, which turns screen offsets into angles with this field of view.
    if (usesRigLenses) state.lens.fieldOfView = rig.fieldOfView;

    Composer composer = rig.composer;
    // Aims halfway between the smoothed and the real height, so that a bump shows partly in the
    // picture: with the target 0.4 m below `m_Height`, the aim point rises by 0.2 m.
    composer.trackedObjectOffset.y += (m_Height - m_TargetPosition.y) / 2;
    Aim(state, composer, deltaSeconds);
    Wobble(state, rig.noise, deltaSeconds);
    return state;
}

void FreeLookCamera::UpdateAxis(int index, OrbitAxis& axis, float centre, float deltaSeconds) {
    const Ref<IAxisInputProvider> provider = GetComponent<IAxisInputProvider>();
    axis.inputValue = provider ? provider->GetAxisValue(index) : ReadNamedAxis(axis.inputAxisName);

    AxisMotion& motion = m_Motions[index];
    if (axis.inputValue != 0) {
        // Dividing by the screen's height makes a drag count the same at any resolution: 540
        // pixels of 1080 at speed 220 turn the view by 110 degrees. Any input also restarts the
        // wait and stops a recentering under way.
        axis.value += axis.inputValue * axis.speed / CameraRigs::ScreenHeight();
        motion = {};
        return;
    }
    motion.idleSeconds += deltaSeconds;
    if (!axis.recentering.enabled || motion.idleSeconds < axis.recentering.waitTime) return;
    axis.value = SmoothDamp(axis.value, centre, motion.velocity, axis.recentering.recenteringTime / 2, deltaSeconds);
}

void FreeLookCamera::TrackTarget(float yawDamping, float deltaSeconds) {
    const Vector3 position = follow->Position();
    // The new position is stored before the returns below, so the next frame measures from here
    // even after a jump or a frame without time.
    const Vector3 moved = position - std::exchange(m_TargetPosition, position);
    // A frame shorter than a physics step may still show a whole step's movement, so the limit is
    // never set for less than one step.
    if (!previousStateIsValid || Length(moved) > TeleportSpeed * std::max(deltaSeconds, Time::PhysicsStepLength)) {
        // Cleared before WantedHeading reads it, so that the old motion does not turn the new
        // view.
        m_Velocity = {};
        m_Height = position.y;
        m_Heading = WantedHeading();
        return;
    }
    if (deltaSeconds <= 0) return;

    const float filterLag = static_cast<float>(velocityFilterStrength) * SecondsPerFilterStrength;
    m_Velocity = Lerp(m_Velocity, Vector3(moved.x, 0, moved.z) / deltaSeconds, DampingShare(filterLag, deltaSeconds));
    m_Heading = LerpAngle(m_Heading, WantedHeading(), DampingShare(yawDamping * SecondsPerYawDamping, deltaSeconds));
    // However long the lag, the camera's base stays within 0.6 m of the target's height, even in a
    // long fall.
    m_Height = Clamp(Lerp(m_Height, position.y, DampingShare(heightLag, deltaSeconds)), position.y - LargestHeightLag,
                     position.y + LargestHeightLag);
}

float FreeLookCamera::WantedHeading() const {
    if (heading == Heading::World) return 0;
    const Vector3 forward = ProjectOnPlane(follow->Forward(), Axis::Up);
    if (heading == Heading::TargetForward) return HeadingOf(forward);

    // The forward axis counts as a pull of so many m/s. It outweighs any reversing speed, and fades as the target gets
    // fast, so that a spinning car does not whirl the view.
    constexpr float SlowPull = 14, FastPull = 2, SlowSpeed = 9, FastSpeed = 17;
    // Travel against the forward axis is reversing, or a slide that has turned the car round: either way the view
    // stays behind the car rather than swinging round to its nose.
    const Vector3 direction = Normalized(forward);
    // Only the part against the forward axis is removed. Facing z with velocity (3, 0, -10), (3,
    // 0, 0) remains; the pull of 14 then leaves the heading about 12 degrees off the nose. Sliding
    // sideways at 20 m/s, the pull is 2 and the heading about 84 degrees.
    const Vector3 travel = m_Velocity - direction * std::min(glm::dot(m_Velocity, direction), 0.f);
    const float pull = Lerp(SlowPull, FastPull, InverseLerp(SlowSpeed, FastSpeed, Length(travel)));
    return HeadingOf(travel + forward * pull);
}

}  // namespace NORV
