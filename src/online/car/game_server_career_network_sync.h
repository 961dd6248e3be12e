#pragma once

// The police and drifter roles talk player to player on their cars' views: each message goes on the sender's own car
// view to one actor, and the receiver's copy of that view hands it to the receiver's role controller through
// `CareerNetworkEventCollection`. The copy on the player's own car announces itself through the career data, and the
// role controllers send through it:
//
//     career->cacheGameServerCareerNetworkSync.Add(this, [this](auto sync) { m_Sync = sync; });
//     m_Sync->SendAskForId(drifterActorId);
//
// Nothing of it is streamed.

#include <optional>

#include "gameplay/career/data/career_network_events.h"
#include "online/car/car_network_view.h"
#include "platform/scene/data_asset.h"

namespace NORV::RealtimeMultiplayer {
struct RpcSenderInfo;
class NorvRpcMapping;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CareerData;
class CareerNetworkEventCollection;
struct DrifterArrestRecord;
struct LicenseIdData;

class GameServerCareerNetworkSync : public CarNetworkObserver, public ICareerMessageSender {
public:
    static constexpr char IncreaseDamageCounterForDrifterConst[] = "IncreaseDamageCounterForDrifterRPC";
    static constexpr char NotifyPoliceAboutCanStopDrifterConst[] = "NotifyPoliceAboutCanStopDrifterRPC";
    static constexpr char AskForIdConst[] = "AskForIdRPC";
    static constexpr char ShowIDToPoliceConst[] = "ShowIDToPoliceRPC";
    static constexpr char OnActionTakenOnDrifter[] = "OnActionTakenOnDrifterRPC";
    static constexpr char OnNotifyPoliceAboutSuccessfulBribeConst[] = "OnNotifyPoliceAboutSuccessfulBribeRPC";
    static constexpr char OnEscortDrifterToJailConst[] = "OnEscortDrifterToJailRPC";

    static void AddMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);

    // From the police

    void SendIncreaseDamageCounterForDrifter(uint8_t drifterActorId) override;
    void SendAskForId(uint8_t drifterActorId) override;
    void SendActionTakenOnDrifter(uint8_t drifterActorId, bool isDrifterArrested) override;
    void SendEscortDrifterToJail(uint8_t drifterActorId, bool isEscorted,
                                 const std::optional<DrifterArrestRecord>& arrestRecord, int drifterXp, int drifterRank,
                                 uint8_t cellSlot) override;

    // From the drifter

    void SendNotifyPoliceAboutCanStopDrifter(uint8_t policeActorId, const std::string& playerName) override;
    void SendShowIdToPolice(uint8_t policeActorId, const LicenseIdData& licenseId) override;
    void SendSuccessfulBribe(uint8_t policeActorId) override;

    // Calls from the network.

    void IncreaseDamageCounterForDrifterRPC(RealtimeMultiplayer::RpcSenderInfo sender);
    void NotifyPoliceAboutCanStopDrifterRPC(std::string playerName, RealtimeMultiplayer::RpcSenderInfo sender);
    void AskForIdRPC(RealtimeMultiplayer::RpcSenderInfo sender);
    void ShowIDToPoliceRPC(std::string licenseIdJson, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnActionTakenOnDrifterRPC(bool isDrifterArrested, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnEscortDrifterToJailRPC(bool isEscorted, std::string arrestRecord, int32_t drifterXp, int32_t drifterRank,
                                  uint8_t cellSlot, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnNotifyPoliceAboutSuccessfulBribeRPC(RealtimeMultiplayer::RpcSenderInfo sender);

protected:
    void OnCreate() override;

private:
    /// Only the owner of this car view speaks on it.
    bool IsFromDriver(const RealtimeMultiplayer::RpcSenderInfo& sender, std::string_view method) const;
    void Send(std::string_view method, uint8_t targetActorId, const auto&... arguments);

    Asset<CareerData> m_CareerData;
    Asset<CareerNetworkEventCollection> m_Messages;
};

}  // namespace NORV::Velkor
