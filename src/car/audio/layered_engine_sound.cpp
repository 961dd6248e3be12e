/*
 * Drives all the sounds of one engine from the values its owner writes. Nothing plays until the
 * bank has loaded; from then on each frame first builds m_Mixer and m_LocalListener, which the
 * layers, extras, valve shots and equaliser then read. The layers are sound events taken from
 * engineAudioData at the start, while the extras and valve shots are plain sources made when first
 * needed. The rev-limit sound feeds back: its volume from one frame quietens the other layers in
 * the next.
 */
#include "car/audio/layered_engine_sound.h"

#include "car/data/car_sounds.h"
#include "core/data/player_config.h"
#include "platform/base/random.h"
#include "platform/input/input.h"

namespace NORV::Velkor {
namespace {

// A step per frame, not per second: with a masterVolume of 1 the fade runs 0, 0.3, 0.6, 0.9, 1.
constexpr float FadeInPerFrame = 0.3f;
constexpr float FullReverseSpeed = 55;

}  // namespace

void LayeredEngineSound::OnStart() {
    SetupEvents();
    if (!engineBank) return;
    // Set before the load ends, so that a car destroyed meanwhile still unloads the bank. A failed
    // load clears it again, and then OnDestroy leaves the bank alone.
    m_IsBankRequested = true;
    engineBank->LoadAsync({this, [this](bool isLoaded) {
                               m_IsBankRequested = m_IsBankLoaded = isLoaded;
                               m_Lowpass.LookUp(CarSoundParameters::EngineLowpass);
                           }});
}

void LayeredEngineSound::SetupEvents() {
    const auto assign = [](EngineLayer& layer, const EventReference& on, const EventReference& off) {
        layer.onEvent.eventReference = on;
        layer.offEvent.eventReference = off;
    };
    const CarEngineAudioData& data = engineAudioData;
    // The idle needs no off-load recording, because MixLayers plays it through
    // DynamicSoundUnloaded, which takes one event.
    assign(Band(EngineBand::Idle), data.idleEvent, {});
    assign(Band(EngineBand::IdleLow), data.idleLowOnEvent, data.idleLowOffEvent);
    assign(Band(EngineBand::Low), data.lowOnEvent, data.lowOffEvent);
    assign(Band(EngineBand::LowMed), data.lowMedOnEvent, data.lowMedOffEvent);
    assign(Band(EngineBand::Med), data.medOnEvent, data.medOffEvent);
    assign(Band(EngineBand::MedHigh), data.medHighOnEvent, data.medHighOffEvent);
    assign(Band(EngineBand::High), data.highOnEvent, data.highOffEvent);
    assign(Band(EngineBand::VeryHigh), data.veryHighOnEvent, data.veryHighOffEvent);
    assign(aggressivness, data.aggressivenessOnEvent, data.aggressivenessOffEvent);
    m_MaxRPMEvent.eventReference = data.maxRpmEvent;
}

void LayeredEngineSound::OnDisable() {
    // Stopped outright in any optimise mode, since the mixing that could rest them runs only from
    // OnFrame.
    for (EngineLayer& band : m_Bands) {
        band.onEvent.Stop(true);
        band.offEvent.Stop(true);
    }
    for (SoundEvent* event : {&m_MaxRPMEvent, &aggressivness.onEvent, &aggressivness.offEvent}) event->Stop(true);
}

void LayeredEngineSound::OnDestroy() {
    if (m_IsBankRequested) engineBank->Unload();
}

void LayeredEngineSound::OnFrame() {
    if (!m_IsBankLoaded) return;
    if (Input::WasPressed(Key::U) && Asset<PlayerConfigScriptableData>()->IsDeveloper()) {
        Log::Info("Bank Unload");
        // Clearing both flags ends the mixing and keeps OnDestroy from unloading a second time.
        m_IsBankRequested = m_IsBankLoaded = false;
        return engineBank->Unload();
    }
    // Has to come first: the calls below use the mixer and listener position of this frame.
    UpdateMixer();
    MixLayers();
    MixExtra(reverseGear, carCurrentSpeed / FullReverseSpeed, m_Mixer.master, isReversing);
    MixExtra(reverseBeep, 0, 1, isReversing);
    MixExtra(windNoise, carCurrentSpeed / carMaxSpeed, 1, true);
    FireValves();
    UpdateEqualiser();
    SetReverbZone();
    // Raised after mixing, so the first frame after enabling is silent for what follows the
    // master. The minimum also makes a lowered masterVolume cap the fade at once.
    m_FadedMaster = std::min(m_FadedMaster + FadeInPerFrame, masterVolume);
    m_Lowpass.Set(lowpassFactor);
}

void LayeredEngineSound::UpdateMixer() {
    float ratio = engineCurrentRPM / maxRPMLimit;
    // A shake sets engineLoad itself, so the easing is skipped while it lasts. Otherwise the load
    // covers a share of the remaining way: at 60 frames a second and a speed of 5.5, about 0.09 of
    // it per frame.
    if (isLoadSimulated && !shaker.Shake(gasPedalPressing, engineCurrentRPM, carCurrentSpeed, ratio, engineLoad)) {
        engineLoad = Lerp(engineLoad, gasPedalPressing ? 1 : 0, Time::Delta() * gasPedalSimSpeed);
    }
    const Ref<AudioListener> listener = AudioListener::Current();
    // Without a listener this is the zero vector, which would pass for a listener at the car;
    // isAudible below is false in that case.
    m_LocalListener = listener ? Object().InverseTransformPoint(listener->Object().Position()) : Vector3();
    m_Mixer = {.source = ObjectRef(),
               .ratio = ratio,
               .load = engineLoad,
               .master = masterVolume * m_FadedMaster,
               .pitchMultiplier = pitchMultiplier,
               .onLoadVolume = onLoadVolumeByRPM.Evaluate(ratio),
               .offLoadVolume = offLoadVolumeByRPM.Evaluate(ratio),
               .revLimitVolume = m_MaxRPMEvent.IsPlaying() ? m_MaxRPMEvent.Volume() : 0,
               .revLimitDivisor = revLimiterTweaker,
               .offLoadType = offLoadType,
               .optimise = optimiseAudioSources,
               .optimisationLevel = optimisationLevel,
               .isAudible = listener && Length(m_LocalListener) < maxDistance};
}

bool LayeredEngineSound::Plays(EngineBand band) const {
    // Seven lets every band through and One lets none, which leaves the idle alone. The idle is
    // not asked about here.
    if (soundLevels != SoundLevels::Three) return soundLevels == SoundLevels::Seven;
    return band == EngineBand::Low || band == EngineBand::Med || band == EngineBand::VeryHigh;
}

void LayeredEngineSound::MixLayers() {
    // A copy, so that the idle can drop the pitch multiplier without changing it for the bands or
    // for readers of Mixer().
    EngineLayerMixer idleMixer = m_Mixer;
    if (!idlePitchMultiplier) idleMixer.pitchMultiplier = 1;
    EngineLayer& idle = Band(EngineBand::Idle);
    idleMixer.DynamicSoundUnloaded(idle.onEvent, idle.volumeCurve, idle.pitchCurve);
    for (size_t band = 1; band < m_Bands.size(); ++band) {
        if (Plays(static_cast<EngineBand>(band))) m_Mixer.Mix(m_Bands[band]);
    }

    if (useRPMLimit) {
        m_Mixer.DynamicSoundMax(m_MaxRPMEvent, maxRPMVolCurve, Band(EngineBand::VeryHigh).pitchCurve);
    } else {
        // Once it is stopped, UpdateMixer reads its volume as 0 and the other layers are no longer
        // divided for it.
        m_MaxRPMEvent.Stop(true);
    }

    if (enableAggressivness) {
        EngineLayerMixer aggressive = m_Mixer;
        aggressive.gain = aggressivnessMaster;
        aggressive.revLimitDivisor = revLimiterAggressTweaker;
        aggressive.Mix(aggressivness);
    } else {
        aggressivness.onEvent.Stop(true);
        aggressivness.offEvent.Stop(true);
    }
}

Ref<AudioSource> LayeredEngineSound::CreateAudioSource(float reach) {
    const Ref<AudioSource> source = Object().AddComponent<AudioSource>();
    // Read only when the source is made; later changes to the distances or the mixer group do not
    // reach it.
    source->minDistance = minDistance;
    source->maxDistance = reach;
    source->output = audioMixer;
    return source;
}

void LayeredEngineSound::MixExtra(EngineExtra& extra, float position, float gain, bool isWanted) {
    // A changed or removed clip discards the source at once, because the checks below count on
    // finding it empty in this same call.
    if (extra.source && extra.source->clip != extra.clip) extra.source->DestroyNow();
    if (!extra.clip) return;
    if (!extra.source) {
        extra.source = CreateAudioSource(maxDistance);
        extra.source->clip = extra.clip;
    }
    // Set before Manage, which puts the volume to 0 when the sound rests; the other way round,
    // that zero would be overwritten.
    extra.source->volume = extra.volumeCurve.Evaluate(position) * extra.volume * gain;
    extra.source->pitch = extra.pitchCurve.Evaluate(position);
    m_Mixer.Manage(*extra.source, extra.source->volume, isWanted);
}

void LayeredEngineSound::FireValves() {
    if (valveClips.empty() || engineCurrentRPM <= 0) return;
    m_SinceValveShot += Time::Delta();
    // The gap shrinks as the revs rise: at 3000 rpm and a valveSpeed of 0.0015 it is 0.1 / 4.5 +
    // 0.001, about 0.023 seconds. At most one shot is fired per frame, and the time left over is
    // dropped, so 60 frames a second give a shot every second frame.
    if (m_SinceValveShot < 0.1f / (engineCurrentRPM * valveSpeed) + 0.001f) return;
    m_SinceValveShot = 0;
    if (!m_ValveShot) m_ValveShot = CreateAudioSource(valvesMaxDistance);
    m_ValveShot->volume = allValvesVolume * valvesRPMVolume.Evaluate(m_Mixer.ratio);
    if (!m_Mixer.isAudible || m_ValveShot->volume <= 0 || Length(m_LocalListener) >= valvesMaxDistance) return;
    m_ValveShot->PlayOneShot(Random::Shared().Pick(valveClips));
}

void LayeredEngineSound::UpdateEqualiser() {
    if (!audioMixer) return;
    // Puts the three bands back to 1 each frame, but leaves OffLoadSimulation at its last value.
    if (!isDynamicAudioMixer) return ResetDynamicSoundMixing(*audioMixer);
    if (engineCurrentRPM > 1) DynamicSoundMixing(*audioMixer, m_LocalListener, eqMedBoost, highFreqMin);
    audioMixer->SetFloat("OffLoadSimulation", Clamp01(m_Mixer.LoadBlend()));
}

void LayeredEngineSound::SetReverbZone() {
    if (reverbZoneSetting == ReverbPreset::Off) {
        if (m_ReverbZone) m_ReverbZone->DestroyNow();
        return;
    }
    if (!m_ReverbZone) m_ReverbZone = Object().AddComponent<ReverbZone>();
    // Written each frame, so a new preset takes effect without making the zone again.
    m_ReverbZone->preset = reverbZoneSetting;
}

}  // namespace NORV::Velkor
