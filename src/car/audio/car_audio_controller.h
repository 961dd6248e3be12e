#pragma once

#include <memory>
#include <typeinfo>

#include "camera_character/data/lod_level.h"
#include "car/car_properties.h"
#include "car/data/car_sounds.h"
#include "core/data/sound_assets.h"
#include "platform/physics/contact.h"

namespace NORV::Velkor {

class CarAudioController;
class GamePlayCarController;

/// One module of a car's sound. Its sounds end with it.
class CarAudio : public Owner {
public:
    virtual ~CarAudio() = default;

    bool enable = true;

    /// Most of another player's car is not worth hearing.
    virtual bool RunsOnOtherCars() const { return false; }
    virtual void Initialize() {}
    virtual void OnHubEnabled() {}
    virtual void OnHubDisabled() {}
    virtual void FrameUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void OnContactEnter(const Contact& contact) {}
    virtual void OnContactStay(const Contact& contact) {}
    virtual void OnContactExit(const Contact& contact) {}
    virtual void SwitchLOD(LodLevel level) {}
    virtual void Dispose() {}

protected:
    CarAudioController& Controller() const { return *m_CarAudioController; }
    CarProperties& Hub() const;
    VehicleController& Vehicle() const { return *Hub().carController; }
    GamePlayCarController& GamePlay() const { return *m_GamePlay; }
    Ref<SceneObject> CarObject() const { return Hub().ObjectRef(); }

private:
    friend class CarAudioController;

    Ref<CarAudioController> m_CarAudioController;
    Ref<GamePlayCarController> m_GamePlay;
};

/// Runs a played car's sound modules. On the player's own car it also follows the camera and tunnels.
class CarAudioController : public Component, public CarComponent, public ContactListener {
public:
    /// Per second.
    float throttleSmooth = 5;
    SoundEvent tunnelSnapshotEvent{CarSounds::TunnelSnapshot};

    /// On a car that is already running, the module starts at once.
    template <class T>
    T& AddAudioModule() {
        CarAudio& module = *m_CarAudios.emplace_back(std::make_unique<T>());
        if (m_IsStarted) StartModule(module);
        return static_cast<T&>(module);
    }
    /// The first of exactly that class.
    template <class T>
    Ref<T> GetAudioComponent() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <class T>
    void RemoveAudioModule() {
        Remove(Find(typeid(T)));
    }

    /// What reaches the engine, and what the driver asks for.
    float SmoothThrottle() const { return m_SmoothThrottle; }
    float SmoothThrottleInput() const { return m_SmoothThrottleInput; }
    void ToggleEngineAudio(bool isOn);
    /// For other players' cars. After a change, requests are dropped for five seconds.
    void SwitchLOD(LodLevel level);

    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// After the rpm has been simulated.
    int ExecutionOrder() const override { return 30; }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void StartModule(CarAudio& module);
    CarAudio* Find(const std::type_info& type) const;
    void Remove(CarAudio* module);
    template <class... Args>
    void Tell(void (CarAudio::*call)(Args...), std::type_identity_t<Args>... arguments);
    void OnChangeCamera(const ChangeGameplayCameraEventArgs& change);
    void OnVehicleEnableDisable(bool isEnabled);

    std::vector<std::unique_ptr<CarAudio>> m_CarAudios;
    std::optional<Audio::GlobalParameterId> m_CameraParameter;
    std::optional<LodLevel> m_CurrentLodLevel;
    double m_LodCoolDownEnd = 0;
    float m_SmoothThrottle = 0;
    float m_SmoothThrottleInput = 0;
    bool m_IsStarted = false;
};

}  // namespace NORV::Velkor
