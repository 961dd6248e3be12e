/*
 * Plays a charger's loops on top of the layered engine sound it belongs to. The base loads the
 * bank, finds the engine through its parents and, frame by frame, calls Mix while the engine is
 * active or else stops both loops. The turbo chooses between its loops by rpm and blows off on a
 * lifted pedal; the supercharger hands its loops to a copy of the engine's mixer.
 */
#include "car/audio/charger_sounds.h"

#include "car/data/car_sounds.h"

namespace NORV::Velkor {

void ChargerSound::OnEnable() {
    m_Engine = GetComponentInParent<LayeredEngineSound>();
    m_IsBankLoaded = Audio::LoadBank(chargerName, true);
    m_Lowpass.LookUp(m_LowpassParameter);
}

void ChargerSound::OnDisable() {
    for (SoundEvent& loop : m_Loops) loop.Stop(true);
    // Unloads just what OnEnable managed to load, and not twice.
    if (std::exchange(m_IsBankLoaded, false)) Audio::UnloadBank(chargerName);
}

void ChargerSound::OnFrame() {
    if (m_Engine && m_Engine->IsActiveAndEnabled()) {
        Mix(*m_Engine);
    } else {
        for (SoundEvent& loop : m_Loops) loop.Stop(true);
    }
    m_Lowpass.Set(lowpassFactor);
}

TurboChargerSound::TurboChargerSound() : ChargerSound(CarSoundParameters::TurboLowpass) {}

void TurboChargerSound::OnCreate() {
    const TurboSoundEventData events = Asset<CarTurboSuperchargerAudioData>()->GetTurboSoundEventData(chargerName);
    m_Loops[0].eventReference = events.turboLoopEvent;
    m_Loops[1].eventReference = events.maxRpmLoopEvent;
    m_LongShot.eventReference = events.longShotEvent;
    m_ShortShot.eventReference = events.shortShotEvent;
}

void TurboChargerSound::Mix(const LayeredEngineSound& engine) {
    const EngineLayerMixer& mixer = engine.Mixer();
    if (!mixer.isAudible || !engine.gasPedalPressing) {
        for (SoundEvent& loop : m_Loops) mixer.Rest(loop);
        // The charge is spent in the same test, so one lift gives one blow-off; while the engine
        // is inaudible the charge is kept.
        if (mixer.isAudible && std::exchange(m_IsCharged, false)) PlayOneShot(mixer.ratio);
        return;
    }
    m_IsCharged = true;
    const bool isAtLimit = engine.maxRPMVolCurve.Evaluate(mixer.ratio) >= 0.5f;
    if (isAtLimit && !engine.useRPMLimit) return;
    SoundEvent& loop = m_Loops[isAtLimit ? 1 : 0];
    if (loop.eventReference.IsNull()) return;
    loop.PlayMute(ObjectRef());
    // With curve 0.9, master 1, loop 0.8 and load 0.5 this is 0.36; at the limit the load is left
    // out and it is 0.72.
    loop.SetVolume(chargerVolCurve.Evaluate(mixer.ratio) * masterVolume * loopVolume * (isAtLimit ? 1 : mixer.load));
    loop.SetPitch(chargerPitchCurve.Evaluate(mixer.ratio));
    mixer.Rest(m_Loops[isAtLimit ? 0 : 1]);
}

void TurboChargerSound::PlayOneShot(float ratio) const {
    // Both events are needed, even though one plays.
    if (m_LongShot.eventReference.IsNull() || m_ShortShot.eventReference.IsNull()) return;
    (ratio > longShotTreshold ? m_LongShot : m_ShortShot)
        .PlayOneShot(Object().Position(), oneShotVolCurve.Evaluate(ratio) * oneShotVolume);
}

SuperChargerSound::SuperChargerSound() : ChargerSound(CarSoundParameters::SuperchargerLowpass) {}

void SuperChargerSound::OnCreate() {
    const auto events = Asset<CarTurboSuperchargerAudioData>()->GetSuperchargerSoundEventData(chargerName);
    m_Loops[0].eventReference = events.chargerOnLoopEvent;
    m_Loops[1].eventReference = events.chargerOffLoopEvent;
}

void SuperChargerSound::Mix(const LayeredEngineSound& engine) {
    // A copy, so the changes below stay out of the engine's own mix.
    EngineLayerMixer mixer = engine.Mixer();
    mixer.master = masterVolume;
    mixer.pitchMultiplier = pitchMultiplier;
    mixer.revLimitDivisor = 1;
    // In this mode the first loop is mixed alone, without its off-throttle partner.
    if (mixer.offLoadType == OffLoadType::Simulated) {
        return mixer.DynamicSoundUnloaded(m_Loops[0], chargerOnVolCurve, chargerPitchCurve);
    }
    mixer.DynamicSound(m_Loops[0], chargerOnVolCurve, chargerPitchCurve, true);
    mixer.DynamicSound(m_Loops[1], chargerOffVolCurve, chargerPitchCurve, false);
}

}  // namespace NORV::Velkor
