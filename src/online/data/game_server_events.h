#pragma once
/// How lobby screens and the party ask the game-server session for room operations. Each request carries its own
/// response event, which the session manager raises once, when the server has answered:
///
///     JoinRoomEventArg request{.gameId = id};
///     request.OnJoinRoomResponse->AddListener(this, &RoomList::OnJoined);
///     m_GameServer->JoinRoom.Raise(request);

#include <memory>
#include <string>

#include "backend/data/friends.h"
#include "core/data/event_channel.h"

namespace NORV::RealtimeMultiplayer {
struct GameRoomBasicData;
}

namespace NORV::Velkor {

struct OwnGameServerRoom;

/// An event that the copies of a request share, so that the manager can keep the request and answer it later.
template <class Payload>
class SharedResponse {
public:
    Event<Payload>* operator->() const { return m_Event.get(); }

private:
    std::shared_ptr<Event<Payload>> m_Event = std::make_shared<Event<Payload>>();
};

/// What a screen raises in place of the request it keeps. The session may answer at once, inside the raise, and the
/// screen then lets go of its own record: this copy keeps the response event alive until the raise is over.
template <class Request>
Request Sent(const Request& request) {
    return request;
}

enum class GameServerPlayerRole { Owner = 0, Leader = 1, Player = 2 };

struct GameServerPlayerInfo {
    std::string PlayerId;
    std::string PlayerName;
    GameServerPlayerRole Role = GameServerPlayerRole::Player;
};

struct GetOwnRoomEventResponse {
    bool isSuccess = false;
    std::shared_ptr<OwnGameServerRoom> ownGameServerRoom;
};

struct CreateRoomEventResponse {
    bool isCreatedRoom = false;
    /// The master server's refusal code; empty when made or when the refusal never reached it.
    std::string errorCode;
};

struct UpdateRoomEventResponse {
    bool isRoomUpdated = false;
    /// The master server's refusal code; empty when saved or when the refusal never reached it.
    std::string errorCode;
};

struct GetRoomListEventResponse {
    bool isGotRoomList = false;
    /// Null on failure.
    std::shared_ptr<const std::vector<RealtimeMultiplayer::GameRoomBasicData>> listGamesResponseRpc;
};

struct JoinRoomEventResponse {
    bool isJoinedRoom = false;
    /// Empty on success; else the server's code, or the cause of the last disconnect.
    std::string errorCode;
};

struct GetGamePlayersResponse {
    bool isGotGamePlayers = false;
    std::string ownerPlayerId;
    /// Sorted by role.
    std::vector<GameServerPlayerInfo> playersInRoom;
};

struct KickPlayerEventResponse {
    bool isPlayerKicked = false;
};

struct BanPlayerEventResponse {
    bool isPlayerBanned = false;
};

struct UpdateGamePropertiesEventResponse {
    bool isPropertiesUpdated = false;
};

struct ConnectToMasterServerEventArg {
    SharedResponse<bool> OnConnectToMasterServerResponse;
};

struct QuickJoinRoomEventArg {
    /// The name of a `GameplayMapType`.
    std::string environment;
    SharedResponse<bool> OnQuickJoinRoomResponse;
};

struct GetOwnRoomEventArg {
    SharedResponse<GetOwnRoomEventResponse> OnGetOwnRoomResponse;
};

struct GetRoomListEventArg {
    SharedResponse<GetRoomListEventResponse> OnGetRoomListResponse;
};

struct DeleteRoomEventArg {
    SharedResponse<bool> OnDeleteRoomResponse;
};

struct CreateRoomEventArg {
    std::string roomName;
    std::string roomPassword;
    std::string environment;
    /// Into the remote settings' list of room sizes.
    int currentRoomSizeIndex = 0;
    std::vector<FriendProfile> assignedLeaderProfiles;
    bool isDrifterOnly = false;
    bool isChallengeEnable = false;
    bool isWantedSystemEnable = false;
    SharedResponse<CreateRoomEventResponse> OnCreateRoomResponse;
};

struct UpdateRoomEventArg {
    std::string roomName;
    bool isPrivateRoom = false;
    std::string updatedPassword;
    uint32_t expiryInSeconds = 0;
    bool isChallengeEnable = false;
    bool isWantedSystemEnable = false;
    std::vector<FriendProfile> assignedLeaderProfiles;
    SharedResponse<UpdateRoomEventResponse> OnUpdateRoomResponse;
};

struct JoinRoomEventArg {
    std::string gameId;
    std::string password;
    SharedResponse<JoinRoomEventResponse> OnJoinRoomResponse;
};

struct GetGamePlayersEventArg {
    std::string gameId;
    SharedResponse<GetGamePlayersResponse> OnGetGamePlayersResponse;
};

struct KickPlayerEventArg {
    std::string playerId;
    std::string gameId;
    SharedResponse<KickPlayerEventResponse> OnKickPlayerResponse;
};

struct BanPlayerEventArg {
    std::string playerId;
    std::string gameId;
    SharedResponse<BanPlayerEventResponse> OnBanPlayerResponse;
};

struct UpdateGamePropertiesEventArg {
    OrderedMap<std::string, std::string> propertiesToUpdate;
    std::vector<std::string> keysToRemove;
    SharedResponse<UpdateGamePropertiesEventResponse> OnUpdateGamePropertiesResponse;
};

/// The session manager keeps one pending request of each kind: a second one takes over the first one's answer.
class GameServerEventCollection : public ScriptableEventCollection {
public:
    Event<GetRoomListEventArg> GetRoomList{"GetRoomList"};
    Event<CreateRoomEventArg> CreateRoom{"CreateRoom"};
    Event<JoinRoomEventArg> JoinRoom{"JoinRoom"};
    Event<GetGamePlayersEventArg> GetGamePlayers{"GetGamePlayers"};
    Event<UpdateRoomEventArg> UpdateRoom{"UpdateRoom"};
    Event<DeleteRoomEventArg> DeleteRoom{"DeleteRoom"};
    Event<KickPlayerEventArg> KickPlayer{"KickPlayer"};
    Event<BanPlayerEventArg> BanPlayer{"BanPlayer"};
    Event<GetOwnRoomEventArg> GetOwnRoom{"GetOwnRoom"};
    Event<QuickJoinRoomEventArg> QuickJoinRoom{"QuickJoinRoom"};
    Event<UpdateGamePropertiesEventArg> UpdateGameProperties{"UpdateGameProperties"};
    Event<ConnectToMasterServerEventArg> ConnectToMasterServer{"ConnectToMasterServer"};
    /// After each change to the current game's properties.
    Event<> OnGamePropertiesUpdated{"OnGamePropertiesUpdated"};
};

}  // namespace NORV::Velkor
