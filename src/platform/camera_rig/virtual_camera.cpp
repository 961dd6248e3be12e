/*
 * Evaluates virtual cameras and supplies the mathematics they share for damping, blending, aiming
 * and wobble. Evaluate runs a camera's Compute at most once a frame and stores the result, so
 * mixing cameras and brains can ask for the same view without advancing its damping twice. Compute
 * builds a position first, then aims, and adds the wobble last. Target groups move in the
 * late-frame step, ahead of the cameras.
 */
#include "platform/camera_rig/virtual_camera.h"

#include "platform/base/noise.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_obstacles.h"

namespace NORV {

// After one lag 63 % of the gap is closed. Two steps of half the length leave the same remainder
// as one whole step, which is why the frame rate does not matter.
float DampingShare(float lagSeconds, float deltaSeconds) {
    return lagSeconds > 0 ? 1 - std::exp(-deltaSeconds / lagSeconds) : 1;
}

// Positive x is 90 degrees, and a zero direction gives 0.
float HeadingOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * RadToDeg;
}

CameraState Lerp(const CameraState& from, const CameraState& to, float t) {
    if (t <= 0) return from;
    if (t >= 1) return to;
    // The nearer near plane is used, so the blend clips nothing close by that one of the two views
    // would show.
    CameraState mixed{Lerp(from.position, to.position, t),
                      Slerp(from.rotation, to.rotation, t),
                      {Lerp(from.lens.fieldOfView, to.lens.fieldOfView, t), Lerp(from.lens.dutch, to.lens.dutch, t),
                       std::min(from.lens.nearPlane, to.lens.nearPlane)}};
    if (!from.focus || !to.focus) return mixed;

    // Going round the focus keeps it in the picture, and keeps the camera from passing through it.
    const Vector3 fromArm = *from.focus - from.position, toArm = *to.focus - to.position;
    const Quaternion fromAim = LookRotation(fromArm), toAim = LookRotation(toArm);
    const Vector3 fromAngles = ToEuler(fromAim), toAngles = ToEuler(toAim);
    // Pitch and yaw are blended apart with no roll, which keeps the horizon level. Two cameras 5 m
    // from one focus stay 5 m from it all the way.
    const Quaternion aim = Euler(LerpAngle(fromAngles.x, toAngles.x, t), LerpAngle(fromAngles.y, toAngles.y, t), 0);
    mixed.focus = Lerp(*from.focus, *to.focus, t);
    mixed.position = *mixed.focus - aim * Axis::Forward * Lerp(Length(fromArm), Length(toArm), t);
    // What each view adds to its exact aim, such as a screen offset or wobble, is blended by
    // itself and put back on the new aim.
    mixed.rotation = aim * Slerp(Inverse(fromAim) * from.rotation, Inverse(toAim) * to.rotation, t);
    return mixed;
}

const CameraState& VirtualCameraBase::Evaluate() {
    if (m_EvaluatedFrame == Time::FrameCount()) return m_State;
    // Counts as a cut only if the camera was also evaluated in the frame before. One that was idle
    // for longer reports none, so the brain can blend to it. Both fields are read here before they
    // are overwritten.
    m_HasCut = !previousStateIsValid && m_EvaluatedFrame >= 0 && m_EvaluatedFrame + 1 == Time::FrameCount();
    m_EvaluatedFrame = Time::FrameCount();
    m_State = Compute(Time::Delta());
    // Set after Compute, which reads the flag to decide between jumping and damping.
    previousStateIsValid = true;
    // Without a target the object's pose is the input of the view; writing a wobbled result back
    // would add up frame after frame.
    if (follow || lookAt) Object().SetPose(m_State.position, m_State.rotation);
    return m_State;
}

void VirtualCameraBase::OnEnable() {
    previousStateIsValid = false;
    CameraRigs::Add(this);
}

void VirtualCameraBase::OnDisable() {
    CameraRigs::Remove(this);
}

void VirtualCameraBase::Aim(CameraState& state, const Composer& composer, float deltaSeconds) {
    if (!lookAt) return;
    // Only the target's yaw turns the offset: a rocking car must not rock the view.
    const Vector3 focus =
        lookAt->Position() + AngleAxis(HeadingOf(lookAt->Forward()), Axis::Up) * composer.trackedObjectOffset;
    state.focus = focus;
    // Obstacles may move the camera, so the angles are worked out afterwards, from where it ends
    // up.
    if (obstacleLayers != 0) state.position = AvoidObstacles(focus, state.position, deltaSeconds);

    Vector3 angles = ToEuler(LookRotation(focus - state.position));
    if (composer.screenOffset != Vector2(0)) {
        // An offset is a share of the picture's half size, hence the tangent: at 60 degrees, 0.5
        // upwards turns the pitch by about 16 degrees, not 15.
        const float halfHeight = std::tan(state.lens.fieldOfView / 2 * DegToRad);
        angles.x += std::atan(composer.screenOffset.y * halfHeight) * RadToDeg;
        angles.y -= std::atan(composer.screenOffset.x * halfHeight * CameraRigs::Aspect()) * RadToDeg;
    }
    state.rotation = Euler(angles.x, angles.y, 0);
}

Vector3 VirtualCameraBase::AvoidObstacles(Vector3 focus, Vector3 wanted, float deltaSeconds) {
    // Starting from a full share, a camera that has just jumped lands at the allowed distance at
    // once, with no slow way back out.
    if (!previousStateIsValid) m_FreeShare = 1;
    return KeepCameraClear(focus, wanted, obstacleLayers, m_FreeShare, deltaSeconds);
}

void VirtualCameraBase::Wobble(CameraState& state, const CameraNoise& noise, float deltaSeconds) {
    if (noise.amplitudeGain <= 0) return;
    // The time is summed rather than scaled, so that a changing frequency never jumps.
    constexpr int Period = 256;
    // The noise is given the same period, so wrapping the time does not show.
    m_NoiseTime = Repeat(m_NoiseTime + noise.frequencyGain * deltaSeconds, Period);
    const auto channel = [&](float row) {
        return (PerlinNoise(m_NoiseTime, row, Period) * 2 - 1) * noise.amplitudeGain;
    };
    state.rotation = state.rotation * Euler(channel(0.3f), channel(7.6f), channel(13.4f));
}

CameraState VirtualCamera::Compute(float deltaSeconds) {
    CameraState state{Object().Position(), Object().Rotation(), lens};
    if (followStage && follow) {
        Quaternion frame;
        if (followStage->binding == FollowStage::Binding::TargetPose) frame = follow->Rotation();
        if (followStage->binding == FollowStage::Binding::TargetYaw)
            frame = AngleAxis(HeadingOf(follow->Forward()), Axis::Up);
        // Only the turning of the offset lags; the target's position is followed exactly. With no
        // valid previous state the share is 1 and the frame is taken over whole.
        m_OffsetFrame =
            Slerp(m_OffsetFrame, frame, previousStateIsValid ? DampingShare(followStage->turnLag, deltaSeconds) : 1);
        state.position = follow->Position() + m_OffsetFrame * followStage->followOffset;
    }
    if (composer) {
        Aim(state, *composer, deltaSeconds);
    } else if (copiesTargetRotation && lookAt) {
        state.rotation = lookAt->Rotation();
    }
    // Aim and the copied rotation both overwrite the rotation, so a wobble added earlier would be
    // lost.
    if (noise) Wobble(state, *noise, deltaSeconds);
    return state;
}

CameraState MixingCamera::Compute(float) {
    CameraState mixed{Object().Position(), Object().Rotation(), lens};
    float total = 0;
    m_ChildHasCut = false;
    for (int index = 0; index < Object().ChildCount() && index < std::ssize(weights); ++index) {
        const Ref<VirtualCameraBase> child = Object().Child(index)->GetComponent<VirtualCameraBase>();
        if (!child || !child->IsActiveAndEnabled() || weights[index] <= 0) continue;
        total += weights[index];
        // A running mean: weights 1, 1 and 2 give steps of 1, 0.5 and 0.5, and so final shares of
        // 0.25, 0.25 and 0.5. The first child counted replaces the object's own pose, which
        // remains only if none counts.
        mixed = Lerp(mixed, child->Evaluate(), weights[index] / total);
        m_ChildHasCut |= child->HasCut();
    }
    return mixed;
}

float TargetGroup::Radius() const {
    float radius = 0;
    for (const Member& member : members) {
        // Weight plays no part here, so a member with weight 0 still widens the sphere.
        if (member.target)
            radius = std::max(radius, Distance(member.target->Position(), Object().Position()) + member.radius);
    }
    return radius;
}

void TargetGroup::OnLateFrame() {
    Vector3 sum;
    float total = 0;
    for (const Member& member : members) {
        if (!member.target) continue;
        sum += member.target->Position() * member.weight;
        total += member.weight;
    }
    // With no weight in total the group stays where it was. Weights 1 and 3 at x = 0 and 8 put it
    // at 6.
    if (total > 0) Object().SetPosition(sum / total);
}

}  // namespace NORV
