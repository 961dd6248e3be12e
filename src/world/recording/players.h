#pragma once

/// What plays recordings: by itself on game time, or as a track of a timeline.

#include "platform/timeline/timeline.h"
#include "world/recording/rigs.h"

namespace NORV {
class InputAction;
}

namespace NORV::Velkor {

template <class Frame>
class RecordingPlayer : public Component {
public:
    /// False, with a line in the log, when there is nothing to play.
    bool Load();
    void Play();
    void Pause() { m_IsPlaying = false; }
    /// Goes back to the first pose.
    void Stop();
    bool IsPlaying() const { return m_IsPlaying; }
    float GetMaxFrameTime() const { return m_Recording.LastTime(); }
    float NormalizedTime() const { return InverseLerp(0, GetMaxFrameTime(), m_PlaybackTime); }
    void SetNormalizedTime(float share);

    /// That of its own object when not set.
    Ref<RecordedRig> rig;
    /// The recording's text.
    std::string jsonAsset;
    /// When not empty, this file is read instead.
    std::string externalJsonPath;
    bool playOnStart = false;
    bool loop = true;
    /// It never plays backwards.
    float playbackSpeed = 1;
    bool useUnscaledTime = false;
    /// May be null.
    std::shared_ptr<InputAction> togglePlayAction;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void OnFrame() override;
    void TogglePlay();
    void Sample();
    bool IsLoaded() const { return !m_Recording.frames.empty(); }

    Recording<Frame> m_Recording;
    bool m_IsPlaying = false;
    float m_PlaybackTime = 0;
    size_t m_LastFrameIndex = 0;
};

using VehicleGhostRuntimePlayer = RecordingPlayer<VehicleFrame>;
using TransformRuntimePlayer = RecordingPlayer<TransformFrame>;

template <class Frame>
struct RecordingClip {
    /// The time of the last frame, or 1.
    double Duration() const;

    std::string jsonAsset;
    /// Parsed when first sampled.
    std::optional<Recording<Frame>> recording;
    size_t lastFrameIndex = 0;
};

using VehicleGhostClip = RecordingClip<VehicleFrame>;
using TransformReplayClip = RecordingClip<TransformFrame>;

/// Clips of these two do not blend: the first that has weight is played.
class VehicleGhostTrack : public ClipTrack<VehicleGhostClip> {
public:
    Ref<VehicleGhostRig> binding;

private:
    void Mix(std::span<const Input> inputs) override;
};

class TransformReplayTrack : public ClipTrack<TransformReplayClip> {
public:
    Ref<TransformReplayRig> binding;

private:
    void Mix(std::span<const Input> inputs) override;
};

}  // namespace NORV::Velkor
