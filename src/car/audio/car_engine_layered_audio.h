#pragma once

#include "car/audio/car_audio_controller.h"
#include "car/audio/charger_sounds.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// Loads the engine sound that the car's configuration names, with its turbo and supercharger, and feeds it.
class CarEngineLayeredAudio : public CarAudio {
public:
    /// Each is empty until it has loaded.
    Ref<LayeredEngineSound> EngineSound() const { return m_EngineSound; }
    Ref<TurboChargerSound> GetTurboChargerSound() const { return m_TurboChargerSound; }
    Ref<SuperChargerSound> GetSuperChargerSound() const { return m_SuperChargerSound; }
    /// The engine sound has loaded, or will never: its key is unknown or its load failed (which is logged).
    bool HasEngineLoadEnded() const { return m_EngineSound || m_HasEngineLoadFailed; }
    bool HasEngineLoadFailed() const { return m_HasEngineLoadFailed; }

    void ToggleEngineAudio(bool isOn);
    void InstallTurbo(const CarTurboAudioSettings& settings);
    void InstallSupercharger(const CarSuperchargerAudioSettings& settings);

    bool RunsOnOtherCars() const override { return true; }
    void Initialize() override;
    void FrameUpdate() override;
    void SwitchLOD(LodLevel level) override { ToggleEngineAudio(level <= LodLevel::Level1); }
    void Dispose() override { m_EngineHandle.Release(); }

private:
    void OnEngineLoaded(const InstanceHandle& load);
    void OnChangeCamera(const ChangeGameplayCameraEventArgs& change);

    InstanceHandle m_EngineHandle;
    Ref<LayeredEngineSound> m_EngineSound;
    Ref<TurboChargerSound> m_TurboChargerSound;
    Ref<SuperChargerSound> m_SuperChargerSound;
    /// Both are remembered for an engine that is still loading.
    bool m_IsEngineOn = true;
    bool m_IsMuffled = false;
    bool m_HasEngineLoadFailed = false;
};

}  // namespace NORV::Velkor
