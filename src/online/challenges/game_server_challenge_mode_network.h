#pragma once

// The challenge network of the game-server stack: a view of the game-server scene, through whose calls the two
// players of a challenge speak to each other, and a listener of the game's in-game calls, through which the game
// server gives out slots. The server picks one of the slots that the challenged player offers, tells every player of
// the game, and frees the slot again when it ends.
//
//     A  ChallengePlayerRpc ────────────────▶ B   (popup, or at once when it starts by itself)
//     B  ChallengeModeApproval ──▶ server         (every slot of the type)
//     server ChallengeStartNotificationRpc ──▶ A, B and everybody else
//     A  OnPlayerReachedTargetRpc ───────────▶ B
//     B  OnCompleteChallengeRpc ─────────────▶ A, and CompleteChallenge ──▶ server
//     server CompleteChallengeRpc ──▶ A, B        (the winner that the server saw: this is the result)
//
// A report of reaching the target or of the end is taken only from the other participant of the running slot, and
// only when it names a participant. The games' own words end the race on each screen at once; the server's result,
// which comes once it has seen the winner, ends a race that still runs here and puts right a screen that said
// otherwise. A game that ended the race asks for it with its CompleteChallenge, and hears it again as it joins.

#include "gameplay/missions/data/challenge_mode.h"
#include "online/car/car_network_view.h"
#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {
class NetworkRealtimeClient;
class NorvRpcMapping;
struct RpcSenderInfo;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class ChallengeModeData;

class GameServerChallengeModeNetwork : public NetworkViewDetailsObserver,
                                       public IChallengeModeNetwork,
                                       public RealtimeMultiplayer::IInGameCallBacks {
public:
    /// The id of its view among the game server's own.
    static constexpr uint8_t ViewId = 2;

    static void AddMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);

    Ref<ChallengeModeGameManager> GetChallengeModeGameManager() const override { return m_Manager; }
    void SetChallengeModeGameManager(Ref<ChallengeModeGameManager> manager) override { m_Manager = manager; }
    void Init(Ref<ChallengeModeGameManager> manager) override;
    void Dispose() override;
    void Challenge(const ChallengePlayerArgs& args) override;
    void Accept() override;
    void CompleteChallenge(ChallengeMode& challenge, const std::string& myId, const std::string& winnerId,
                           const std::string& winCause) override;
    void OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId) override;
    std::optional<OnlineUserModel> GetOnlineUserModel(const std::string& playerId) const override;
    double GetNetworkTime() const override;
    IChallengeModeNetworkPlayer* GetNetworkPlayer(const std::string& playerId) const override;

    // Calls from the other players.
    void ChallengePlayerRpc(ChallengeModeType type, bool autoStartChallenge, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnPlayerReachedTargetRpc(std::string playerId, RealtimeMultiplayer::RpcSenderInfo sender);
    void OnCompleteChallengeRpc(uint8_t slotId, std::string winnerId, std::string winCause,
                                RealtimeMultiplayer::RpcSenderInfo sender);

    // From the game server.
    void OnChallengeModeStartNotification(const RealtimeMultiplayer::ChallengeStartNotificationRpc& notice) override;
    void OnUpdateAllocatedSlotsRpc(const RealtimeMultiplayer::UpdateAllocatedSlotsRpc& slots) override;
    void OnChallengeResult(const RealtimeMultiplayer::CompleteChallengeRpc& result) override;

    void SetupChallengesOccupancy(const std::vector<uint8_t>& allocatedSlots);
    static bool ContainSlot(const std::vector<uint8_t>& allocatedSlots, uint8_t slotId);

protected:
    void OnStart() override;

private:
    void RegisterView();
    /// Tells the server that this player agrees to the challenge, offering every slot of its type.
    void Approve(const ChallengeModeRequestConfig& request) const;
    Ref<RealtimeMultiplayer::NetworkRealtimeClient> Client() const;
    void OnPlayerLeft(const RealtimeMultiplayer::NetworkPlayer& player);
    /// The running challenge, when the sender is its other participant and `named` one of its participants.
    Ref<ChallengeMode> RunningChallengeFrom(uint8_t senderActorId, std::string_view named,
                                            std::optional<uint8_t> slotId) const;

    Asset<ChallengeModeData> challengeModeData;
    Ref<ChallengeModeGameManager> m_Manager;
    bool m_IsListening = false;
};

}  // namespace NORV::Velkor
