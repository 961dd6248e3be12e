/*
 * Keeps the enabled listeners, sources and reverb zones in shared lists, and turns a source's
 * fields into settings for its voices. OnEnable adds a component to its list and OnDisable takes
 * it out. Play and PlayOneShot merely create voices; Mix then places, shapes and advances them,
 * and drops those that have ended.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/voice.h"

namespace NORV {

using SoundMixing::EnabledComponents;

Ref<AudioListener> AudioListener::Current() {
    const auto& listeners = EnabledComponents().listeners;
    // Enabling appends, so the back is the latest; once that is disabled, the one before it hears
    // again.
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::OnEnable() {
    EnabledComponents().listeners.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(EnabledComponents().listeners, this);
}

AudioMixerGroup::AudioMixerGroup(std::string_view bus, std::vector<SoundControl> exposed)
    : m_Bus(bus), m_Controls(std::move(exposed)) {
    // Controls that name the same parameter share one value.
    for (const SoundControl& control : m_Controls) m_Values[control.parameter] = 1;
}

bool AudioMixerGroup::SetFloat(std::string_view name, float value) {
    const auto found = m_Values.find(name);
    if (found == m_Values.end()) return false;
    found->second = value;
    return true;
}

std::optional<float> AudioMixerGroup::GetFloat(std::string_view name) const {
    const auto found = m_Values.find(name);
    return found == m_Values.end() ? std::nullopt : std::optional(found->second);
}

AudioSource::AudioSource() : m_Placement(std::make_unique<SoundPlacement>()) {}

AudioSource::~AudioSource() = default;

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    // Only a paused voice is kept. Otherwise a new one replaces it, so Play during playback
    // restarts the clip.
    if (!m_IsPaused || !m_Voice) m_Voice = std::make_unique<Voice>(clip, loop);
    m_IsPaused = false;
}

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
    if (shot && IsActiveAndEnabled()) m_Shots.push_back({std::make_unique<Voice>(shot, false), volumeScale});
}

void AudioSource::Stop() {
    m_Voice.reset();
    m_Shots.clear();
    m_IsPaused = false;
}

void AudioSource::Mix(float deltaSeconds) {
    if (!m_Voice && m_Shots.empty()) return;
    // Position and velocity are carried over while the rest is read anew, so changed fields take
    // effect at the next Mix.
    m_Placement->MoveTo(Object().Position(), deltaSeconds);
    *m_Placement = {m_Placement->position, m_Placement->velocity, minDistance, maxDistance,
                    dopplerLevel,          spatialBlend,          rolloffMode};

    VoiceMix mix{.volume = Clamp01(volume), .pitch = pitch};
    if (output) {
        for (const SoundControl& control : output->m_Controls) {
            mix.Scale(control.property, control.FactorAt(output->m_Values[control.parameter]));
        }
    }
    Voice::Settings settings = SoundMixing::Hear(mix, output ? output->m_Bus : MasterBus, m_Placement.get());
    settings.isPaused = m_IsPaused;
    settings.hasReverb = true;

    if (m_Voice) {
        m_Voice->SetLoops(loop);
        m_Voice->Update(settings, deltaSeconds);
        if (m_Voice->HasEnded()) m_Voice.reset();
    }
    for (const Shot& shot : m_Shots) {
        // A fresh copy for each shot keeps volumeScale from piling up: with two shots at 0.5, the
        // second would otherwise get 0.25.
        Voice::Settings scaled = settings;
        scaled.mix.volume *= shot.volumeScale;
        shot.voice->Update(scaled, deltaSeconds);
    }
    std::erase_if(m_Shots, [](const Shot& shot) { return shot.voice->HasEnded(); });
}

void AudioSource::OnEnable() {
    EnabledComponents().sources.push_back(this);
    // Set before Play, so that the first MoveTo starts from where the object is now.
    m_Placement->position = Object().Position();
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    std::erase(EnabledComponents().sources, this);
    Stop();
}

void ReverbZone::OnEnable() {
    EnabledComponents().zones.push_back(this);
}

void ReverbZone::OnDisable() {
    std::erase(EnabledComponents().zones, this);
}

}  // namespace NORV
