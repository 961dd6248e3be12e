#pragma once

#include <array>

#include "car/audio/engine_layer_mixer.h"
#include "car/garage/data/car_audio_data.h"
#include "platform/audio/audio_source.h"

namespace NORV::Velkor {

/// How many bands play beside the idle.
enum class SoundLevels { Three, Seven, One };
enum class EngineBand { Idle, IdleLow, Low, LowMed, Med, MedHigh, High, VeryHigh, Count };

/// A plain looping sound beside the engine's layers. Without a clip it is off.
struct EngineExtra {
    AudioClip clip;
    AnimationCurve volumeCurve = AnimationCurve::Constant(1);
    AnimationCurve pitchCurve = AnimationCurve::Constant(1);
    float volume = 1;
    Ref<AudioSource> source;
};

/// Makes an engine heard, by fading between loops that were each made at one engine speed. Its owner writes the first
/// group of fields in every frame, and switches the object off to silence it.
class LayeredEngineSound : public Component {
public:
    float engineCurrentRPM = 0;
    float carCurrentSpeed = 0;
    bool gasPedalPressing = false;
    bool isReversing = false;
    /// 0..1. It follows the pedal while `isLoadSimulated`; otherwise the owner writes it.
    float engineLoad = 1;
    bool isLoadSimulated = true;

    float masterVolume = 1;
    float pitchMultiplier = 1;
    bool idlePitchMultiplier = true;
    float lowpassFactor = 1;
    float maxRPMLimit = 7000;
    float carMaxSpeed = 250;
    float gasPedalSimSpeed = 5.5f;
    OptimiseAudioSources optimiseAudioSources = OptimiseAudioSources::Off;
    float optimisationLevel = 0.01f;
    float minDistance = 2;
    /// Also the distance beyond which nothing plays.
    float maxDistance = 250;

    std::optional<SoundBank> engineBank;
    CarEngineAudioData engineAudioData;
    SoundLevels soundLevels = SoundLevels::Three;
    OffLoadType offLoadType = OffLoadType::Prerecorded;
    AnimationCurve onLoadVolumeByRPM{{0, 0.6f}, {0.6f, 1}};
    AnimationCurve offLoadVolumeByRPM{{0, 0.4f}, {0.6f, 1}};
    bool useRPMLimit = true;
    AnimationCurve maxRPMVolCurve;
    float revLimiterTweaker = 3;
    bool enableAggressivness = false;
    EngineLayer aggressivness;
    float aggressivnessMaster = 1;
    float revLimiterAggressTweaker = 2;
    EngineShaker shaker;

    /// Over the speed as a share of 55 km/h.
    EngineExtra reverseGear;
    EngineExtra reverseBeep;
    /// Over the speed as a share of the top speed.
    EngineExtra windNoise;
    std::vector<AudioClip> valveClips;
    float allValvesVolume = 0.25f;
    AnimationCurve valvesRPMVolume = AnimationCurve::Linear(0, 0, 1, 1);
    float valveSpeed = 0.0015f;
    float valvesMaxDistance = 50;

    /// For the extras.
    AudioMixerGroupPtr audioMixer;
    /// Only the player's own engine shapes its mixer group, and not when heard from inside.
    bool isDynamicAudioMixer = true;
    float eqMedBoost = 1;
    float highFreqMin = 0.9f;
    ReverbPreset reverbZoneSetting = ReverbPreset::Off;

    EngineLayer& Band(EngineBand band) { return m_Bands[static_cast<size_t>(band)]; }
    /// This frame's values, for the sounds that follow the engine.
    const EngineLayerMixer& Mixer() const { return m_Mixer; }

protected:
    void OnStart() override;
    void OnEnable() override { m_FadedMaster = 0; }
    void OnDisable() override;
    void OnDestroy() override;
    /// After the car has written this frame's values.
    int ExecutionOrder() const override { return 40; }

private:
    void OnFrame() override;
    void SetupEvents();
    bool Plays(EngineBand band) const;
    void UpdateMixer();
    void MixLayers();
    void MixExtra(EngineExtra& extra, float position, float gain, bool isWanted);
    Ref<AudioSource> CreateAudioSource(float reach);
    void FireValves();
    void UpdateEqualiser();
    void SetReverbZone();

    std::array<EngineLayer, static_cast<size_t>(EngineBand::Count)> m_Bands;
    SoundEvent m_MaxRPMEvent;
    EngineLayerMixer m_Mixer;
    GlobalLowpass m_Lowpass;
    Ref<AudioSource> m_ValveShot;
    Ref<ReverbZone> m_ReverbZone;
    Vector3 m_LocalListener;
    float m_FadedMaster = 0;
    float m_SinceValveShot = 0;
    bool m_IsBankRequested = false;
    bool m_IsBankLoaded = false;
};

}  // namespace NORV::Velkor
