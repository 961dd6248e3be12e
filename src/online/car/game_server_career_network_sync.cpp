/*
 * Carries the messages between police and drifter players, each as an RPC to a single actor. A
 * player sends on the view of their own car; on the target's game the matching RPC method runs on
 * that game's copy of the sender's car, checks the sender through IsFromDriver and raises an event
 * of m_Messages. A reply takes the same path on the other player's car. Licences and arrest
 * records travel as JSON text.
 */
#include "online/car/game_server_career_network_sync.h"

#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_network_events.h"
#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

// Sending and receiving share these name constants. The arguments passed to Send must match, in
// order and type, the parameters that the method has before its RpcSenderInfo.
void GameServerCareerNetworkSync::AddMethods(NorvRpcMapping& mapping) {
    using Sync = GameServerCareerNetworkSync;
    mapping.Add(IncreaseDamageCounterForDrifterConst, &Sync::IncreaseDamageCounterForDrifterRPC);
    mapping.Add(NotifyPoliceAboutCanStopDrifterConst, &Sync::NotifyPoliceAboutCanStopDrifterRPC);
    mapping.Add(AskForIdConst, &Sync::AskForIdRPC);
    mapping.Add(ShowIDToPoliceConst, &Sync::ShowIDToPoliceRPC);
    mapping.Add(OnActionTakenOnDrifter, &Sync::OnActionTakenOnDrifterRPC);
    mapping.Add(OnNotifyPoliceAboutSuccessfulBribeConst, &Sync::OnNotifyPoliceAboutSuccessfulBribeRPC);
    mapping.Add(OnEscortDrifterToJailConst, &Sync::OnEscortDrifterToJailRPC);
}

void GameServerCareerNetworkSync::OnCreate() {
    // The view is asked directly: its own creation may come after this one.
    const Ref<NorvNetworkView> view = GetComponent<NorvNetworkView>();
    if (view && view->IsMine()) {
        // Only the player's own car registers. The copies of other players' cars run this method
        // too, and would otherwise replace the one object that is able to send.
        m_CareerData->cacheGameServerCareerNetworkSync(Ref<GameServerCareerNetworkSync>(this));
        m_CareerData->cacheCareerMessageSender(Ref<ICareerMessageSender>(this, GetLifetime()));
    }
}

void GameServerCareerNetworkSync::Send(std::string_view method, uint8_t targetActorId, const auto&... arguments) {
    const Ref<NorvNetworkView> view = GetNorvNetworkView();
    // Receivers accept a call only from the owner of the view it arrives on, so a message sent on
    // someone else's car would be dropped there. It is refused here, where the error shows up in
    // the sender's log.
    if (!view || !view->IsMine()) return Log::Error("{0} can only be sent on the player's own car", method);
    view->RPC(method, targetActorId, arguments...);
}

bool GameServerCareerNetworkSync::IsFromDriver(const RpcSenderInfo& sender, std::string_view method) const {
    const Ref<NorvNetworkView> view = GetNorvNetworkView();
    // False on the player's own car, so a message that came back to its sender would raise
    // nothing. The view is tested first, as OwnerId() is a mere 0 without one. Only a wrong sender
    // is logged; the other two cases are silent.
    return view && !view->IsMine() && IsFromOwner(sender.senderActorId, method);
}

// Sending

void GameServerCareerNetworkSync::SendIncreaseDamageCounterForDrifter(uint8_t drifterActorId) {
    Send(IncreaseDamageCounterForDrifterConst, drifterActorId);
}

void GameServerCareerNetworkSync::SendAskForId(uint8_t drifterActorId) {
    Send(AskForIdConst, drifterActorId);
}

void GameServerCareerNetworkSync::SendActionTakenOnDrifter(uint8_t drifterActorId, bool isDrifterArrested) {
    Send(OnActionTakenOnDrifter, drifterActorId, isDrifterArrested);
}

void GameServerCareerNetworkSync::SendEscortDrifterToJail(uint8_t drifterActorId, bool isEscorted,
                                                          const std::optional<DrifterArrestRecord>& arrestRecord,
                                                          int drifterXp, int drifterRank, uint8_t cellSlot) {
    // An empty text stands for no record, and the receiver tests for it before it parses.
    const std::string record = arrestRecord ? ToJson(*arrestRecord) : std::string();
    // The braces give the numbers the exact type that the receiving method declares.
    Send(OnEscortDrifterToJailConst, drifterActorId, isEscorted, record, int32_t{drifterXp}, int32_t{drifterRank},
         cellSlot);
}

void GameServerCareerNetworkSync::SendNotifyPoliceAboutCanStopDrifter(uint8_t policeActorId,
                                                                      const std::string& playerName) {
    Send(NotifyPoliceAboutCanStopDrifterConst, policeActorId, playerName);
}

void GameServerCareerNetworkSync::SendShowIdToPolice(uint8_t policeActorId, const LicenseIdData& licenseId) {
    Send(ShowIDToPoliceConst, policeActorId, ToJson(licenseId));
}

void GameServerCareerNetworkSync::SendSuccessfulBribe(uint8_t policeActorId) {
    Send(OnNotifyPoliceAboutSuccessfulBribeConst, policeActorId);
}

// Receiving

void GameServerCareerNetworkSync::IncreaseDamageCounterForDrifterRPC(RpcSenderInfo sender) {
    // The actor id in the event comes from the call's sender information and not from an argument,
    // so it is the very id that has just been checked, and a listener can address its answer to
    // it.
    if (IsFromDriver(sender, IncreaseDamageCounterForDrifterConst)) {
        m_Messages->increaseDamageCounterForDrifter.Raise({sender.senderActorId});
    }
}

void GameServerCareerNetworkSync::NotifyPoliceAboutCanStopDrifterRPC(std::string playerName, RpcSenderInfo sender) {
    if (IsFromDriver(sender, NotifyPoliceAboutCanStopDrifterConst)) {
        m_Messages->notifyPoliceAboutCanStopDrifter.Raise({std::move(playerName), sender.senderActorId});
    }
}

void GameServerCareerNetworkSync::AskForIdRPC(RpcSenderInfo sender) {
    if (IsFromDriver(sender, AskForIdConst)) m_Messages->askForId.Raise({sender.senderActorId});
}

void GameServerCareerNetworkSync::ShowIDToPoliceRPC(std::string licenseIdJson, RpcSenderInfo sender) {
    if (!IsFromDriver(sender, ShowIDToPoliceConst)) return;
    std::string error;
    std::optional<LicenseIdData> licenseId = TryFromJson<LicenseIdData>(licenseIdJson, &error);
    // Without a readable licence there is nothing to show, so no event is raised at all, unlike
    // the escort message, which goes on without its record.
    if (!licenseId)
        return Log::Error("Actor {0} showed a licence that cannot be read, and is ignored: {1}", sender.senderActorId,
                          error);
    m_Messages->showIdToPolice.Raise({std::move(*licenseId), sender.senderActorId});
}

void GameServerCareerNetworkSync::OnActionTakenOnDrifterRPC(bool isDrifterArrested, RpcSenderInfo sender) {
    if (IsFromDriver(sender, OnActionTakenOnDrifter)) {
        m_Messages->onActionTakenOnDrifter.Raise({isDrifterArrested, sender.senderActorId});
    }
}

void GameServerCareerNetworkSync::OnEscortDrifterToJailRPC(bool isEscorted, std::string arrestRecord, int32_t drifterXp,
                                                           int32_t drifterRank, uint8_t cellSlot,
                                                           RpcSenderInfo sender) {
    if (!IsFromDriver(sender, OnEscortDrifterToJailConst)) return;
    EscortDrifterToJailMessage message{.isEscorted = isEscorted,
                                       .drifterXp = drifterXp,
                                       .drifterRank = drifterRank,
                                       .cellSlot = cellSlot,
                                       .senderActorId = sender.senderActorId};
    // An absent record is normal and passes without a log entry. An unreadable one is logged and
    // leaves the field empty, while the escort flag, XP, rank and cell still reach the listeners.
    if (!arrestRecord.empty()) {
        std::string error;
        message.arrestRecord = TryFromJson<DrifterArrestRecord>(arrestRecord, &error);
        if (!message.arrestRecord) {
            Log::Error("Actor {0} sent an arrest record that cannot be read, taken as none: {1}", sender.senderActorId,
                       error);
        }
    }
    m_Messages->onEscortDrifterToJail.Raise(message);
}

void GameServerCareerNetworkSync::OnNotifyPoliceAboutSuccessfulBribeRPC(RpcSenderInfo sender) {
    if (IsFromDriver(sender, OnNotifyPoliceAboutSuccessfulBribeConst)) {
        m_Messages->onBribeSuccess.Raise({sender.senderActorId});
    }
}

}  // namespace NORV::Velkor
