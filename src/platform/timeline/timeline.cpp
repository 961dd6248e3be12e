/*
 * Plays tracks of timed clips from the frame loop. Play makes fresh clips and sets the position
 * before the start; Advance then moves it each frame through Seek, which gives every track the
 * previous and the new time, and calls Stop at the end.
 */
#include "platform/timeline/timeline.h"

#include "platform/scene/application.h"

namespace NORV {
namespace {

/// The position of a timeline that has not been evaluated yet.
constexpr double BeforeStart = -1;

float Ramp(double elapsed, double length) {
    return length > 0 ? Clamp01(static_cast<float>(elapsed / length)) : 1;
}

}  // namespace

double Track::End() const {
    double end = 0;
    for (const ClipTiming& timing : m_Timings) end = std::max(end, timing.End());
    return end;
}

float Track::WeightOf(size_t clip, double time) const {
    const ClipTiming& timing = m_Timings[clip];
    if (time < timing.start || time >= timing.End()) return 0;
    const double overlapBefore = clip > 0 ? m_Timings[clip - 1].End() - timing.start : 0;
    const double overlapAfter = clip + 1 < m_Timings.size() ? timing.End() - m_Timings[clip + 1].start : 0;
    return Ramp(time - timing.start, std::max(timing.easeIn, overlapBefore)) *
           Ramp(timing.End() - time, std::max(timing.easeOut, overlapAfter));
}

double Track::LocalTimeOf(size_t clip, double time) const {
    const ClipTiming& timing = m_Timings[clip];
    // With clipIn 1, speed 2 and loopLength 3, two seconds into the clip give 1 + 4 = 5, which
    // wraps to 2.
    const double local = timing.clipIn + std::clamp(time - timing.start, 0.0, timing.duration) * timing.speed;
    return timing.loopLength > 0 ? std::fmod(local, timing.loopLength) : local;
}

bool Track::HasJustStarted(size_t clip, double previous, double time) const {
    const ClipTiming& timing = m_Timings[clip];
    // The second case is a jump back into a clip from beyond its end. Jumping back within a clip
    // does not start it again.
    return time >= timing.start && (previous < timing.start || (previous >= timing.End() && time < timing.End()));
}

void PlayableDirector::OnCreate() {
    Application::AddSystem(FramePhase::Animate, {this, &PlayableDirector::Advance});
}

void PlayableDirector::OnEnable() {
    if (playOnEnable) Play();
}

double PlayableDirector::Duration() const {
    double end = 0;
    for (const auto& track : m_Tracks) end = std::max(end, track->End());
    return end;
}

void PlayableDirector::Play() {
    if (std::exchange(m_IsPlaying, true)) return;
    m_Position = BeforeStart;
    for (const auto& track : m_Tracks) track->Build();
}

void PlayableDirector::Stop() {
    if (!std::exchange(m_IsPlaying, false)) return;
    m_Position = 0;
    for (const auto& track : m_Tracks) track->OnStop();
    stopped.Invoke();
}

void PlayableDirector::Seek(double seconds) {
    const double previous = std::exchange(m_Position, std::clamp(seconds, 0.0, Duration()));
    // A clip may stop the timeline, or have it destroyed.
    for (size_t i = 0; m_IsPlaying && i < m_Tracks.size(); ++i) m_Tracks[i]->Evaluate(previous, m_Position);
}

void PlayableDirector::Advance() {
    if (!m_IsPlaying) return;
    // The first step evaluates at exactly 0 with a negative previous time, so that clips starting
    // at 0 count as just started.
    Seek(m_Position < 0 ? 0 : m_Position + Time::Delta());
    if (m_Position >= Duration()) Stop();
}

}  // namespace NORV
