#pragma once

// Timelines: tracks of timed clips, which a director plays.
//
//     auto& shots = director->AddTrack<CameraRigTrack>();
//     shots.Add({.start = 0, .duration = 3}, {wideCamera});
//     shots.Add({.start = 2.5, .duration = 4}, {closeCamera});   // overlapping clips blend
//     director->Play();
//
// A new kind of track derives from ClipTrack<Clip>, where Clip is a plain struct. Each play works on fresh copies of
// the clips, so they may keep state in themselves.

#include <span>

#include "platform/scene/component.h"

namespace NORV {

/// In seconds.
struct ClipTiming {
    double End() const { return start + duration; }

    double start = 0;
    double duration = 0;
    /// Where in its own content the clip begins.
    double clipIn = 0;
    double speed = 1;
    /// Above 0, the clip's content repeats after this long.
    double loopLength = 0;
    /// The clip's weight rises and falls over these, and over its overlaps with its neighbours.
    double easeIn = 0;
    double easeOut = 0;
};

class Track : public Owner {
public:
    virtual ~Track() = default;

    double End() const;

    // For the director.
    virtual void Build() = 0;
    /// `previous` is the time of the last evaluation, or negative.
    virtual void Evaluate(double previous, double time) = 0;
    virtual void OnStop() {}

protected:
    float WeightOf(size_t clip, double time) const;
    double LocalTimeOf(size_t clip, double time) const;
    /// Also true for a short clip that one step went right across.
    bool HasJustStarted(size_t clip, double previous, double time) const;

    /// In the order of their starts.
    std::vector<ClipTiming> m_Timings;
};

template <class Clip>
class ClipTrack : public Track {
public:
    struct Input {
        Clip& clip;
        /// 0 outside the clip.
        float weight;
        double time;
        double duration;
    };

    /// Add clips in the order of their starts.
    void Add(ClipTiming timing, Clip clip) {
        m_Timings.push_back(timing);
        m_Authored.push_back(std::move(clip));
    }

    void Build() final { m_Playing = m_Authored; }

    void Evaluate(double previous, double time) final {
        std::vector<Input> inputs;
        for (size_t i = 0; i < m_Playing.size(); ++i) {
            if (HasJustStarted(i, previous, time)) OnClipStart(m_Playing[i]);
            inputs.push_back(
                {m_Playing[i], WeightOf(i, time), LocalTimeOf(i, time), m_Timings[i].duration * m_Timings[i].speed});
        }
        Mix(inputs);
    }

protected:
    virtual void OnClipStart(Clip& clip) {}
    /// Every clip, in order, at each evaluation.
    virtual void Mix(std::span<const Input> inputs) {}

    /// The first with some weight, or null.
    static const Input* FirstActive(std::span<const Input> inputs) {
        for (const Input& input : inputs) {
            if (input.weight > 0) return &input;
        }
        return nullptr;
    }

private:
    std::vector<Clip> m_Authored;
    std::vector<Clip> m_Playing;
};

/// Evaluates its tracks in order, after every OnFrame, and stops at the end of the last clip.
class PlayableDirector : public Component {
public:
    template <class T>
    T& AddTrack() {
        return static_cast<T&>(*m_Tracks.emplace_back(std::make_unique<T>()));
    }

    /// Gives every track of that kind its `binding`.
    template <class T, class Bound>
    void BindAll(const Bound& bound) {
        for (const auto& track : m_Tracks) {
            if (auto* match = dynamic_cast<T*>(track.get())) match->binding = bound;
        }
    }

    /// From the start; while playing, it changes nothing.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_IsPlaying; }
    double Duration() const;
    double Position() const { return m_Position; }
    /// Evaluates at that time, if playing.
    void Seek(double seconds);

    bool playOnEnable = false;
    Multicast<> stopped;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    void Advance();

    std::vector<std::unique_ptr<Track>> m_Tracks;
    double m_Position = 0;
    bool m_IsPlaying = false;
};

}  // namespace NORV
