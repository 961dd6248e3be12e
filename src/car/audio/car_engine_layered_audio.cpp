/*
 * Loads an engine sound asynchronously and then feeds it from the vehicle and the rpm simulator.
 * Initialize starts the load, OnEngineLoaded copies the configuration into the new sound and hangs
 * the chargers below it, and FrameUpdate does nothing until then. Switching and camera changes may
 * come earlier, so they are kept in flags that take effect after loading.
 */
#include "car/audio/car_engine_layered_audio.h"

#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_configuration.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float OtherCarVolume = 0.75f;
constexpr float GasPedalSensitivity = 0.01f;
constexpr float GasPedalSimSpeed = 15;
constexpr float OptimisationLevel = 0.005f;
constexpr float MuffledEngine = 0.25f;
constexpr float MuffledTurbo = 0.4f;

}  // namespace

void CarEngineLayeredAudio::Initialize() {
    const CarConfiguration& car = *Hub().carConfiguration;
    const EngineAudioData engines =
        Asset<CarAudioData>()->GetLayeredEngineAudio(car.carAudioCommonSettings.carEngineAudioSettings.engineName);
    const AssetReference& engine = Hub().IsMine() ? engines.highQualityEngine : engines.lowQualityEngine;
    if (engine.IsSet()) {
        m_EngineHandle = Catalogue::InstantiateAsync(this, engine, CarObject());
        m_EngineHandle.OnCompleted({this, &CarEngineLayeredAudio::OnEngineLoaded});
    } else {
        m_HasEngineLoadFailed = true;
    }
    Asset<ChangeGameplayCameraEvent>()->AddListener(this, &CarEngineLayeredAudio::OnChangeCamera);
    // The limiter settings go to this kind of simulator alone; with another the cast yields null
    // and nothing is set.
    if (auto* simulator = dynamic_cast<RealisticCarRpmSimulator*>(GamePlay().carRpmSimulator.get())) {
        simulator->SetLimiterSettings(car.engineRpmLimiterSetting, car.currentEngineLevel);
    }
}

void CarEngineLayeredAudio::OnEngineLoaded(const InstanceHandle& load) {
    if (!load.Result()) {
        m_HasEngineLoadFailed = true;
        return Log::Error("The engine sound \"{}\" could not be loaded.",
                          Hub().carConfiguration->carAudioCommonSettings.carEngineAudioSettings.engineName);
    }
    const CarConfiguration& car = *Hub().carConfiguration;
    const CarEngineAudioSettings& settings = car.carAudioCommonSettings.carEngineAudioSettings;
    m_EngineSound = load.Result()->GetComponent<LayeredEngineSound>();
    LayeredEngineSound& sound = *m_EngineSound;
    sound.maxRPMLimit = Vehicle().engine.maxRpm;
    sound.carMaxSpeed = Vehicle().maxSpeed;
    // One assignment sets the vehicle's limiter and the sound's together, so that they agree: true
    // for RpmBased, false for other types.
    sound.useRPMLimit = Vehicle().engine.useLimiter =
        car.engineRpmLimiterSetting.limiterType == RpmLimiterType::RpmBased;
    sound.optimiseAudioSources = OptimiseAudioSources::PauseFastly;
    sound.optimisationLevel = OptimisationLevel;
    sound.gasPedalSimSpeed = GasPedalSimSpeed;
    sound.pitchMultiplier = settings.enginePitch;
    sound.aggressivnessMaster = settings.engineAggressiveness;
    // A configured 0.8 becomes 0.8 * 0.75 = 0.6 on another player's car.
    sound.masterVolume = settings.engineVolume * (Hub().IsMine() ? 1 : OtherCarVolume);
    // Applies a switch that came while the engine was loading.
    ToggleEngineAudio(m_IsEngineOn);
    if (!Hub().IsMine()) return;
    InstallTurbo(car.carAudioCommonSettings.carTurboAudioSettings);
    InstallSupercharger(car.carAudioCommonSettings.carSuperchargerAudioSettings);
}

// Needs a loaded engine sound, as the turbo is created below its object, where
// ChargerSound::OnEnable looks for the engine. A name without an asset leaves the car without a
// turbo.
void CarEngineLayeredAudio::InstallTurbo(const CarTurboAudioSettings& settings) {
    const AssetReference turbo = Asset<CarAudioData>()->GetTurboAudio(settings.name);
    if (!turbo.IsSet()) return;
    m_TurboChargerSound = Instantiate(turbo, m_EngineSound->ObjectRef())->GetComponent<TurboChargerSound>();
    m_TurboChargerSound->masterVolume = settings.volume;
    m_TurboChargerSound->oneShotVolume = settings.oneShotVolume;
    m_TurboChargerSound->loopVolume = settings.loopVolume;
    m_TurboChargerSound->longShotTreshold = settings.longShotThreshold;
}

// Like InstallTurbo, it dereferences the engine sound, so that has to be loaded.
void CarEngineLayeredAudio::InstallSupercharger(const CarSuperchargerAudioSettings& settings) {
    const AssetReference charger = Asset<CarAudioData>()->GetSuperchargerAudio(settings.name);
    if (!charger.IsSet()) return;
    m_SuperChargerSound = Instantiate(charger, m_EngineSound->ObjectRef())->GetComponent<SuperChargerSound>();
    m_SuperChargerSound->masterVolume = settings.volume;
    m_SuperChargerSound->pitchMultiplier = settings.pitch;
}

void CarEngineLayeredAudio::FrameUpdate() {
    if (!m_EngineSound || !m_EngineSound->IsEnabled()) return;
    const VehicleController& vehicle = Vehicle();
    const ICarRpmSimulator& simulator = *GamePlay().carRpmSimulator;
    LayeredEngineSound& sound = *m_EngineSound;
    // A stopped engine reads 0 whatever the simulator holds.
    sound.engineCurrentRPM = vehicle.engine.isRunning ? simulator.engineRpm : 0;
    sound.carCurrentSpeed = vehicle.Speed();
    sound.isReversing = vehicle.gearbox.direction < 0;
    // Nobody works the pedals of another player's car here; its load comes over the network.
    sound.gasPedalPressing = Hub().IsMine()
                                 ? vehicle.applied.throttle >= GasPedalSensitivity && !vehicle.gearbox.IsChangingGear()
                                 : simulator.load > 0.5f;
    // False in one case, a CurveBase limiter that has engaged; the load is then taken from the
    // simulator. Otherwise engineLoad is left alone here.
    sound.isLoadSimulated = simulator.rpmLimiterType != RpmLimiterType::CurveBase || !simulator.revLimiterEngaged;
    if (!sound.isLoadSimulated) sound.engineLoad = simulator.load;

    sound.lowpassFactor = m_IsMuffled ? MuffledEngine : 1;
    // The turbo has its own muffled factor, 0.4, while the supercharger shares the engine's 0.25.
    if (m_TurboChargerSound) m_TurboChargerSound->lowpassFactor = m_IsMuffled ? MuffledTurbo : 1;
    if (m_SuperChargerSound) m_SuperChargerSound->lowpassFactor = sound.lowpassFactor;
}

// Before loading this just records the wish, which OnEngineLoaded carries out. SwitchLOD comes
// through here too, so the later call wins.
void CarEngineLayeredAudio::ToggleEngineAudio(bool isOn) {
    m_IsEngineOn = isOn;
    if (m_EngineSound) m_EngineSound->Object().SetActive(isOn);
}

void CarEngineLayeredAudio::OnChangeCamera(const ChangeGameplayCameraEventArgs& change) {
    // FrameUpdate turns the flag into lowpass factors, so nothing here depends on a loaded sound.
    m_IsMuffled = change.cameraIndex == CarCameraIndex::Interior;
}

}  // namespace NORV::Velkor
