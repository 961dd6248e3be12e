/*
 * Plays recorded motion onto a rig, either from a component with its own clock or from timeline
 * tracks that are given the time. Both ways parse JSON text into frames, ask the recording for the
 * two frames around a time and let the rig blend them. The index of the last frame used is kept
 * between samples and goes back to 0 where a player's time may jump backwards. Text that cannot be
 * parsed is logged and counts as a recording without frames.
 */
#include "world/recording/players.h"

#include "platform/base/files.h"
#include "platform/input/input_action.h"

namespace NORV::Velkor {
namespace {

/// The lines that one kind of player logs.
struct Complaints {
    // A line left empty is one that its user does not log: ParseOrComplain tests noFrames for
    // that, and the clips, which read no files and have no toggle, leave out the others.
    std::string_view noFile, noFrames, unreadable, nothingToToggle;
};

// The general lines serve TransformFrame; VehicleFrame has its own below.
template <class Frame>
constexpr Complaints PlayerComplaints{"TransformRuntimePlayer: External JSON not found: {0}",
                                      "TransformRuntimePlayer: Recording is null or has no frames.",
                                      "TransformRuntimePlayer: Failed to load recording: {0}",
                                      "TransformRuntimePlayer: No recording loaded."};

template <>
constexpr Complaints PlayerComplaints<VehicleFrame>{
    "VehicleGhostRuntimePlayer: External JSON path not found: {0}",
    "VehicleGhostRuntimePlayer: Log is null or has no frames.", "VehicleGhostRuntimePlayer: Failed to load log: {0}",
    "VehicleGhostRuntimePlayer: TogglePlay received but no log is loaded."};

constexpr Complaints TransformClipComplaints{
    .noFrames = "TransformReplayPlayableBehaviour: Recording is null or has no frames.",
    .unreadable = "TransformReplayPlayableBehaviour: Failed to load recording: {0}"};
constexpr Complaints VehicleClipComplaints{.unreadable = "VehicleGhostPlayableBehaviour: Failed to load log: {0}"};

/// Without frames when it is refused.
template <class Frame>
Recording<Frame> ParseOrComplain(std::string_view text, const Complaints& complaints) {
    // Errors end here, so callers need only check for frames.
    try {
        Recording<Frame> recording = Recording<Frame>::Parse(text);
        if (recording.frames.empty() && !complaints.noFrames.empty()) Log::Warning(complaints.noFrames);
        return recording;
    } catch (const std::exception& error) {
        Log::Error(complaints.unreadable, error.what());
        return {};
    }
}

}  // namespace

template <class Frame>
void RecordingPlayer<Frame>::OnCreate() {
    if (!rig) rig = GetComponent<RecordedRig>();
    // A warning and no more: without a rig, OnFrame and Sample do nothing, and one may still be
    // assigned later.
    if (!rig && std::is_same_v<Frame, VehicleFrame>) {
        Log::Warning("VehicleGhostRuntimePlayer: No ghost rig is assigned or found on {}.", Object().Name());
    }
}

template <class Frame>
void RecordingPlayer<Frame>::OnEnable() {
    if (!togglePlayAction) return;
    togglePlayAction->performed.Add(this, &RecordingPlayer::TogglePlay);
    togglePlayAction->Enable();
}

template <class Frame>
void RecordingPlayer<Frame>::OnDisable() {
    if (!togglePlayAction) return;
    togglePlayAction->performed.RemoveAll(this);
    togglePlayAction->Disable();
}

template <class Frame>
void RecordingPlayer<Frame>::OnStart() {
    // Loads even when playOnStart is off, so a later Play need not wait for the parsing.
    if ((IsLoaded() || Load()) && playOnStart) Play();
}

template <class Frame>
bool RecordingPlayer<Frame>::Load() {
    const std::optional<std::string> text = externalJsonPath.empty() ? jsonAsset : Files::Read(externalJsonPath);
    if (!text) Log::Error(PlayerComplaints<Frame>.noFile, externalJsonPath);
    // A failed load also clears the recording that was there before, so IsLoaded tells how the
    // latest attempt went.
    m_Recording = text ? ParseOrComplain<Frame>(*text, PlayerComplaints<Frame>) : Recording<Frame>();
    m_LastFrameIndex = 0;
    return IsLoaded();
}

template <class Frame>
void RecordingPlayer<Frame>::Play() {
    // Goes on from the current time; Stop is what rewinds.
    m_IsPlaying = IsLoaded() || Load();
}

template <class Frame>
void RecordingPlayer<Frame>::TogglePlay() {
    if (!IsLoaded() && !Load()) return Log::Warning(PlayerComplaints<Frame>.nothingToToggle);
    m_IsPlaying = !m_IsPlaying;
}

template <class Frame>
void RecordingPlayer<Frame>::Stop() {
    Pause();
    // Samples as well, so the rig shows the first pose at once although playback is paused.
    SetNormalizedTime(0);
}

template <class Frame>
void RecordingPlayer<Frame>::SetNormalizedTime(float share) {
    m_LastFrameIndex = 0;
    m_PlaybackTime = Clamp01(share) * GetMaxFrameTime();
    Sample();
}

template <class Frame>
void RecordingPlayer<Frame>::OnFrame() {
    const float step = (useUnscaledTime ? Time::UnscaledDelta() : Time::Delta()) * playbackSpeed;
    // A step of zero or less, from stopped game time or a negative speed, leaves time and pose as
    // they are.
    if (!m_IsPlaying || !rig || step <= 0) return;
    const float last = GetMaxFrameTime();
    m_PlaybackTime += step;
    if (m_PlaybackTime > last) {
        // A recording without length cannot loop. With a last frame at 10 s, a time of 10.2 wraps
        // to 0.2 when looping; otherwise it is held at 10 and the final pose is applied once more
        // before playback rests.
        m_IsPlaying = loop && last > 0;
        m_PlaybackTime = m_IsPlaying ? Repeat(m_PlaybackTime, last) : std::max(last, 0.f);
        m_LastFrameIndex = 0;
    }
    Sample();
}

template <class Frame>
void RecordingPlayer<Frame>::Sample() {
    if (!IsLoaded() || !rig) return;
    const auto [a, b, blend] = m_Recording.FramesAt(m_PlaybackTime, m_LastFrameIndex);
    rig->Apply(a, b, blend);
}

template <class Frame>
double RecordingClip<Frame>::Duration() const {
    const float last =
        recording ? recording->LastTime() : ParseOrComplain<Frame>(jsonAsset, {.unreadable = "{0}"}).LastTime();
    return last > 0 ? last : 1;
}

// The template bodies are in this source file, so a new kind of frame needs its own lines here or
// it will not link.
template class RecordingPlayer<VehicleFrame>;
template class RecordingPlayer<TransformFrame>;
template struct RecordingClip<VehicleFrame>;
template struct RecordingClip<TransformFrame>;

void VehicleGhostTrack::Mix(std::span<const Input> inputs) {
    const Input* input = FirstActive(inputs);
    if (!binding || !input) return;
    // By reference, so that the parsed recording and the frame index stay with the clip from one
    // sample to the next.
    VehicleGhostClip& clip = input->clip;
    // A failed parse is stored too, as a recording without frames, so it is logged once and not at
    // every sample.
    if (!clip.recording) clip.recording = ParseOrComplain<VehicleFrame>(clip.jsonAsset, VehicleClipComplaints);
    if (clip.recording->frames.empty()) return;
    const FramePair<VehicleFrame> frames = clip.recording->FramesAt(input->time, clip.lastFrameIndex);
    binding->Apply(frames.a, frames.b, frames.blend);
    binding->UpdateWheelEffects(frames);
}

void TransformReplayTrack::Mix(std::span<const Input> inputs) {
    const Input* input = FirstActive(inputs);
    if (!binding || !input) return;
    TransformReplayClip& clip = input->clip;
    // Tried again for as long as there are no frames, so text set later is still picked up.
    if (!clip.recording || clip.recording->frames.empty())
        clip.recording = ParseOrComplain<TransformFrame>(clip.jsonAsset, TransformClipComplaints);
    if (clip.recording->frames.empty()) return;
    const auto [a, b, blend] = clip.recording->FramesAt(input->time, clip.lastFrameIndex);
    binding->Apply(a, b, blend);
}

}  // namespace NORV::Velkor
