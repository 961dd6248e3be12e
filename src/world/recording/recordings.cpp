/*
 * Converts recordings to and from JSON text, finds the two frames around a moment, and carries
 * poses between scene objects and frames. Parsing checks the order of the frame times, which the
 * search relies on. The pair that the search returns, with its blend, is what a rig needs to place
 * its root and parts.
 */
#include "world/recording/recordings.h"

#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

DEFINE_JSON(TransformSnapshot, (), (name, position, rotation));
DEFINE_JSON(TransformFrame, (), (time, position, rotation, parts),
            .Rename(&R::position, "rootPosition").Rename(&R::rotation, "rootRotation").Rename(&R::parts, "snapshots"));

namespace {

/// A vehicle frame with its keys in the order of the file.
struct StoredVehicleFrame {
    float time = 0;
    Vector3 position;
    Quaternion rotation;
    float engineRPM = 0;
    float engineLoad = 0;
    std::vector<float> wheelRPM = std::vector<float>(RecordedWheels);
    std::vector<float> tireForwardSlip = std::vector<float>(RecordedWheels);
    std::vector<int> wheelGroundId = std::vector<int>(RecordedWheels);
    float steeringAngle = 0;
    std::vector<TransformSnapshot> extraParts;
};
DEFINE_JSON(StoredVehicleFrame, (),
            (time, position, rotation, engineRPM, engineLoad, wheelRPM, tireForwardSlip, wheelGroundId, steeringAngle,
             extraParts));

constexpr float ShortestBlendedGap = 0.0001f;

// The first part of that name, or null. The pointer leads into the frame's own list, so it lasts
// only while that list is unchanged.
const TransformSnapshot* FindPart(const TransformFrame& frame, const std::string& name) {
    const auto found = std::ranges::find(frame.parts, name, &TransformSnapshot::name);
    return found == frame.parts.end() ? nullptr : &*found;
}

}  // namespace

void ReadJson(const JsonReader& in, VehicleFrame& frame) {
    const auto stored = in.As<StoredVehicleFrame>();
    // Wheel effects index these lists by wheel without looking at their length, so a frame with
    // three or five values is refused here.
    for (const size_t count : {stored.wheelRPM.size(), stored.tireForwardSlip.size(), stored.wheelGroundId.size()}) {
        if (count != RecordedWheels) in.Fail("A frame must hold the values of four wheels.");
    }
    frame = {{stored.time, stored.position, stored.rotation, stored.extraParts},
             stored.engineRPM,
             stored.engineLoad,
             stored.wheelRPM,
             stored.tireForwardSlip,
             stored.wheelGroundId,
             stored.steeringAngle};
}

void WriteJson(const JsonWriter& out, const VehicleFrame& frame) {
    WriteJson(out, StoredVehicleFrame{frame.time, frame.position, frame.rotation, frame.engineRPM, frame.engineLoad,
                                      frame.wheelRPM, frame.tireForwardSlip, frame.wheelGroundId, frame.steeringAngle,
                                      frame.parts});
}

DEFINE_JSON(VehicleLog, (), (updateMode, duration, frames));
DEFINE_JSON(TransformRecording, (), (updateMode, duration, frames));

template <class Frame>
Recording<Frame> Recording<Frame>::Parse(std::string_view text) {
    if (IsBlank(text)) return {};
    auto recording = FromJson<Recording>(text);
    // Equal times pass. Falling times would mislead FramesAt, which steps along the list by
    // comparing neighbours.
    if (!std::ranges::is_sorted(recording.frames, {}, &Frame::time))
        throw std::runtime_error("The times of its frames run backwards.");
    return recording;
}

template <class Frame>
std::string Recording<Frame>::ToText() const {
    return ToJson(*this, {.indented = true});
}

template <class Frame>
FramePair<Frame> Recording<Frame>::FramesAt(float time, size_t& cursor) const {
    // At or beyond either end, the same frame is returned twice with a blend of 0. Any other time
    // lies strictly between the first and the last, so the loops below stop without a bounds
    // check.
    if (time <= frames.front().time || time >= frames.back().time || frames.size() == 1) {
        cursor = time <= frames.front().time ? 0 : frames.size() - 1;
        return {frames[cursor], frames[cursor]};
    }
    // A cursor left on the last frame has no successor, so it is pulled back by one. With frames
    // at 0, 1 and 2 seconds, a time of 1.25 moves it to 1 and gives a blend of 0.25.
    cursor = std::min(cursor, frames.size() - 2);
    while (frames[cursor + 1].time < time) ++cursor;
    while (time < frames[cursor].time) --cursor;
    const Frame& a = frames[cursor];
    const Frame& b = frames[cursor + 1];
    return {a, b, b.time - a.time <= ShortestBlendedGap ? 0 : InverseLerp(a.time, b.time, time)};
}

template struct Recording<VehicleFrame>;
template struct Recording<TransformFrame>;

// Parts are appended, so the frame should come with an empty list. Empty references are skipped.
void RecordedRig::Capture(TransformFrame& frame) const {
    frame.position = Root().Position();
    frame.rotation = Root().Rotation();
    for (const Ref<SceneObject>& part : Parts()) {
        if (part) frame.parts.push_back({part->Name(), part->Position(), part->Rotation()});
    }
}

void RecordedRig::Apply(const TransformFrame& a, const TransformFrame& b, float blend) const {
    // The root goes first, since moving it after the parts would carry along those that hang below
    // it.
    Root().SetPose(Lerp(a.position, b.position, blend), Slerp(a.rotation, b.rotation, blend));
    std::set<std::string_view> moved;
    for (const Ref<SceneObject>& part : Parts()) {
        if (!part || !moved.insert(part->Name()).second) continue;
        const TransformSnapshot* from = FindPart(a, part->Name());
        const TransformSnapshot* to = FindPart(b, part->Name());
        // A part missing from one frame takes its pose from the other; one missing from both stays
        // where it is.
        if (!from) from = to;
        if (!to) to = from;
        if (from) part->SetPose(Lerp(from->position, to->position, blend), Slerp(from->rotation, to->rotation, blend));
    }
}

}  // namespace NORV::Velkor
