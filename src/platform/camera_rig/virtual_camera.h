#pragma once

// Virtual cameras work out where a view would be; a CameraBrain (camera_brain.h) shows the leading one on the real
// camera. Of the enabled ones, the highest priority leads, and of equals the one enabled last, so a view is chosen by
// activating its object. All are evaluated after every component's OnLateFrame, and their objects take their pose.

#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace NORV {

struct Lens {
    float fieldOfView = 60;  ///< vertical, degrees
    float dutch = 0;         ///< roll, degrees
    float nearPlane = 0.3f;
};

struct CameraState {
    Vector3 position;
    /// Without the lens's roll.
    Quaternion rotation;
    Lens lens;
    /// What the view is aimed at. A blend of two views that both have one swings around it.
    std::optional<Vector3> focus;
};

CameraState Lerp(const CameraState& from, const CameraState& to, float t);

/// Aims at a point in the space of the look-at target.
struct Composer {
    Vector3 trackedObjectOffset;
    /// Where the point appears, in shares of the half width and half height from the middle of the picture.
    Vector2 screenOffset;
};

/// A hand-held wobble.
struct CameraNoise {
    float amplitudeGain = 0;  ///< degrees
    float frequencyGain = 1;  ///< about the wobbles a second
};

class VirtualCameraBase : public Component {
public:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    Lens lens;
    int priority = 10;
    /// How long the brain takes to blend to this view; its own default when empty.
    std::optional<float> blendSeconds;
    /// Clear it to make the camera jump to where it belongs and the brain cut to it.
    bool previousStateIsValid = false;
    /// What it keeps out of, and above.
    LayerMask obstacleLayers = 0;

    /// Works the view out, once a frame however often it is asked.
    const CameraState& Evaluate();
    /// This frame's view does not follow on from the last one's.
    virtual bool HasCut() const { return m_HasCut; }

protected:
    virtual CameraState Compute(float deltaSeconds) = 0;
    void OnEnable() override;
    void OnDisable() override;

    /// Turns the view to the look-at target, and keeps obstacles from coming between the two.
    void Aim(CameraState& state, const Composer& composer, float deltaSeconds);
    void Wobble(CameraState& state, const CameraNoise& noise, float deltaSeconds);

private:
    Vector3 AvoidObstacles(Vector3 focus, Vector3 wanted, float deltaSeconds);

    CameraState m_State;
    int64_t m_EvaluatedFrame = -1;
    bool m_HasCut = false;
    float m_FreeShare = 1;
    float m_NoiseTime = 0;
};

/// Keeps an offset from the follow target.
struct FollowStage {
    enum class Binding { TargetPose, TargetYaw, World };

    Vector3 followOffset;
    Binding binding = Binding::TargetYaw;
    /// How far the offset lags behind the target's turning, in seconds.
    float turnLag = 0;
};

/// Without any stage it shows its object's own pose.
class VirtualCamera : public VirtualCameraBase {
public:
    std::optional<FollowStage> followStage;
    std::optional<Composer> composer;
    /// Without a composer: takes the look-at target's rotation.
    bool copiesTargetRotation = false;
    std::optional<CameraNoise> noise;

protected:
    CameraState Compute(float deltaSeconds) override;

private:
    Quaternion m_OffsetFrame;
};

/// The weighted mean of the cameras on its child objects, which then never lead by themselves.
class MixingCamera : public VirtualCameraBase {
public:
    /// By child.
    std::vector<float> weights{1, 0};

    bool HasCut() const override { return VirtualCameraBase::HasCut() || m_ChildHasCut; }

protected:
    CameraState Compute(float deltaSeconds) override;

private:
    bool m_ChildHasCut = false;
};

/// Stays at the weighted middle of its members, for cameras to follow or look at.
class TargetGroup : public Component {
public:
    struct Member {
        Ref<SceneObject> target;
        float weight = 1;
        float radius = 0;
    };

    std::vector<Member> members;

    void AddMember(Ref<SceneObject> target, float weight, float radius) { members.push_back({target, weight, radius}); }
    /// Of the sphere around the middle that holds every member.
    float Radius() const;

private:
    void OnLateFrame() override;
};

/// The share of a gap that is closed in one step by something that lags so many seconds, at any frame rate.
float DampingShare(float lagSeconds, float deltaSeconds);
/// In degrees, clockwise from z.
float HeadingOf(Vector3 direction);

}  // namespace NORV
