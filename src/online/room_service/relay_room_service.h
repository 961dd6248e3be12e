#pragma once

// Keeps the members of the current room with their published identities, writes the room's member table for the
// others while this player is master, keeps the lobby's room list, turns the room service's room and lobby events
// into the screens' callbacks, and creates a started public room when a quick join finds none.

#include "backend/data/player_tag_data.h"
#include "online/data/selected_map_type_data.h"
#include "online/room_service/relay_service.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

class BackendPlayerScriptableData;

/// One room of the lobby's list.
struct RoomDetail {
    std::string roomName;
    bool isVisible = true;
    bool isOpen = true;
    RoomProperties customProperty;
    int maxPlayer = 0;
    int currentPlayer = 0;
    GameplayMapType gameplayMapType = GameplayMapType::HighwayDefault;

    /// Throws std::invalid_argument when "C2" names no map.
    void UpdateRoomDetail(const RoomInfo& info);
};

class RelayRoomService : public RelayService, public IRoomLobbyCallbacks {
public:
    // The screens' callbacks; each is called only when set, and is dropped with its owner.
    Action<> onMemberUpdate;
    Action<const RoomPlayer&> onOtherPlayerJoined;
    Action<const RoomPlayer&> onOtherPlayerLeft;
    Action<> onRoomDetailUpdated;
    Action<> onRoomCreated;
    Action<> onRoomCreateFail;
    Action<> onRandomRoomJoinFail;
    /// With whether the room's game has started.
    Action<bool> onRoomJoined;
    Action<> onRoomJoinFail;
    Action<> onLeftRoom;
    Action<> onRoomMasterClientSwitch;
    /// The code of the last refused join, for the screen that answers it.
    int16_t lastJoinFailCode = 0;
    /// Hears every change of the members' table, for those that keep the game's own list of players; a screen takes
    /// `onMemberUpdate`.
    Multicast<> membersChanged;

    void Init(RelayNetworkService& relayNetworkService) override;

    std::vector<OnlineUserModel> RoomMembers() const;
    const OrderedMap<std::string, RoomDetail>& RoomsDetail() const { return m_RoomsDetail; }
    /// Empty outside a room.
    std::string RoomName() const;
    const OnlineUserModel* GetRoomMemberModel(const std::string& playerId) const;
    /// The member's actor number in the current room, or 0.
    int ActorOf(const std::string& playerId) const;

    void GetRoomListFromNetwork();
    void FillRoomMembers();
    void AddMemberAndUpdateList(const RoomPlayer& player);
    void RemoveMemberAndUpdateList(const RoomPlayer& player);
    void UpdateRoomPlayerList();

    // Matchmaking
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int16_t code, const std::string& message) override;
    void OnJoinRandomFailed(int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    // In the room
    void OnPlayerEnteredRoom(const RoomPlayer& player) override;
    void OnPlayerLeftRoom(const RoomPlayer& player) override;
    void OnMasterClientSwitched(const RoomPlayer& master) override;
    // Lobby
    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;

private:
    RoomServiceClient& Client() const;

    /// By nickname, the member's back-end id.
    OrderedMap<std::string, OnlineUserModel> m_RoomMembers;
    OrderedMap<std::string, RoomDetail> m_RoomsDetail;
    std::string m_LastJoinedRoomName;
    /// That room's voice channel, of its region and name.
    std::string m_LastJoinedRoomChannel;
};

}  // namespace NORV::Velkor
