/*
 * Carries one client's connection from frame to frame and moves it between the lobby and a game.
 * Receive passes what the world has taken in to the connection handling, the players, the feature
 * objects and then the snapshot; Send writes commands at the tick rate and flushes. A move between
 * servers is a disconnection with a purpose: DisConnectToReconnect sets a disconnecting state, and
 * OnDisconnected reads it to choose where Connect goes next. The client state is thus both the
 * gate for requests and the memory of a move under way.
 */
#include "realtime/client/network_client_controller.h"

#include <arpa/inet.h>

#include "platform/backend_client/backend_client.h"
#include "platform/base/url.h"
#include "platform/scene/application.h"
#include "realtime/client/in_game_calls.h"
#include "realtime/client/match_making_calls.h"
#include "realtime/client/service_calls.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using enum ClientState;

Ref<NetworkClientController>& LastCreated() {
    static Ref<NetworkClientController> controller;
    return controller;
}

bool IsLiteralAddress(const std::string& text) {
    in_addr address;
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace

Ref<NetworkClientController> NetworkClientController::Instance() {
    return LastCreated();
}

NetworkClientController::NetworkClientController() {
    networkControllerData.push_back(std::make_unique<SpeedCameraNetworkControllerData>(*this));
    // The state passed to a call object is the one that SendRpc insists on, so a lobby request is
    // turned down on a game server, and a game request in the lobby.
    networkCalls.push_back(std::make_unique<MatchMakingCalls>(*this, ConnectedToMasterServer));
    networkCalls.push_back(std::make_unique<InGameCalls>(*this, ConnectedToGameServer));
    networkCalls.push_back(std::make_unique<ChallengeModeCalls>(*this, ConnectedToGameServer));
    networkCalls.push_back(std::make_unique<InGamePrisonCalls>(*this, ConnectedToGameServer));
    networkCalls.push_back(std::make_unique<InGameServerTimerCalls>(*this, ConnectedToGameServer));
    networkCalls.push_back(std::make_unique<WantedSystemCalls>(*this, ConnectedToGameServer));
}

// Defined here because the header merely declares the feature types, and unique_ptr needs them
// complete to delete them.
NetworkClientController::~NetworkClientController() = default;

void NetworkClientController::OnCreate() {
    if (isGameClient) LastCreated() = this;
    Object().KeepAcrossScenes();
    Application::AddSystem(FramePhase::Input, {this, &NetworkClientController::Receive});
    Application::AddSystem(FramePhase::AfterLateFrame, {this, &NetworkClientController::Send});
}

void NetworkClientController::AddCallbacks(const Ref<INetworkListener>& target) {
    NetworkRealtimeClient::AddCallbacks(target);
    for (const auto& calls : networkCalls) calls->AddCallbacks(target);
}

void NetworkClientController::RemoveCallbacks(const Ref<INetworkListener>& target) {
    NetworkRealtimeClient::RemoveCallbacks(target);
    for (const auto& calls : networkCalls) calls->RemoveCallbacks(target);
}

SpeedCameraNetworkControllerData* NetworkClientController::GetSpeedCameraNetworkControllerData() const {
    return GetNetworkController<SpeedCameraNetworkControllerData>();
}

// The connection

void NetworkClientController::SetClientState(ClientState state) {
    // The state is stored before the listeners run, so GetClientState already gives them the new
    // one.
    const ClientState old = std::exchange(m_ClientState, state);
    if (old != state) Log::Guarded("OnClientStateChanged", [&] { OnClientStateChanged(old, state); });
}

void NetworkClientController::SetLocalPlayer(NetworkPlayer player) {
    m_LocalPlayer = std::move(player);
}

// With no connection, this opens one. With an attempt at the same server under way, it opens
// nothing but renews the player, the credentials and the state; the request is serialized at the
// Approval event, so an attempt that has not got that far sends the renewed one. Otherwise it
// returns with nothing changed.
void NetworkClientController::Connect(NetworkPlayer player, std::string sessionTicket, ServerConnection server) {
    const bool hasConnection = m_World.HasConnection();
    if (hasConnection) Log::Info("{0}", m_World.State());
    // Only an attempt at the same server can still make good the state that is set here.
    if (hasConnection && (m_World.State() == ConnectionState::Connected || server != m_ServerConnection)) return;

    const bool isGameServer = server == ServerConnection::GameServer;
    m_ServerConnection = server;
    connectionConfig = isGameServer ? gameServerConnectionConfig : masterServerConnectionConfig;
    ConnectionRequest& request = connectionConfig.connectionRequest;
    request.user = player;
    // A ticket is kept if it is for the master server, and then drops the secret of an earlier
    // hand-off. For example, signing in with T keeps T, and a hand-off brings S; an empty ticket
    // then selects S for the game server and T for the way back.
    if (!sessionTicket.empty() && !isGameServer) m_SessionTicket = sessionTicket, m_HandOffSecret.clear();
    // A hand-off's secret is for the game server, and lapses soon. The way back goes by the ticket, which still holds
    // however late the game server fails.
    request.sessionTicket = !sessionTicket.empty()                     ? std::move(sessionTicket)
                            : isGameServer && !m_HandOffSecret.empty() ? m_HandOffSecret
                                                                       : m_SessionTicket;
    if (request.secretKey.empty()) request.secretKey = BackendClient::Instance().Settings().RealtimeSecret;

    m_LocalPlayer = std::move(player);
    // Has to follow the assignment, which replaces the whole player, its link to this world
    // included.
    m_LocalPlayer.SetClientWorld({&m_World, &ClientWorld::Send<UpdatePlayerCustomPropertiesRpc>});
    if (!hasConnection) {
        // The last game's views and data go before the new server can send its own. An attempt
        // under way had this done when it began.
        if (isGameServer) ResetGameServer();
        Open();
    }
    // Set even when Open has given up on the address. OnDisconnected relies on it: a failed
    // attempt at a game server leads back to the master server.
    SetClientState(isGameServer ? ConnectingToGameServer : ConnectingToMasterServer);
}

void NetworkClientController::Open() {
    std::string address =
        connectionConfig.serverIp.empty() ? masterServerConnectionConfig.serverIp : connectionConfig.serverIp;
    if (address.empty()) {
        address = Url::Parse(BackendClient::Instance().Address()).value_or(Url()).host;
    } else if (!IsLiteralAddress(address)) {
        Log::Error("{0} is not an IPv4 address", address);
        return m_World.FailAttempt();
    }
    Log::Info("Connecting To {0} at {1}:{2}", m_ServerConnection, address, connectionConfig.serverPort);
    m_World.Connect(address, connectionConfig.serverPort);
}

void NetworkClientController::DisConnect() {
    if (!m_World.HasConnection()) return;
    // The client state stays as it is. From ConnectedToGameServer, OnDisconnected therefore
    // connects nowhere; from ConnectingToGameServer it still turns to the master server.
    m_World.RequestDisconnect();
    Log::Info("Trigger Disconnect Request");
}

void NetworkClientController::DisConnectToReconnect() {
    // Nothing would ever end the state.
    if (!m_World.HasConnection()) return;
    const bool isGameServer = m_ServerConnection == ServerConnection::GameServer;
    // Has to come before the request, because OnDisconnected picks the next server by this state:
    // from master to game, from game to master.
    SetClientState(isGameServer ? DisconnectingFromGameServer : DisconnectingFromMasterServer);
    DisConnect();
}

void NetworkClientController::LeaveGame() {
    if (m_ClientState == ConnectedToGameServer) return DisConnectToReconnect();
    Log::Error("Not Connected to Game Server, Current Client Status {0}", m_ClientState);
}

void NetworkClientController::OnConnected() {
    const bool isGameServer = m_ServerConnection == ServerConnection::GameServer;
    if (!isGameServer) isMessageQueueRunning = true;
    if (auto* cameras = GetSpeedCameraNetworkControllerData(); cameras && isGameServer) cameras->ClearCameras();
    // Set before the callbacks, so that a listener can send its first request from OnConnected:
    // SendRpc and IsIn both test this state.
    SetClientState(isGameServer ? ConnectedToGameServer : ConnectedToMasterServer);
    m_IsConnected = true;
    m_ConnectionCallbacks.Invoke(&IConnectionCallbacks::OnConnected);
}

void NetworkClientController::OnDisconnected(DisconnectReason reason) {
    const ClientState state = m_ClientState;
    Log::Error("Disconnected from {0} Reason : {1}", state, reason);
    ForgetConnection();
    // Comes ahead of any Connect below, so that parts of a large payload from the old server are
    // not joined to parts from the next.
    for (const auto& calls : networkCalls) calls->OnConnectionClosed();

    // A planned move returns here, so the listeners' OnDisconnected is not called for it. The
    // empty ticket lets Connect choose the hand-off secret.
    if (state == DisconnectingFromMasterServer) return Connect(m_LocalPlayer, "", ServerConnection::GameServer);
    if (state == ConnectingToGameServer || state == DisconnectingFromGameServer) {
        ResetGameServer();
        Connect(m_LocalPlayer, "", ServerConnection::MasterServer);
    } else if (state == ConnectedToGameServer &&
               (reason == DisconnectReason::ClosedLocally || reason == DisconnectReason::ClosedByRemote)) {
        // A close by either side ends the game, so its views and data go. After another reason
        // they stay until Connect opens the next game server connection.
        ResetGameServer();
    }
    SetClientState(DisConnected);
    m_IsConnected = false;
    m_ConnectionCallbacks.Invoke(&IConnectionCallbacks::OnDisconnected, reason);
}

void NetworkClientController::ResetGameServer() {
    m_NetworkViewHelper.Reset();
    m_NetworkDataHelper.Reset();
}

// The lobby

bool NetworkClientController::IsIn(ClientState state, std::string_view operation) const {
    if (m_ClientState == state) return true;
    Log::Error("{0} : Not Connected to {1} Server, Current Client Status {2}", operation,
               state == ConnectedToGameServer ? "Game" : "Master", m_ClientState);
    return false;
}

bool NetworkClientController::JoinGame(std::string_view gameId, std::string_view password) {
    if (!IsIn(ConnectedToMasterServer, "JoinGame")) return false;
    m_World.Send(JoinGameRpc{gameId, password});
    return true;
}

bool NetworkClientController::CreateNewGame(std::string_view gameMode, std::string_view environment,
                                            std::string_view password) {
    if (!IsIn(ConnectedToMasterServer, "CreateNewGame")) return false;
    m_World.Send(CreateGameRpc{.gameMode = gameMode, .environment = environment, .gamePassword = password});
    return true;
}

bool NetworkClientController::StartGame() {
    if (!IsIn(ConnectedToMasterServer, "StartGame")) return false;
    m_World.Send(StartGameRpc{});
    return true;
}

// The configuration and the secret have to be complete before the last line, since OnDisconnected,
// perhaps frames later, connects with what is stored here.
void NetworkClientController::HandOff(const auto& answer) {
    isMessageQueueRunning = false;
    gameServerConnectionConfig.serverIp = answer.serverIp.View();
    gameServerConnectionConfig.serverPort = static_cast<uint16_t>(answer.serverPort);
    gameServerConnectionConfig.connectionRequest.secretKey = answer.gameId.View();
    gameServerConnectionConfig.gameMode = answer.gameMode.View();
    gameServerConnectionConfig.environment = answer.environment.View();
    m_HandOffSecret = answer.handOffSecret.View();
    // The connection may have ended before this posted work runs. No disconnection is then left to
    // trigger the move, so Connect is called directly.
    m_World.HasConnection() ? DisConnectToReconnect() : Connect(m_LocalPlayer, "", ServerConnection::GameServer);
}

void NetworkClientController::OnStartGameResponse(const StartGameResponseRpc& answer) {
    ExecuteOnThread([this, answer] {
        Log::Info("OnStartGameResponse {0}", answer.gameId);
        HandOff(answer);
    });
}

void NetworkClientController::OnCreateOrJoinGameResponse(const CreateOrJoinGameResponseRpc& answer) {
    ExecuteOnThread([this, answer] {
        Log::Info("OnCreateOrJoinGameResponse {0} isCreateGame:{1}", answer.gameId, answer.isCreateGame);
        HandOff(answer);
    });
}

void NetworkClientController::OnCreateGameFailedResponse(const CreateGameFailedResponseRpc& answer) {
    ExecuteOnThread([answer] { Log::Error("OnCreateGameFailedResponse {0} ", answer.errorCode); });
}

void NetworkClientController::OnJoinGameFailedResponse(const JoinGameFailedResponseRpc& answer) {
    ExecuteOnThread([answer] { Log::Error("OnJoinGameFailedResponse {0} ", answer.errorCode); });
}

void NetworkClientController::OnStartGameFailedResponse(const StartGameFailedResponseRpc& answer) {
    ExecuteOnThread([answer] { Log::Error("OnStartGameFailedResponse {0} ", answer.errorCode); });
}

// The streams

bool NetworkClientController::StartServerStreaming(bool start, Vector3 worldPosition) {
    if (!IsIn(ConnectedToGameServer, "StartServerStreaming")) return false;
    m_World.Send(MakeClientReadyForStreamingRpc{start, worldPosition});
    StartRoutine(StopStartStreamingLocal(start));
    return true;
}

Routine NetworkClientController::StopStartStreamingLocal(bool start) {
    co_await NextFrame();
    // A frame has passed since the request, so the state is tested again. The flag governs both
    // directions: Send writes commands, and ReceiveSnapshot applies snapshots, just while IsInGame
    // holds.
    if (IsIn(ConnectedToGameServer, "StopStartStreamingLocal")) m_World.SetInGame(start);
}

void NetworkClientController::RequestForMiniMapSync(bool start) {
    // It complains, and sends all the same.
    IsIn(ConnectedToGameServer, "RequestForMiniMapSync");
    m_World.Send(MiniMapRequestRpc{start});
}

void NetworkClientController::SerializeClientUpdate(DataStreamWriter& writer) {
    DataStreamUtility::WriteVector(writer, m_NetworkDataHelper.playerViewCameraPosition);
    writer.Write(m_NetworkDataHelper.lookAngleY);
    m_NetworkViewHelper.SerializeOwnerViewsAdvance(writer);
}

void NetworkClientController::ApplySnapshot(std::string_view snapshot) {
    DataStreamReader reader(snapshot);
    // Both helpers share one reader. This one has to consume exactly its own block, as the view
    // block is read from wherever it stops.
    m_NetworkDataHelper.OnNetworkSnapshot(reader);
    m_NetworkViewHelper.OnNetworkSnapshot(reader);
}

// The tick

void NetworkClientController::Receive() {
    m_World.Receive();
    // Comes before the events, so that the actor id and the cause of a disconnection are in place
    // when the connection listeners are called.
    ReceiveConnectionData();
    if (const std::optional<uint32_t> time = m_World.ServerTime()) {
        m_RoundTrip = m_World.RoundTripMilliseconds();
        m_ServerTimeInMilliSeconds = *time;
    }
    for (const ConnectionEvent& event : m_World.TakeEvents()) {
        // Each event has its own guard, so a listener that fails on one does not keep the later
        // events from being handled.
        Log::Guarded("a connection listener", [&] { ReceiveConnectionEvent(event); });
    }
    ReceivePlayers();
    for (const auto& calls : networkCalls) calls->Receive();
    for (const auto& data : networkControllerData) data->Receive();
    ReceiveRoomRecords();
    ReceiveViewCalls();
    ReceiveSnapshot();
    m_World.EndTick();
}

void NetworkClientController::ReceiveConnectionData() {
    m_World.Take<InitialConnectionDataRpc>([this](const InitialConnectionDataRpc& data) {
        initialConnectionData = data;
        m_LocalPlayer.actorId = data.actorId;
    });
    m_World.Take<DisConnectedCauseRpc>([this](const DisConnectedCauseRpc& data) {
        LastReceivedDisconnectionCause = data.disConnectionCause.View();
        Log::Info("OnDisConnectedCause : {0}", LastReceivedDisconnectionCause);
    });
}

void NetworkClientController::ReceiveConnectionEvent(const ConnectionEvent& event) {
    if (event.state == ConnectionState::Approval) {
        m_World.SendApproval(connectionConfig.connectionRequest.SerializeToFixedList());
    }
    if (event.state == ConnectionState::Connected) OnConnected();
    if (event.state == ConnectionState::Disconnected) OnDisconnected(event.reason);
    // Comes after the handlers, so the client state has already moved on: at the Disconnected
    // event of a hand-off it is ConnectingToGameServer.
    m_ConnectionCallbacks.Invoke(&IConnectionCallbacks::OnConnectionStateChanged, event.state);
}

void NetworkClientController::ReceivePlayers() {
    m_World.Take<NetworkPlayerDetailsRpc>([this](const NetworkPlayerDetailsRpc& details) {
        m_NetworkDataHelper.ReadAndUpdateNetworkPlayers(details.entries.Bytes());
    });
    m_World.Take<OnNetworkPlayerConnectedRpc>([this](const OnNetworkPlayerConnectedRpc& notice) {
        m_NetworkViewHelper.WelcomePlayer(notice.actorId);
        m_NetworkDataHelper.OnNetworkPlayerConnected(notice);
    });
    m_World.Take<OnNetworkPlayerDisConnectedRpc>([this](const OnNetworkPlayerDisConnectedRpc& notice) {
        // Posted work runs after the receiving phase, so this frame's snapshot is still applied
        // with the leaving player's views in place.
        ExecuteOnThread([this, actorId = notice.actorId] {
            m_NetworkViewHelper.RemoveViewAssociatedWithPlayer(actorId);
            m_NetworkDataHelper.OnNetworkPlayerDisConnected(actorId);
        });
    });
}

void NetworkClientController::ReceiveSnapshot() {
    const std::optional<std::string> snapshot = m_World.TakeSnapshot();
    const bool isInRoom = m_ClientState == ConnectedToMasterServer && !IsLeavingRoom() && isMessageQueueRunning;
    if (snapshot && m_World.IsInGame() && (m_ClientState == ConnectedToGameServer || isInRoom)) {
        ApplySnapshot(*snapshot);
    } else if (m_ClientState != ConnectedToGameServer) {
        // Away from a game server, the clock runs on by frame time until the next server time
        // replaces it. The cast drops fractions: a frame of 16.7 ms adds 16.
        m_ServerTimeInMilliSeconds += static_cast<uint32_t>(NORV::Time::UnscaledDelta() * 1000);
    }
}

void NetworkClientController::Send() {
    const double tickSeconds = 1.0 / m_World.settings.networkTickRate;
    m_SecondsSinceCommand += NORV::Time::UnscaledDelta();
    const bool isDue = m_SecondsSinceCommand >= tickSeconds;
    // Keeping the remainder holds the average rate. At a rate of 20, a tick is 0.05 s: frames of
    // 0.03 s add up to 0.03, then to 0.06, which is due and leaves 0.01. A frame of 0.22 s still
    // yields one command and leaves 0.02, as whole missed ticks are dropped.
    m_SecondsSinceCommand = std::fmod(m_SecondsSinceCommand, tickSeconds);

    if (isDue && m_World.IsInGame()) {
        m_Command.Clear();
        const bool isWritten = Log::Guarded("a network view", [this] { SerializeClientUpdate(m_Command); });
        // A command that overflows is dropped whole, since a cut one would break off partway
        // through its data. One that a failing view left half written is not sent either.
        if (m_Command.HasFailedWrites()) {
            Log::Error("The client update is longer than {0} bytes", MaxCommandBytes);
        } else if (isWritten) {
            m_World.SendCommand(m_Command.Bytes());
        }
    }
    // Runs in each frame, whether or not a command is due, so requests do not wait for the next
    // tick.
    m_World.Flush();
}

}  // namespace NORV::RealtimeMultiplayer
