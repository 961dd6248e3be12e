#pragma once

// One player's car on the game server. Every client, the owner's included, spawns the car when the owner's buffered
// "GenerateGameServerPlayerCarRpc" arrives, and then hands it to the car observers beside this component:
//
//     const auto car = client->InstantiateNetworkLocal("GameServerNetworkCar", position, rotation);
//     car->GetComponent<GameServerNetworkCar>()->GetCarObserver<GameServerNetworkCarSync>();
//
// The component streams nothing itself. It keeps the view's object on the car, so that the owner's client update
// carries the car's pose, and it shows and hides another player's car as the server puts it in and out of range.

#include "gameplay/missions/data/challenge_mode.h"
#include "online/car/car_network_view.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class VehicleController;
}

namespace NORV::RealtimeMultiplayer {
struct RpcSenderInfo;
}

namespace NORV::Velkor {

class CarProperties;
class NetworkCarAudioLodController;
class NetworkLodController;
struct UserCustomProperties;

class GameServerNetworkCar : public NetworkViewDetailsObserver, public IChallengeModeNetworkPlayer {
public:
    /// The ground under challenge spawns and for `IsGroundLoaded`. Set by the template.
    uint32_t groundMask = 0;
    /// Set by the template; they thin out another player's car with distance, and are given its parts when it spawns.
    Ref<NetworkLodController> networkLodController;
    Ref<NetworkCarAudioLodController> networkCarAudioLodController;

    Ref<VehicleController> GeneratedCar() const { return m_GeneratedCar; }
    Ref<CarProperties> GetCarProperties() const { return m_CarProperties; }
    Ref<CarProperties> GetCarProperties() override { return m_CarProperties; }
    /// What the driver published; empty until the generate call has arrived.
    const std::shared_ptr<const UserCustomProperties>& GetUserCustomProperties() const {
        return m_UserCustomProperties;
    }
    bool IsPoliceCar() const { return m_IsPoliceCar; }
    bool IsAgentCar() const { return m_IsAgentCar; }
    /// A police car that moved less than 2 cm since the last frame.
    bool IsPoliceCarStableOrParked() const { return m_IsPoliceCarStableOrParked; }

    /// The first observer of that class, in component order; null before the car has been spawned.
    template <class T>
    Ref<T> GetCarObserver() const {
        if (!m_HasAssignedObservers) {
            Log::Error("NetworkCarObservers is null, Make sure the AssignToCarNetworkObserver method has been called.");
            return {};
        }
        for (const Ref<CarNetworkObserver>& observer : m_NetworkCarObservers) {
            if (const Ref<T> found = observer.As<T>()) return found;
        }
        return {};
    }

    // Challenges

    Ref<Component> Behaviour() override { return this; }
    /// Whether a ray 100 m down from the car meets the ground.
    bool IsGroundLoaded() const override;
    /// Places the car on the ground under the point, half a car's length behind it, facing its way.
    void MoveCarToTarget(const SceneObject& spawnPoint) override;
    /// Seats the local player's character at the wheel, if it is not there.
    void SetCharacterInCar() override;
    void SetCurrentChallengeMode(Ref<ChallengeMode> challenge) override;

    // Calls from the network.

    void GenerateGameServerPlayerCarRpc(std::string json, RealtimeMultiplayer::RpcSenderInfo sender);
    void CarBodyDecalURLUploaded(std::string url, RealtimeMultiplayer::RpcSenderInfo sender);
    void WindowDecalURLUploaded(std::string url, RealtimeMultiplayer::RpcSenderInfo sender);

    void OnViewEnabledOnNetwork() override;
    void OnViewDisabledOnNetwork() override;

    /// Squared metres of movement between two frames under which a police car counts as parked.
    static constexpr float ParkedMovementSqrThreshold = 0.0004f;
    /// A view that leaves range from the player's own cell stays visible this long, in seconds.
    static constexpr double HideDelayInOwnCell = 6;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    enum class DecalSurface { Body, Window };

    bool IsMine() const;
    Routine LoadAndGenerateCar(AssetReference carTemplate);
    void GenerateCar(const ObjectTemplate& carTemplate);
    void AssignToCarNetworkObserver();
    void OnCarDataInitialized();
    Routine BroadcastDecals(bool isBodyAwaited, bool isWindowAwaited);
    void OnDecalReceived(DecalSurface surface, std::string url, uint8_t senderActorId);
    Routine ApplyDecal(DecalSurface surface);
    Routine DeActiveObjectAfterDisabledOnNetwork(double delay);
    Routine StartAgentSiren();
    void FreeCar();

    std::shared_ptr<const UserCustomProperties> m_UserCustomProperties;
    AssetHandle<ObjectTemplate> m_CarAddressableHandle;
    Ref<VehicleController> m_GeneratedCar;
    Ref<CarProperties> m_CarProperties;
    std::vector<Ref<CarNetworkObserver>> m_NetworkCarObservers;
    bool m_HasAssignedObservers = false;
    std::string m_BodyDecalUrl;
    std::string m_WindowDecalUrl;
    bool m_IsPoliceCar = false;
    bool m_IsAgentCar = false;
    bool m_IsPoliceCarStableOrParked = false;
    RoutineHandle m_AgentSiren;
    RoutineHandle m_Hiding;
};

}  // namespace NORV::Velkor
