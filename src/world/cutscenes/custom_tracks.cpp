/*
 * Implements three timeline tracks: one raises messages, and two pose a bound object from a
 * vehicle recording or a spline. The timeline hands Mix the clips with their weights and local
 * times. The replay track applies clips one after another, while the spline track gathers them
 * into a single weighted pose.
 */
#include "world/cutscenes/custom_tracks.h"

#include "core/data/scriptable_event.h"
#include "platform/physics/rigid_body.h"
#include "platform/spline/spline.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {

void CustomEventTrack::OnClipStart(CustomEventClip& clip) {
    // Marks the clip and tests the old mark in one step. An empty message is still raised, only
    // not logged.
    if (std::exchange(clip.triggered, true)) return;
    if (!clip.message.empty()) Log::Info("CustomEvent triggered: {}", clip.message);
    Asset(Events::CutSequenceMessage)->Raise(clip.message);
}

void VehicleReplayTrack::Mix(std::span<const Input> inputs) {
    for (const Input& input : inputs) {
        // Weights are not blended here: where clips overlap, the last one in the span decides the
        // pose.
        if (binding && input.weight > 0) Replay(input.clip, input.time);
    }
}

void VehicleReplayTrack::Replay(VehicleReplayClip& replay, double time) const {
    const std::vector<RecordedPose>& poses = replay.clip.transforms;
    if (poses.size() < 2) return;
    const int last = static_cast<int>(poses.size()) - 1;
    const double step = time / Time::PhysicsStepLength;
    // With steps of 0.02 s, a time of 0.05 is step 2.5: index 2, blended halfway to pose 3. Past
    // the end, the index stays on the last pose.
    const int index = Clamp(FloorToInt(step), 0, last);

    if (replay.replayMode == VehicleReplayMode::Transform) {
        const RecordedPose &from = poses[index], &to = poses[std::min(index + 1, last)];
        const float blend = Clamp01(step - index);
        return binding->SetPose(Lerp(from.position, to.position, blend), Slerp(from.rotation, to.rotation, blend));
    }
    // Sets the body once for each recorded step, leaving physics to carry it in between. Starting
    // at -1 lets index 0 through.
    if (std::exchange(replay.lastFrameIndex, index) == index) return;
    RigidBody& body = *binding->GetComponent<RigidBody>();
    body.SetPose(poses[index].position, poses[index].rotation);
    // The clip needs a rigid entry for each pose used, since at() throws beyond the end.
    body.SetVelocity(replay.clip.rigids.at(index).velocity);
    body.SetAngularVelocity(replay.clip.rigids.at(index).angularVelocity);
}

void SplineTrack::Mix(std::span<const Input> inputs) {
    Vector3 position;
    Quaternion rotation;
    float weights = 0;
    for (const Input& input : inputs) {
        if (input.weight <= 0 || !input.clip.spline || input.duration <= 0) continue;
        const SplinePoint point = input.clip.spline->Evaluate(
            Lerp(input.clip.startOffset, input.clip.endOffset, input.time / input.duration));
        if (point.tangent != Vector3(0)) rotation = Slerp(rotation, LookRotation(point.tangent), input.weight);
        position += point.position * input.weight;
        weights += input.weight;
    }
    // Dividing by the sum keeps a lone clip at weight 0.25 on its spline instead of a quarter of
    // the way from the origin. With no usable clip the object stays put.
    if (binding && weights > 0) binding->SetPose(position / weights, rotation);
}

}  // namespace NORV::Velkor
