#pragma once

// What the game can hear from the realtime client. A listener is an Owner that derives from any of these, overrides
// what it needs and registers once, with NetworkClientController::AddCallbacks.

#include <map>

#include "realtime/data/client_state.h"
#include "realtime/data/connection_records.h"
#include "realtime/data/lobby_records.h"
#include "realtime/data/room_records.h"
#include "realtime/data/service_records.h"
#include "realtime/data/wanted_records.h"

namespace NORV::RealtimeMultiplayer {

class INetworkListener {
public:
    virtual ~INetworkListener() = default;
};

/// These run inside the network tick. The hand-off from the master server raises no OnDisconnected.
class IConnectionCallbacks : public virtual INetworkListener {
public:
    virtual void OnConnected() {}
    virtual void OnDisconnected(DisconnectReason cause) {}
    virtual void OnConnectionStateChanged(ConnectionState state) {}
};

/// By actor id.
using NetworkPlayers = std::map<uint8_t, NetworkPlayer>;

class IInRoomCallbacks : public virtual INetworkListener {
public:
    virtual void OnPlayerEnteredRoom(const NetworkPlayer& newPlayer) {}
    virtual void OnPlayerLeftRoom(const NetworkPlayer& otherPlayer) {}
    /// With all of the room's properties.
    virtual void OnRoomPropertiesUpdate(const PropertyDictionary& propertiesThatChanged) {}
    virtual void OnPlayerPropertiesUpdate(const NetworkPlayer& targetPlayer, const TextMap& changedProps) {}
    /// Null when the new master has left again.
    virtual void OnMasterClientSwitched(const NetworkPlayer* newMasterClient) {}
};

/// Finding and leaving rooms. For games, see IMatchingCallbacks.
class IMatchmakingCallbacks : public virtual INetworkListener {
public:
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(RoomCreateFailedResponseCode responseCode) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int16_t returnCode, const std::string& message) {}
    virtual void OnJoinRandomFailed(int16_t returnCode, const std::string& message) {}
    virtual void OnLeftRoom() {}
    virtual void OnRoomReJoined() {}
    virtual void OnRoomList(const std::vector<RoomComponent>& rooms) {}
    virtual void OnRoomPlayerList(const std::string& roomName, const NetworkPlayers& players) {}
};

/// Id and name.
using ListedPlayers = std::vector<std::pair<std::string, std::string>>;

/// The lobby's answers. They carry no request id: the next of its type belongs to the oldest request.
class IMatchingCallbacks : public virtual INetworkListener {
public:
    virtual void OnGetGameResponseRpc(const GetGameResponseRpc& response) {}
    virtual void OnGetGameResponseFailedRpc(const GetGameResponseFailedRpc& response) {}
    virtual void OnEditGameResponseRpc(const EditGameResponseRpc& response) {}
    virtual void OnEditGameFailedResponseRpc(const EditGameFailedResponseRpc& response) {}
    virtual void OnUpdateGameExpiryResponseRpc(const UpdateGameExpiryResponseRpc& response) {}
    virtual void OnDeleteGameResponse(const DeleteGameRpcResponse& response) {}
    virtual void OnListGamePlayersResponse(const std::string& errorCode, const ListedPlayers& players) {}
    virtual void GetGamePropertiesResponse(const GamePropertiesResponseRpc& response) {}
    virtual void OnListGamesFailedResponse(const ListGamesFailedResponseRpc& response) {}
    virtual void OnKickPlayerFromGameResponse(const KickPlayerFromGameResponseRpc& response) {}
    virtual void OnBanPlayerInGameResponseRpc(const BanPlayerInGameResponseRpc& response) {}
    virtual void OnUnBanPlayerInGameResponseRpc(const UnBanPlayerInGameResponseRpc& response) {}
    virtual void OnJoinGameFailedResponse(const JoinGameFailedResponseRpc& response) {}
    /// To go to that game, pass the answer to the controller's method of the same name.
    virtual void OnCreateOrJoinGameResponse(const CreateOrJoinGameResponseRpc& response) {}
    virtual void OnCreateGameFailedResponse(const CreateGameFailedResponseRpc& response) {}
    virtual void OnListGamePlayersAdvancedResponse(const ListGamePlayersAdvancedResponse& response) {}
    virtual void OnListGameRoomsResponse(const ListGameRoomsResponse& response) {}
    virtual void OnStartGameFailedResponse(const StartGameFailedResponseRpc& response) {}
    /// The controller is already on its way to that game.
    virtual void OnStartGameResponse(const StartGameResponseRpc& response) {}
};

class IInGameCallBacks : public virtual INetworkListener {
public:
    virtual void OnGamePropertiesResponse(const CurrentGamePropertiesResponseRpc& response) {}
    virtual void OnBanPlayerInGameResponseRpc(const BanPlayerInGameResponseRpc& response) {}
    virtual void OnUnBanPlayerInGameResponseRpc(const UnBanPlayerInGameResponseRpc& response) {}
    virtual void OnGamePropertiesChanged(const GamePropertiesChangedBroadcastRpc& changes) {}
    virtual void OnKickPlayerFromGameResponse(const KickPlayerFromGameResponseRpc& response) {}
    virtual void OnServerShutdownNotificationResponse(const ServerShutdownNotificationRpc& notice) {}
    virtual void OnChallengeModeStartNotification(const ChallengeStartNotificationRpc& notice) {}
    virtual void OnUpdateAllocatedSlotsRpc(const UpdateAllocatedSlotsRpc& slots) {}
    /// The server's end of one of this player's challenges, with the winner that it saw; it may come again.
    virtual void OnChallengeResult(const CompleteChallengeRpc& result) {}
};

/// Challenges report through IInGameCallBacks.
class IChallengeModeCalls : public virtual INetworkListener {};

class IWantedSystemCalls : public virtual INetworkListener {
public:
    virtual void OnPoliceAcceptedToChasePlayerResponse(const PoliceAcceptedToChasePlayerResponse& response) {}
    virtual void OnDrifterWantedLevelChanged(const RealtimeMultiplayer::OnDrifterWantedLevelChanged& change) {}
    virtual void OnDrifterHitPointResponse(const DrifterHitPointResponse& response) {}
    virtual void OnAllWantedPlayerDataResponse(const AllWantedPlayerDataResponse& response) {}
    virtual void OnWantedCompleted(const RealtimeMultiplayer::OnWantedCompleted& result) {}
    virtual void OnRequestForChaseWantedPlayer(const RequestForChaseWantedPlayer& alert) {}
    virtual void OnUpdateDecayStateResponse(const UpdateDecayStateRequest& decay) {}
    virtual void OnRequestArrestFrozenWantedPlayer(const RequestArrestFrozenWantedPlayer& window) {}
    virtual void OnFreezeWantedPlayerRequest(const FreezeWantedPlayerRequest& request) {}
    virtual void OnWantedChaseStatusUpdate(const WantedChaseStatusUpdate& status) {}
};

class IPrisonCallbacks : public virtual INetworkListener {
public:
    virtual void OnOccupyPrisonCellResponse(const OccupyPrisonCellResponse& response) {}
    virtual void OnFreePrisonCellResponse(const FreePrisonCellResponse& response) {}
    virtual void OnPrisonOccupyStatusResponse(const PrisonOccupyStatusResponse& response) {}
};

class ITimerCallbacks : public virtual INetworkListener {
public:
    virtual void OnServerTimerStarted(const OnTimerStartedResponseRpc& timer) {}
    virtual void OnServerTimerStopped(const OnTimerStoppedResponseRpc& timer) {}
    /// The licence of this officer's stop as the server keeps it, just ahead of his verdict's timer.
    virtual void OnLicenseRecord(const LicenseRecordRpc& record) {}
};

/// These register with SpeedCameraNetworkControllerData itself.
class ISpeedCameraCallbacks : public virtual INetworkListener {
public:
    virtual void OnSpeedCameraDataReceived(const std::vector<SpeedCameraBufferElement>& cameras) {}
    virtual void OnCameraHealthUpdated(uint8_t cameraIndex, uint8_t newHealth) {}
};

}  // namespace NORV::RealtimeMultiplayer
