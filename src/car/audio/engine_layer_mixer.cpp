/*
 * Turns one frame's engine values into the volume and pitch of each sound, and decides whether
 * that sound runs or rests. Mix picks one or two recordings for a layer; each gets a level, which
 * goes to Manage before the volume and pitch are set. Shake and GlobalLowpass keep state between
 * calls: Shake has to see each change of the pedal, and Set sends nothing until LookUp has found
 * the parameter.
 */
#include "car/audio/engine_layer_mixer.h"

#include "platform/audio/audio_source.h"
#include "platform/base/random.h"

namespace NORV::Velkor {
namespace {

/// Of the master volume, from which the rev-limit layer counts as loud.
constexpr float LoudShare = 0.95f;

}  // namespace

void EngineLayerMixer::DynamicSound(SoundEvent& event, const AnimationCurve& volume, const AnimationCurve& pitch,
                                    bool isOnLoad) const {
    const float loadVolume = isOnLoad ? onLoadVolume : offLoadVolume;
    // The two recordings share the load: at 0.75 one gets 0.75 of the level and the other 0.25.
    // Manage sees the level before the load volume and the limiter's division, so neither of those
    // can put a layer to rest.
    const float level = (isOnLoad ? load : 1 - load) * master * gain * volume.Evaluate(ratio);
    const bool isLimiterLoud = revLimitVolume >= master * LoudShare * loadVolume;
    Manage(event, level);
    event.SetVolume(level * loadVolume / (isLimiterLoud ? revLimitDivisor : 1));
    event.SetPitch(pitch.Evaluate(ratio) * pitchMultiplier);
}

void EngineLayerMixer::DynamicSoundUnloaded(SoundEvent& event, const AnimationCurve& volume,
                                            const AnimationCurve& pitch) const {
    // Here the load volume is part of the level, so lifting off can bring the layer to rest.
    const float level = LoadBlend() * master * gain * volume.Evaluate(ratio);
    Manage(event, level);
    event.SetVolume(level / (revLimitVolume >= master * LoudShare ? revLimitDivisor : 1));
    event.SetPitch(pitch.Evaluate(ratio) * pitchMultiplier);
}

void EngineLayerMixer::Mix(EngineLayer& layer) const {
    if (offLoadType == OffLoadType::Simulated) {
        return DynamicSoundUnloaded(layer.onEvent, layer.volumeCurve, layer.pitchCurve);
    }
    DynamicSound(layer.onEvent, layer.volumeCurve, layer.pitchCurve, true);
    DynamicSound(layer.offEvent, layer.volumeCurve, layer.pitchCurve, false);
}

void EngineLayerMixer::DynamicSoundMax(SoundEvent& event, const AnimationCurve& volume,
                                       const AnimationCurve& pitch) const {
    const float level = volume.Evaluate(ratio) * master;
    Manage(event, level);
    event.SetVolume(level * onLoadVolume);
    event.SetPitch(pitch.Evaluate(ratio) * pitchMultiplier);
}

void EngineLayerMixer::Manage(SoundEvent& event, float level) const {
    if (event.eventReference.IsNull()) return;
    // Unless the mode is Off, a level exactly at the threshold meets neither branch and the sound
    // stays as it was.
    if (optimise == OptimiseAudioSources::Off || (isAudible && level > optimisationLevel)) {
        event.PlayMute(source);
    } else if (!isAudible || level < optimisationLevel) {
        Rest(event);
    }
}

void EngineLayerMixer::Rest(SoundEvent& event) const {
    if (event.IsPlaying()) optimise == OptimiseAudioSources::Destroy ? event.Stop(true) : event.Pause();
}

void EngineLayerMixer::Manage(AudioSource& audio, float level, bool isWanted) const {
    if (isWanted && (optimise == OptimiseAudioSources::Off || (isAudible && level > optimisationLevel))) {
        audio.loop = true;
        if (!audio.IsPlaying()) audio.Play();
    } else if (isWanted && optimise == OptimiseAudioSources::PauseSlowly) {
        // The clip plays out to its end instead of being cut off. A louder frame later sets the
        // loop again.
        audio.loop = false;
    } else {
        audio.volume = 0;
        optimise == OptimiseAudioSources::Destroy ? audio.Stop() : audio.Pause();
    }
}

void DynamicSoundMixing(AudioMixerGroup& group, Vector3 localListener, float maxMediumBoost, float minHighFrequency) {
    const float distance = Length(localListener);
    if (distance <= 0) return;
    const float ahead = localListener.z / distance;
    const float low = 1 - 0.5f * ahead;
    group.SetFloat("HighFrequency", std::max(1 + 0.25f * ahead, minHighFrequency));
    // A band outside its window keeps its last value: with `ahead` at -0.1, `low` is 1.05 and is
    // written; at -0.4 it is 1.2 and is not.
    if (low > 0.75f && low < 1.1f) group.SetFloat("LowFrequency", low);
    if (low >= 1 && low <= maxMediumBoost) group.SetFloat("MedFrequency", low);
}

void ResetDynamicSoundMixing(AudioMixerGroup& group) {
    for (const char* band : {"HighFrequency", "LowFrequency", "MedFrequency"}) group.SetFloat(band, 1);
}

bool EngineShaker::Shake(bool isPressed, float rpm, float speed, float& ratio, float& load) {
    const bool isEligible = rpm > shakeCarMinRPM && speed > shakeCarMinSpeed;
    if (!std::exchange(m_WasPressed, isPressed) && isPressed) {
        // Decided once per press. The roll starts at 0.1, so a randomChance of 0.5 succeeds about
        // 0.44 of the time.
        m_IsArmed = isEligible &&
                    (mode == Mode::AllwaysOn || (mode == Mode::Random && Random::Range(0.1f, 1.0f) < randomChance));
        m_LengthUsed = 0;
    }
    if (!isPressed || !m_IsArmed || !isEligible) return false;
    // The used length grows by a random step per call, not by seconds: at an average of 0.065 in
    // Random mode, a length of 1 lasts about fifteen calls.
    if (m_LengthUsed >= (hasRandomLength ? Random::Range(0.5f, 2.0f) : shakeLength)) return false;

    const double time = Time::Now();
    // With a shakeVolumeChange of 0.35 the load swings between 0.65 and `ratio`. This has to read
    // `ratio` before the next line shifts it by up to 0.035.
    load = LerpUnclamped(1 - shakeVolumeChange, ratio, Clamp01(std::sin(time - Pi) + 1));
    ratio -= shakeVolumeChange / 10 * std::sin(time * (hasRandomRate ? Random::Range(10, 100) : shakeRate));
    m_LengthUsed += mode == Mode::AllwaysOn ? Random::Range(0.001f, 0.1f) : Random::Range(0.01f, 0.12f);
    return true;
}

void GlobalLowpass::LookUp(std::string_view name) {
    if (!m_Id) m_Id = Audio::FindGlobalParameter(name);
    if (!m_Id) Log::Error("The global sound parameter \"{}\" was not found.", name);
}

void GlobalLowpass::Set(float factor) {
    // Measured from the last value sent, so a slow drift still gets through once it adds up.
    if (!m_Id || std::abs(factor - m_Written) <= 0.001f) return;
    m_Written = factor;
    Audio::SetGlobalParameter(*m_Id, factor);
}

}  // namespace NORV::Velkor
