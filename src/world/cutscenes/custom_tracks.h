#pragma once

/// The game's own kinds of timeline track.

#include "platform/timeline/timeline.h"
#include "platform/vehicle/vehicle_recorder.h"

namespace NORV {
class SplineContainer;
}

namespace NORV::Velkor {

struct CustomEventClip {
    std::string message;
    bool triggered = false;
};

/// Raises each clip's message on the cut-sequence channel when it starts, once in each play.
class CustomEventTrack : public ClipTrack<CustomEventClip> {
    void OnClipStart(CustomEventClip& clip) override;
};

enum class VehicleReplayMode {
    /// Interpolates the pose.
    Transform,
    /// Drives the rigid body step by step.
    RigidBody,
};

struct VehicleReplayClip {
    double Duration() const { return clip.rigids.size() * double(Time::PhysicsStepLength); }

    VehicleClip clip;
    VehicleReplayMode replayMode = VehicleReplayMode::Transform;
    int lastFrameIndex = -1;
};

/// Moves an object along a clip of the vehicle simulation.
class VehicleReplayTrack : public ClipTrack<VehicleReplayClip> {
public:
    Ref<SceneObject> binding;

private:
    void Mix(std::span<const Input> inputs) override;
    void Replay(VehicleReplayClip& replay, double time) const;
};

struct SplineClipAsset {
    Ref<SplineContainer> spline;
    /// Shares of the spline's length; swapped, they run it backwards.
    float startOffset = 0;
    float endOffset = 1;
};

/// Moves an object along splines, blending where clips overlap.
class SplineTrack : public ClipTrack<SplineClipAsset> {
public:
    Ref<SceneObject> binding;

private:
    void Mix(std::span<const Input> inputs) override;
};

}  // namespace NORV::Velkor
