#pragma once

// The challenge network of the room service. No server takes part: the room's master client gives out the slots
// and publishes the occupied ones in the room property "ChallengeModeData", from which every client, the master too,
// rebuilds its own slots. The messages travel as calls on the players' own room views (GamePlayNetworkPlayer hands
// them on), to one player or to the master.
//
//     A  ChallengePlayerRpc ──────────────────▶ B
//     B  ChallengeModeApprovalRequestRpc ─────▶ master: picks a free slot, publishes it, then
//     master StartChallenge ──────────────────▶ A, B     OtherPlayerStartChallenge ──▶ everybody else
//     A  OnPlayerReachedTargetRpc ────────────▶ B
//     B  OnCompleteChallengeRpc ──────────────▶ A, and ClearSlotRcp ──▶ master
//
// Every nickname is a back-end id. The master takes a request or a clearing only from one of its participants; the
// start messages only from the master; the reports of the end only from the other participant of the running slot.
// A game back in the room on a new connection says its last end again, which the old one may have lost in the dark:
// else the other's race, waiting for that word, would run on past its time and the service pay nobody.

#include "gameplay/missions/data/challenge_mode.h"
#include "online/room_service/room_service_client.h"
#include "online/room_service/room_stream.h"

namespace NORV::Velkor {

class ChallengeModeData;
class RoomNetworkView;

class RelayChallengeModeNetwork : public Component, public IChallengeModeNetwork, public IRoomInRoomCallbacks {
public:
    /// A slot whose time ran out this long ago is closed by the master's next check.
    static constexpr double AutoCloseGraceSeconds = 30;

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

    /// The calls of the challenge, as a player's view receives them.
    static const std::vector<std::string>& MessageNames();
    void OnMessage(const std::string& method, const RoomRpcArgs& args, const RoomMessageInfo& info);

    // The room.
    void OnPlayerLeftRoom(const RoomPlayer& player) override;
    void OnRoomPropertiesUpdate(const RoomProperties& changed) override;
    void OnMasterClientSwitched(const RoomPlayer& master) override;
    void OnRejoinedRoom() override;

    void UpdateSlotNetworkDataByRoomProperties(std::string_view bytes);
    /// The master publishes the occupied slots.
    void UpdateSlotNetworkData();
    /// On the master: frees the slots whose players are all gone or whose time ran out long ago.
    bool IsAnyChallengeNeedToAutoClose();

protected:
    void OnDestroy() override;

private:
    void ChallengePlayerRpc(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void ChallengeModeApprovalRequestRpc(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void StartChallenge(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void OtherPlayerStartChallenge(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void OnPlayerReachedTargetRpc(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void OnCompleteChallengeRpc(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void ClearSlotRcp(const RoomRpcArgs& args, const RoomMessageInfo& info);

    RoomServiceClient* Client() const;
    const RoomPlayer* GetPlayer(std::string_view playerId) const;
    std::string NickNameOf(int actor) const;
    bool IsFromMaster(const RoomMessageInfo& info) const;
    /// The local player's own view, through which the calls go out.
    Ref<RoomNetworkView> OwnView() const;
    void Send(const std::string& method, int targetActor, const RoomRpcArgs& args) const;
    void SendToMaster(const std::string& method, const RoomRpcArgs& args) const;
    void FetchChallengeModeDataFromRoom();
    bool IsAllPlayerOfflineInRoom(const std::vector<std::string>& ids) const;
    void CreateChallenge(int slotId, ChallengeMode& slot);
    Ref<ChallengeMode> RunningChallengeFrom(const RoomMessageInfo& info, std::string_view named,
                                            std::optional<int> slotId) const;

    Asset<ChallengeModeData> challengeModeData;
    Ref<ChallengeModeGameManager> m_Manager;
    bool m_IsListening = false;
};

}  // namespace NORV::Velkor
