#pragma once

// The arithmetic of an engine's sound: the volume and pitch of each recorded layer, when a layer may rest, and the
// load.

#include "core/data/sound_assets.h"
#include "platform/base/curve.h"

namespace NORV {
class AudioMixerGroup;
class AudioSource;
}  // namespace NORV

namespace NORV::Velkor {

/// What happens to a sound that is too quiet or too far away to be heard.
enum class OptimiseAudioSources { Off, PauseSlowly, Destroy, PauseFastly };
/// Whether a layer has its own recording off the throttle, or only turns the one recording down.
enum class OffLoadType { Prerecorded, Simulated };

/// One band of the rev range. The curves run over the rpm as a share of the maximum.
struct EngineLayer {
    SoundEvent onEvent;
    SoundEvent offEvent;
    AnimationCurve volumeCurve;
    AnimationCurve pitchCurve = AnimationCurve::Constant(1);
};

/// One frame of an engine, as its layers hear it.
struct EngineLayerMixer {
    /// A recording made on, or off, the throttle.
    void DynamicSound(SoundEvent& event, const AnimationCurve& volume, const AnimationCurve& pitch,
                      bool isOnLoad) const;
    /// One recording for both.
    void DynamicSoundUnloaded(SoundEvent& event, const AnimationCurve& volume, const AnimationCurve& pitch) const;
    /// Both of a layer's recordings, or its first alone, as `offLoadType` says.
    void Mix(EngineLayer& layer) const;
    void DynamicSoundMax(SoundEvent& event, const AnimationCurve& volume, const AnimationCurve& pitch) const;
    /// Starts, pauses or releases a sound by its level.
    void Manage(SoundEvent& event, float level) const;
    void Rest(SoundEvent& event) const;
    /// The same for a plain looping source. One that is not `wanted` rests in any mode.
    void Manage(AudioSource& source, float level, bool isWanted) const;
    /// From the off-load level to the on-load one.
    float LoadBlend() const { return Lerp(offLoadVolume, onLoadVolume, load); }

    Ref<SceneObject> source;
    float ratio = 0;
    float load = 0;
    float master = 1;
    /// A further factor, for the aggressive layer.
    float gain = 1;
    float pitchMultiplier = 1;
    /// The load curves at this ratio.
    float onLoadVolume = 1;
    float offLoadVolume = 1;
    /// While the rev-limit layer is loud, the others are divided by the second.
    float revLimitVolume = 0;
    float revLimitDivisor = 1;
    OffLoadType offLoadType = OffLoadType::Prerecorded;
    OptimiseAudioSources optimise = OptimiseAudioSources::Off;
    float optimisationLevel = 0;
    bool isAudible = false;
};

/// Colours the plain sources by where the listener stands: brighter ahead of the car, deeper behind it.
void DynamicSoundMixing(AudioMixerGroup& group, Vector3 localListener, float maxMediumBoost, float minHighFrequency);
void ResetDynamicSoundMixing(AudioMixerGroup& group);

/// Makes the engine stumble for a moment when the pedal goes down.
class EngineShaker {
public:
    enum class Mode { Off, Random, AllwaysOn };

    Mode mode = Mode::Off;
    bool hasRandomRate = false;
    bool hasRandomLength = false;
    float shakeRate = 50;
    float shakeVolumeChange = 0.35f;
    float randomChance = 0.5f;
    float shakeLength = 1;
    float shakeCarMinSpeed = 0;
    float shakeCarMinRPM = 0;

    /// Once a frame. While it shakes it changes `ratio`, sets `load` and returns true.
    bool Shake(bool isPressed, float rpm, float speed, float& ratio, float& load);

private:
    bool m_WasPressed = false;
    bool m_IsArmed = false;
    float m_LengthUsed = 0;
};

/// A global low-pass parameter, written only when it changes.
class GlobalLowpass {
public:
    void LookUp(std::string_view name);
    void Set(float factor);

private:
    std::optional<Audio::GlobalParameterId> m_Id;
    float m_Written = 0;
};

}  // namespace NORV::Velkor
