/*
 * Runs the sound modules of one car: OnStart picks and starts them, and Tell then passes on
 * frames, physics steps, contacts and enabling. For the player's own car it also smooths the
 * throttle values, reports the camera's place through a global sound parameter and starts the
 * tunnel snapshot. A module hears events only while its enable flag is set and after StartModule
 * has linked it to this controller.
 */
#include "car/audio/car_audio_controller.h"

#include "car/audio/car_engine_layered_audio.h"
#include "car/driving/game_play_car_controller.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr double LodCoolDownTime = 5;
constexpr float ShiftSmoothingFactor = 10;
constexpr char TunnelTag[] = "Tunnel";

}  // namespace

CarProperties& CarAudio::Hub() const {
    return Controller().Hub();
}

/// Tells the modules that are running.
template <class... Args>
void CarAudioController::Tell(void (CarAudio::*call)(Args...), std::type_identity_t<Args>... arguments) {
    // Args are deduced from the member pointer alone, as type_identity_t keeps the arguments out
    // of it. A module must not add or remove modules during the call, since that would upset this
    // loop.
    for (const auto& module : m_CarAudios) {
        if (module->enable && module->m_CarAudioController) (module.get()->*call)(arguments...);
    }
}

void CarAudioController::OnStart() {
    m_IsStarted = true;
    for (const auto& module : m_CarAudios) {
        // On another player's car the module's own setting is overwritten; on the player's car it
        // stands.
        if (!Hub().IsMine()) module->enable = module->RunsOnOtherCars();
        if (module->enable) StartModule(*module);
    }
    if (!Hub().IsMine()) return;

    const std::string& parameter = Asset<CarAudioData>()->globalCameraParameter;
    m_CameraParameter = Audio::FindGlobalParameter(parameter);
    // An empty name means that no parameter is wanted, and isn't reported.
    if (!m_CameraParameter && !parameter.empty())
        Log::Error("The global sound parameter \"{}\" was not found.", parameter);
    // Sets a starting value from default arguments, since the listener added next hears only later
    // changes.
    OnChangeCamera({});
    Asset<ChangeGameplayCameraEvent>()->AddListener(this, &CarAudioController::OnChangeCamera);
    Hub().Part<GamePlayCarController>()->onVehicleEnableDisable.Add(this, &CarAudioController::OnVehicleEnableDisable);
}

void CarAudioController::StartModule(CarAudio& module) {
    // The links are set before Initialize so that the module can already reach its controller and
    // hub there.
    module.m_CarAudioController = this;
    module.m_GamePlay = Hub().Part<GamePlayCarController>();
    module.Initialize();
}

CarAudio* CarAudioController::Find(const std::type_info& type) const {
    for (const auto& owned : m_CarAudios) {
        // Needs the exact type: a module of a derived class isn't found under its base.
        if (CarAudio& module = *owned; typeid(module) == type) return &module;
    }
    return nullptr;
}

void CarAudioController::Remove(CarAudio* module) {
    // A module that was never started is freed without Dispose. The caller's pointer is dead after
    // the erase.
    if (module && module->m_CarAudioController) module->Dispose();
    std::erase_if(m_CarAudios, [module](const auto& owned) { return owned.get() == module; });
}

void CarAudioController::OnEnable() {
    Tell(&CarAudio::OnHubEnabled);
}

void CarAudioController::OnDisable() {
    Tell(&CarAudio::OnHubDisabled);
    // Lets the first level switch after re-enabling through at once.
    m_LodCoolDownEnd = 0;
}

void CarAudioController::OnDestroy() {
    Tell(&CarAudio::Dispose);
    m_CarAudios.clear();
    tunnelSnapshotEvent.Stop(true);
    // The parameter is global and would otherwise keep this car's last value.
    if (m_CameraParameter) Audio::SetGlobalParameter(*m_CameraParameter, 0);
}

void CarAudioController::OnFrame() {
    if (Hub().IsMine()) {
        const VehicleController& vehicle = *Hub().carController;
        const float share = Time::Delta() * throttleSmooth;
        m_SmoothThrottleInput = Lerp(m_SmoothThrottleInput, vehicle.inputs.throttle, share);
        // The engine's throttle follows ten times faster during a gear change. With throttleSmooth
        // at 2 and a frame of 0.02 s, the share is 0.04, or 0.4 while shifting.
        m_SmoothThrottle = Lerp(m_SmoothThrottle, vehicle.EngineThrottle(),
                                share * (vehicle.gearbox.IsChangingGear() ? ShiftSmoothingFactor : 1));
    }
    Tell(&CarAudio::FrameUpdate);
}

void CarAudioController::OnPhysicsStep() {
    Tell(&CarAudio::PhysicsUpdate);
}

void CarAudioController::OnContactBegin(const Contact& contact) {
    Tell(&CarAudio::OnContactEnter, contact);
}

void CarAudioController::OnContactStay(const Contact& contact) {
    // Unlike begin and end, a lasting contact is dropped while the controller is disabled.
    if (IsEnabled()) Tell(&CarAudio::OnContactStay, contact);
}

void CarAudioController::OnContactEnd(const Contact& contact) {
    Tell(&CarAudio::OnContactExit, contact);
}

void CarAudioController::OnTriggerEnter(Collider& other) {
    // The IsActive test keeps a second tunnel trigger from starting the snapshot again.
    if (Hub().IsMine() && other.Tag() == TunnelTag && !tunnelSnapshotEvent.IsActive()) tunnelSnapshotEvent.Play();
}

void CarAudioController::OnTriggerExit(Collider& other) {
    if (other.Tag() == TunnelTag && tunnelSnapshotEvent.IsActive()) tunnelSnapshotEvent.Stop();
}

void CarAudioController::OnChangeCamera(const ChangeGameplayCameraEventArgs& change) {
    // The hangout camera and a car camera outside the cabin give 1; an interior view or any other
    // camera system gives 0.
    const bool isOutside = change.cameraSystemType == CameraSystemType::CharacterHangout ||
                           (change.cameraSystemType == CameraSystemType::Car && !change.IsInteriorView());
    if (m_CameraParameter) Audio::SetGlobalParameter(*m_CameraParameter, isOutside ? 1 : 0);
}

void CarAudioController::OnVehicleEnableDisable(bool isEnabled) {
    SetEnabled(isEnabled);
    ToggleEngineAudio(isEnabled);
}

void CarAudioController::ToggleEngineAudio(bool isOn) {
    if (const auto engine = GetAudioComponent<CarEngineLayeredAudio>()) engine->ToggleEngineAudio(isOn);
}

void CarAudioController::SwitchLOD(LodLevel level) {
    // The time is tested first, so a level refused during the cool-down isn't recorded and can be
    // asked for again. After a switch at 10 s, calls before 15 s are ignored. Repeating the
    // current level starts no new cool-down.
    if (Time::Now() < m_LodCoolDownEnd || std::exchange(m_CurrentLodLevel, level) == level) return;
    m_LodCoolDownEnd = Time::Now() + LodCoolDownTime;
    // Goes to disabled modules too, unlike Tell.
    for (const auto& module : m_CarAudios) module->SwitchLOD(level);
}

}  // namespace NORV::Velkor
