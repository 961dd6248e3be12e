#pragma once

// The game's side of online play on our own servers: the master server, which lists, makes and starts games, and the
// game servers that run them. It lives in the initializer scene for the whole run and drives the one realtime client.
//
// Screens ask through GameServerEventCollection. Each request kind has one slot: a request waits there until its answer
// comes, and a newer request of the same kind takes over the slot. Every request is answered once: a request that
// cannot be sent in the client's state, and every request still waiting when the connection drops, is answered as
// failed.
//
//     QuickJoinRoomEventArg request{.environment = "HighwayDefault"};
//     request.OnQuickJoinRoomResponse->AddListener(this, &ModeView::OnJoined);      // true once on the game server
//     m_GameServer->QuickJoinRoom.Raise(request);
//
// On a start, create or join answer the client moves to the game server; once connected there, the manager asks for the
// game's properties and loads the game-server scenes, where GameServerGamePlayManager takes over.

#include <optional>

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "online/data/game_server_events.h"
#include "platform/backend_client/records.h"
#include "platform/base/json.h"
#include "platform/scene/routine.h"
#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {
class NetworkClientController;
}

namespace NORV {
class DateTimeVariable;
}

namespace NORV::Velkor {

class AnalyticsLogEvent;
class BackendLoginScriptableEvent;
class BackendPlayerScriptableData;
class CareerData;
class GetOtherBackendPlayersEvent;
class PartyServiceData;
class PlayerConfigScriptableData;
class RemoteSettingsData;
class SelectedMapTypeData;
class ShowDisconnectedFromGameMessageEvent;
struct JoinedGameServerRoom;

/// Where the master server of one server version is.
struct GameServerConnectionConfig {
    std::string ip;
    uint16_t port = 0;
};
DECLARE_JSON(GameServerConnectionConfig);

/// The developer's test game on a local game server. The game id is also the secret of the connection to it.
struct TestGameServerSettings {
    std::string gameId;
    std::string serverIp;
    int serverPort = 8000;
    std::string gameMode;
    std::string environment;
};
DECLARE_JSON(TestGameServerSettings);

/// Those of assets/tuning/test_game_server.json, at the address that a tool has named in their place, if any.
TestGameServerSettings LoadTestGameServerSettings();
/// For a tool that runs bots against services of its choosing.
void SetTestGameServerAddress(std::string ip, int port);

/// The connection identity's custom properties, which the other players read.
namespace GameServerIdentityKeys {
inline constexpr char Avatar[] = "avatar";
inline constexpr char TitleId[] = "titleId";
inline constexpr char PlayerTagData[] = "playerTagData";
inline constexpr char CareerType[] = "careerType";
inline constexpr char CareerRank[] = "careerRank";
}  // namespace GameServerIdentityKeys

/// "True" and "False", read in any letter case; nothing for another text.
std::optional<bool> ReadGamePropertyBool(const OrderedMap<std::string, std::string>& properties, std::string_view key);

class GameServerNetworkManager : public VelkorManager,
                                 public RealtimeMultiplayer::IConnectionCallbacks,
                                 public RealtimeMultiplayer::IMatchingCallbacks,
                                 public RealtimeMultiplayer::IInGameCallBacks {
public:
    /// The longest life of a room the player makes, in days.
    int maxRoomDays = 30;

    /// The identity of the next connection, from the signed-in player, the player record and the career.
    RealtimeMultiplayer::NetworkPlayer GetConnectNetworkPlayer() const;

    // For developers
    /// Connects to the master server with the player and the back-end session ticket.
    void ConnectTest();
    /// Goes straight to the developer's test game (assets/tuning/test_game_server.json), as if the master server had
    /// started it.
    void ConnectGameServer();

    // Connection
    void OnConnected() override;
    void OnDisconnected(RealtimeMultiplayer::DisconnectReason cause) override;
    void OnConnectionStateChanged(RealtimeMultiplayer::ConnectionState state) override;

    // Lobby answers
    void OnListGameRoomsResponse(const RealtimeMultiplayer::ListGameRoomsResponse& response) override;
    void OnListGamesFailedResponse(const RealtimeMultiplayer::ListGamesFailedResponseRpc& response) override;
    void OnCreateOrJoinGameResponse(const RealtimeMultiplayer::CreateOrJoinGameResponseRpc& response) override;
    void OnCreateGameFailedResponse(const RealtimeMultiplayer::CreateGameFailedResponseRpc& response) override;
    void OnEditGameResponseRpc(const RealtimeMultiplayer::EditGameResponseRpc& response) override;
    void OnEditGameFailedResponseRpc(const RealtimeMultiplayer::EditGameFailedResponseRpc& response) override;
    void OnDeleteGameResponse(const RealtimeMultiplayer::DeleteGameRpcResponse& response) override;
    void OnGetGameResponseRpc(const RealtimeMultiplayer::GetGameResponseRpc& response) override;
    void OnGetGameResponseFailedRpc(const RealtimeMultiplayer::GetGameResponseFailedRpc& response) override;
    void OnJoinGameFailedResponse(const RealtimeMultiplayer::JoinGameFailedResponseRpc& response) override;
    void OnStartGameResponse(const RealtimeMultiplayer::StartGameResponseRpc& response) override;
    void OnStartGameFailedResponse(const RealtimeMultiplayer::StartGameFailedResponseRpc& response) override;
    void OnListGamePlayersAdvancedResponse(
        const RealtimeMultiplayer::ListGamePlayersAdvancedResponse& response) override;
    // These two come from the master server and from a game server alike.
    void OnKickPlayerFromGameResponse(const RealtimeMultiplayer::KickPlayerFromGameResponseRpc& response) override;
    void OnBanPlayerInGameResponseRpc(const RealtimeMultiplayer::BanPlayerInGameResponseRpc& response) override;

    // In the game
    void OnGamePropertiesResponse(const RealtimeMultiplayer::CurrentGamePropertiesResponseRpc& response) override;
    void OnGamePropertiesChanged(const RealtimeMultiplayer::GamePropertiesChangedBroadcastRpc& changes) override;
    void OnServerShutdownNotificationResponse(
        const RealtimeMultiplayer::ServerShutdownNotificationRpc& notice) override;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    using ClientState = RealtimeMultiplayer::ClientState;

    Ref<RealtimeMultiplayer::NetworkClientController> Client() const;
    ClientState State() const;
    /// Logs and says no when the client is not in that state.
    bool IsIn(ClientState state, std::string_view request) const;
    JoinedGameServerRoom& JoinedRoom();
    std::string BackendId() const;

    void OnBackendLogin(const LoginResult& login);
    void OnStateChanged(ClientState last, ClientState current);
    void OnGameStateChanged(GameState state);

    // Requests
    void OnConnectToMasterServer(const ConnectToMasterServerEventArg& request);
    void OnGetRoomList(const GetRoomListEventArg& request);
    void OnCreateRoom(const CreateRoomEventArg& request);
    void OnUpdateRoom(const UpdateRoomEventArg& request);
    void OnDeleteRoom(const DeleteRoomEventArg& request);
    void OnJoinRoom(const JoinRoomEventArg& request);
    void OnQuickJoinRoom(const QuickJoinRoomEventArg& request);
    void OnGetGamePlayers(const GetGamePlayersEventArg& request);
    void OnGetOwnRoom(const GetOwnRoomEventArg& request);
    void OnKickPlayer(const KickPlayerEventArg& request);
    void OnBanPlayer(const BanPlayerEventArg& request);
    void OnUpdateGameProperties(const UpdateGamePropertiesEventArg& request);

    /// Fills the joined room from a start, create or join answer, and selects its map.
    void RecordJoinedGame(const auto& answer);
    void RecordOwnRoom(const RealtimeMultiplayer::CreateOrJoinGameResponseRpc& response);
    void SelectMap(std::string_view environment);
    void FetchLeaderProfiles(std::shared_ptr<OwnGameServerRoom> room, std::vector<std::string> leaderIds, int attempt);
    Routine RetryGameProperties();
    uint32_t BanDurationSeconds() const;

    /// Hides the spinner, if it is shown.
    void HideProcessing();
    /// Answers a waiting join and quick join.
    void AnswerJoins(bool hasJoined, const std::string& errorCode);
    /// Every request still waiting fails: the connection it needed has gone.
    void FailPendingRequests(const std::string& errorCode);
    void ShowDisconnectPopup(std::string message, Action<> okAction);
    /// The message that tells the player he was sent off or closed in, `cause`: `message`, or for a wanted drifter the
    /// words that his chase ended with it. The game server settles such a chase as ended by somebody else, and the
    /// back-end jails him for nothing; his stars go now, so that the way home asks for no penalty for them. The closing
    /// of his own game is his own leaving, which the server settles so: his stars stay, for the way home to be jailed
    /// for, and the words say so.
    std::string SentOffMessage(std::string message, std::string_view cause) const;
    /// Whether the player owns the game that he is in, whose closing is then his own doing.
    bool IsOwnGame() const;
    /// The popup of a game lost with its link, once the result of the race that the player was in has been shown.
    Routine ShowLostGamePopup(Action<> okAction);
    /// After the game server's link was given up for its silence: see ReturnToMasterServer.
    Routine ReturnToMasterServer();
    /// Whether the connection now under way is the return's alone, which nobody waits for: it shows no spinner, and
    /// its failure no popup.
    bool IsReturningUnasked() const;

    Asset<GameServerEventCollection> m_Requests;
    Asset<BackendLoginScriptableEvent> m_BackendLogin;
    Asset<GameStateScriptableEvent> m_GameStateChange;
    Asset<GameStateScriptableData> m_GameState;
    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<BackendPlayerScriptableData> m_BackendPlayer;
    Asset<CareerData> m_Career;
    Asset<RemoteSettingsData> m_RemoteSettings;
    Asset<DateTimeVariable> m_Now;
    Asset<SelectedMapTypeData> m_SelectedMap;
    Asset<PartyServiceData> m_Party;
    Asset<AnalyticsLogEvent> m_Analytics;
    Asset<GetOtherBackendPlayersEvent> m_GetOtherBackendPlayers;
    Asset<ShowDisconnectedFromGameMessageEvent> m_ShowDisconnectedFromGameMessage;

    Ref<RealtimeMultiplayer::NetworkClientController> m_NetworkClientController;

    std::optional<GetRoomListEventArg> m_GetRoomListEventArg;
    std::optional<CreateRoomEventArg> m_CreateRoomEventArg;
    /// The room as this game asked the master server to make it, until the answer.
    std::optional<RealtimeMultiplayer::CreateGameRpc> m_RoomAskedFor;
    std::optional<JoinRoomEventArg> m_JoinRoomEventArg;
    std::optional<GetGamePlayersEventArg> m_GetGamePlayersEventArg;
    std::optional<UpdateRoomEventArg> m_UpdateRoomEventArg;
    std::optional<DeleteRoomEventArg> m_DeleteRoomEventArg;
    std::optional<GetOwnRoomEventArg> m_GetOwnRoomEventArg;
    std::optional<KickPlayerEventArg> m_KickPlayerEventArg;
    std::optional<BanPlayerEventArg> m_BanPlayerEventArg;
    std::optional<QuickJoinRoomEventArg> m_QuickJoinRoomEventArg;
    std::optional<UpdateGamePropertiesEventArg> m_UpdateGamePropertiesEventArg;
    std::optional<ConnectToMasterServerEventArg> m_ConnectToMasterServerEventArg;
    /// The voice channel of the game that the player is in.
    std::string m_VoiceChannelGame;

    bool m_IsProcessingViewShown = false;
    /// The last state that the client left was the game server's.
    bool m_HasLeftGameServer = false;
    /// A return to the master server is under way; see IsReturningUnasked for whether somebody waits for it.
    bool m_IsReturning = false;
    /// The popup of a game whose link was given up for silence stands, and the return's connection is behind it.
    bool m_IsGameLostPopupShown = false;
    bool m_ShouldIgnoreDisconnectPopup = false;
    std::string m_DisconnectMessage;
    /// The properties' answer of the game server failed; one more request is under way.
    bool m_IsRetryingGameProperties = false;
};

}  // namespace NORV::Velkor
