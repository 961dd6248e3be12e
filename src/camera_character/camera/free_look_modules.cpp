/*
 * Turns the car's telemetry into settings of a free-look rig. SetUp takes the values that hold for
 * one car, such as damping and orbit size, and Tune moves lens, axes, orbits, composer or noise by
 * the module's blend. Where a default is stored, an override module starts from it, while other
 * modules add to what the rig holds, so their result depends on what ran before them.
 */
#include "camera_character/camera/free_look_modules.h"

namespace NORV::Velkor {
namespace {

/// Leaves the rig to its input provider alone.
void ClearInputAxisNames(FreeLookCamera& camera) {
    camera.horizontal.inputAxisName.clear();
    camera.vertical.inputAxisName.clear();
}

void PutBehindTarget(FreeLookCamera& camera) {
    camera.horizontal.value = 0;
    camera.vertical.value = FreeLookCamera::MiddleOrbit;
}

// Does nothing without a lookAt target. Marking the previous state invalid goes with the jump, so
// that the rig doesn't carry its old position over into the new one.
void ForceSnapBehindOnEntry(FreeLookCamera& camera) {
    if (!camera.lookAt) return;
    PutBehindTarget(camera);
    camera.previousStateIsValid = false;
}

}  // namespace

void FreeLookAngleDampingModule::SetUp(FreeLookCamera& camera, const CarCameraProperties&) {
    camera.rigs.at(rigIndex).yawDamping = Telemetry().yawDamping;
    ClearInputAxisNames(camera);
}

// Switching off resets the view too: recentering stops, leftover input is cleared and the axes
// return to behind the car. m_TimeSinceStateOn holds the moment of the switch, not a duration.
void FreeLookHeadingRecenterModule::ToggleCameraComponent(bool state) {
    m_IsInitialSnappingActive = state;
    m_TimeSinceStateOn = Time::Now();
    if (!m_Camera) return;
    if (state) ForceSnapBehindOnEntry(*m_Camera);
    m_Camera->horizontal.recentering.enabled = false;
    m_Camera->horizontal.inputValue = m_Camera->vertical.inputValue = 0;
    PutBehindTarget(*m_Camera);
}

void FreeLookHeadingRecenterModule::Tune(FreeLookCamera& camera) {
    // Taken once, so that wait time and recenter time move by the same blend.
    const float t = NextBlend();
    HandleInitialSnapping(camera);
    if (!toggleOnly) Blend(camera.horizontal.recentering.waitTime, Within(waitTimeRange, t));
    SetRecenterTimeValue(camera.horizontal.recentering, Within(recenterTimeRange, t));
}

// Holds the view behind the car until the player turns it, the car drives off or the hold runs
// out. With the threshold at 400, a speed of 0.5 keeps holding, 60 lets go, and 900 is logged and
// keeps holding.
void FreeLookHeadingRecenterModule::HandleInitialSnapping(FreeLookCamera& camera) {
    constexpr float LongestHold = 2, StandingSpeed = 1, RestingInput = 0.01f;
    if (!m_IsInitialSnappingActive) return;
    const float speed = Telemetry().carSpeed;
    const bool isDriving = speed > StandingSpeed && speed <= abnormalSpeedThreshold;
    if (std::abs(camera.horizontal.inputValue) > RestingInput || isDriving ||
        Time::Now() - m_TimeSinceStateOn > LongestHold) {
        m_IsInitialSnappingActive = false;
        return;
    }
    if (speed > abnormalSpeedThreshold) Log::Warning("Ignored abnormal speed spike: {0} km/h", speed);
    ForceSnapBehindOnEntry(camera);
}

void FreeLookHeadingRecenterModule::SetRecenterTimeValue(Recentering& recentering, float seconds) const {
    constexpr float Margin = 0.01f;
    // With a range of 1 to 5 the limit is 4.99: 3 switches recentering on, 5 switches it off, and
    // exactly 4.99 leaves it as it is. Only an override module switches it.
    const float limit = recenterTimeRange.y - Margin;
    if (IsOverride() && seconds != limit) recentering.enabled = seconds < limit;
    if (!IsOverride() || !toggleOnly) Blend(recentering.recenteringTime, seconds);
}

void FreeLookHeadingVelocityModule::Tune(FreeLookCamera& camera) {
    Blend(camera.velocityFilterStrength, static_cast<int>(Within(targetVelocityRange, NextBlend())));
}

void FreeLookLensDutchModule::Tune(FreeLookCamera& camera) {
    const float driftAngle = Telemetry().driftAngle;
    // Moves the angle towards zero by the minimum and keeps its side: with a minimum of 10, a
    // drift of 30 gives 20 and one of -30 gives -20.
    const float input = (std::abs(driftAngle) - clampedMinInputValue) * Sign(driftAngle);
    Blend(camera.lens.dutch, Within(minMaxDutch, GetEvaluatedPropertyValue(GetRawValue(input))));
}

void FreeLookLookAtOffsetModule::SetUp(FreeLookCamera& camera, const CarCameraProperties&) {
    // Read once: by the next car the offset holds this module's own last change.
    if (!m_DefaultOffset) m_DefaultOffset = camera.rigs.at(orbitIndex).composer.trackedObjectOffset;
}

void FreeLookLookAtOffsetModule::Tune(FreeLookCamera& camera) {
    const float t = NextBlend();
    Vector3& offset = camera.rigs.at(orbitIndex).composer.trackedObjectOffset;
    // The blend counts twice, so at 0 nothing is added even if minOffset isn't zero. With x from 1
    // to 3, a blend of 0.5 adds 2 * 0.5 = 1, and a blend of 1 adds 3.
    offset = (IsOverride() ? *m_DefaultOffset : offset) + Lerp(minOffset, maxOffset, t) * t;
}

void FreeLookNoiseModule::Tune(FreeLookCamera& camera) {
    const float t = NextBlend();
    const auto tune = [&](float& gain, Vector2 range) {
        Blend(gain, Within(range, t));
        if (!IsOverride()) gain = Clamp(gain, range.x, range.y);
    };
    CameraNoise& noise = camera.rigs.at(orbitIndex).noise;
    tune(noise.amplitudeGain, minMaxAmplitude);
    tune(noise.frequencyGain, minMaxFrequency);
}

float& FreeLookOrbitComponent::Measure(FreeLookCamera& camera) const {
    Orbit& orbit = camera.orbits.at(orbitIndex);
    return orbitPropertyType == FreeLookOrbitPropertyTypes::Height ? orbit.height : orbit.radius;
}

void FreeLookOrbitComponent::SetUp(FreeLookCamera& camera, const CarCameraProperties& properties) {
    // Must come before Measure, which reads the default back from this orbit. An offset with y 2
    // and z -6 gives height 2 and radius 6.
    camera.orbits.at(orbitIndex) = {properties.cameraOffsetConfig.y, std::abs(properties.cameraOffsetConfig.z)};
    m_DefaultOrbitOffset = Measure(camera);
    ClearInputAxisNames(camera);
}

void FreeLookOrbitComponent::Tune(FreeLookCamera& camera) {
    // With a default of 6, a target of 20 per cent and a blend of 0.5, the stretch is 0.6, so an
    // override sets 6.6.
    const float stretch = m_DefaultOrbitOffset * targetOffset / 100 * NextBlend();
    Measure(camera) = (IsOverride() ? m_DefaultOrbitOffset : Measure(camera)) + stretch;
}

}  // namespace NORV::Velkor
