#pragma once

// Both sit on a child of the engine sound's object, and follow it. Their curves run over its rpm ratio.

#include "car/audio/layered_engine_sound.h"

namespace NORV::Velkor {

class ChargerSound : public Component {
public:
    /// The key of its events in CarTurboSuperchargerAudioData, and the name of their bank.
    std::string chargerName;
    float masterVolume = 1;
    float lowpassFactor = 1;
    AnimationCurve chargerPitchCurve;

protected:
    explicit ChargerSound(const char* lowpassParameter) : m_LowpassParameter(lowpassParameter) {}

    void OnEnable() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return 41; }
    virtual void Mix(const LayeredEngineSound& engine) = 0;

    std::array<SoundEvent, 2> m_Loops;

private:
    void OnFrame() override;

    const char* m_LowpassParameter;
    Ref<LayeredEngineSound> m_Engine;
    GlobalLowpass m_Lowpass;
    bool m_IsBankLoaded = false;
};

/// Whistles under throttle, and blows off when it is lifted.
class TurboChargerSound : public ChargerSound {
public:
    TurboChargerSound();

    float oneShotVolume = 1;
    float loopVolume = 0.8f;
    /// The ratio above which the blow-off is the long one.
    float longShotTreshold = 0.8f;
    AnimationCurve chargerVolCurve;
    AnimationCurve oneShotVolCurve;

private:
    void OnCreate() override;
    void Mix(const LayeredEngineSound& engine) override;
    void PlayOneShot(float ratio) const;

    SoundEvent m_LongShot;
    SoundEvent m_ShortShot;
    bool m_IsCharged = false;
};

class SuperChargerSound : public ChargerSound {
public:
    SuperChargerSound();

    float pitchMultiplier = 1;
    AnimationCurve chargerOnVolCurve;
    AnimationCurve chargerOffVolCurve;

private:
    void OnCreate() override;
    void Mix(const LayeredEngineSound& engine) override;
};

}  // namespace NORV::Velkor
