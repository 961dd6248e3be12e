#pragma once

/// The files of recorded motion, and how a moment is read from one. A vehicle log and a transform recording differ in
/// their keys and in the telemetry that the first also holds.

#include <array>

#include "platform/base/json.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

enum class RecordUpdateMode { PhysicsStep = 0, Frame = 1 };

/// The world pose of a named part.
struct TransformSnapshot {
    std::string name;
    Vector3 position;
    Quaternion rotation;
};

struct TransformFrame {
    /// Seconds since the start.
    float time = 0;
    /// Of the root.
    Vector3 position;
    Quaternion rotation;
    std::vector<TransformSnapshot> parts;
};

inline constexpr int RecordedWheels = 4;

struct VehicleFrame : TransformFrame {
    float engineRPM = 0;
    float engineLoad = 0;
    std::vector<float> wheelRPM = std::vector<float>(RecordedWheels);
    std::vector<float> tireForwardSlip = std::vector<float>(RecordedWheels);
    std::vector<int> wheelGroundId = std::vector<int>(RecordedWheels);
    float steeringAngle = 0;
};

template <class Frame>
struct FramePair {
    const Frame& a;
    const Frame& b;
    float blend = 0;
};

template <class Frame>
struct Recording {
    /// Throws, with the reason, for text that is malformed or cut short. Blank text is a recording without frames.
    static Recording Parse(std::string_view text);
    std::string ToText() const;

    float LastTime() const { return frames.empty() ? 0 : frames.back().time; }
    /// Needs a frame. The cursor is kept between calls, so that playing on costs a step or two.
    FramePair<Frame> FramesAt(float time, size_t& cursor) const;

    RecordUpdateMode updateMode = RecordUpdateMode::PhysicsStep;
    float duration = 0;
    std::vector<Frame> frames;
};

using VehicleLog = Recording<VehicleFrame>;
using TransformRecording = Recording<TransformFrame>;

/// What is recorded and played: a root, and parts that are matched by name.
class RecordedRig : public Component {
public:
    virtual SceneObject& Root() const { return Object(); }
    virtual std::vector<Ref<SceneObject>> Parts() const = 0;

    /// Takes the present pose, but not the time.
    void Capture(TransformFrame& frame) const;
    /// Of several parts with one name, only the first moves.
    void Apply(const TransformFrame& a, const TransformFrame& b, float blend) const;
};

}  // namespace NORV::Velkor
