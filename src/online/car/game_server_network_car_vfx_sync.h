#pragma once

// Shows a car's lamps, nitro, backfires and police equipment on every screen. Lamps and nitro are one byte of the
// view's stream at the two finest precisions; a backfire, and a police player's siren, flasher or horn, is a call from
// the owner. Toggles are kept for players who meet the car later, and a copy that cannot sound or light them yet
// keeps the last of each until it can.

#include <array>
#include <optional>

#include "online/car/car_network_view.h"
#include "platform/scene/data_asset.h"

namespace NORV::RealtimeMultiplayer {
struct RpcSenderInfo;
class NorvRpcMapping;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CareerData;
class CarProperties;
class CarLightController;
class CarVFXController;

/// The bits of the effects byte, least significant first.
enum class CarEffectFlag { HeadLights, ReverseLights, BrakeLights, LeftIndicator, RightIndicator, HazardLights, Nitro };
inline constexpr size_t CarEffectFlagCount = 7;
using CarEffectFlags = std::array<bool, CarEffectFlagCount>;

/// What a car shows now.
CarEffectFlags ReadCarEffects(const CarLightController& lights, const CarVFXController* effects);
/// Hazard lights win over the indicators. Only what changes is switched.
void ApplyCarEffects(const CarEffectFlags& flags, CarLightController& lights, CarVFXController* effects);

class GameServerNetworkCarVFXSync : public CarNetworkObserver {
public:
    static void AddMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);

    void OnCarSpawned() override;
    /// What `Initialize` does with the spawned car.
    void AssignCar(CarProperties& hub);
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;
    void OnViewEnabledOnNetwork() override;
    /// A siren toggle that came before the car could sound it.
    std::optional<bool> PendingSirenState() const { return m_PendingSirenState; }

    // Calls from the network.

    void NetworkCarExhaustBurble(RealtimeMultiplayer::RpcSenderInfo sender);
    void NetworkCarExhaustBackFire(RealtimeMultiplayer::RpcSenderInfo sender);
    void NetworkCarExhaustXBang(RealtimeMultiplayer::RpcSenderInfo sender);
    void OnPoliceSirenToggledRPC(bool status, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnPoliceFlasherToggledRPC(bool status, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnPoliceHornToggledRPC(bool status, RealtimeMultiplayer::RpcSenderInfo sender);

    /// Another car more rings of cells away than this throws no sparks.
    static constexpr uint8_t FarthestSparkingCell = 1;

protected:
    void OnStart() override;

private:
    enum class PoliceAction { Siren, Flasher, Horn };

    void OnPhysicsStep() override;

    Ref<CarNetworkView> GetCarNetworkView();
    bool IsMine() const;
    bool IsPolicePlayer() const;
    void ListenAsOwner(CarProperties& hub);
    void SendPoliceToggle(std::string_view method, bool status);
    bool CanRunPoliceActions() const;
    void ReceivePoliceToggle(PoliceAction action, bool status);
    void RunPoliceAction(PoliceAction action, bool status);
    /// In the order siren, flasher, horn.
    void RunPendingPoliceActions();
    std::optional<bool>& Pending(PoliceAction action);

    Ref<CarProperties> Car() const { return m_CarProperties; }

    Ref<CarProperties> m_CarProperties;
    Ref<CarNetworkView> m_CarNetworkView;
    Asset<CareerData> m_CareerData;
    CarEffectFlags m_NetworkData{};
    std::optional<bool> m_PendingSirenState;
    std::optional<bool> m_PendingFlasherState;
    std::optional<bool> m_PendingHornState;
};

}  // namespace NORV::Velkor
