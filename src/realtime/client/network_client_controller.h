#pragma once

// The game's one realtime client. It talks to the master server (the lobby) or to a game server, and moves between
// them. It does nothing until it is asked to connect.
//
//     const auto client = NetworkClientController::Instance();
//     client->AddCallbacks(this);
//     client->masterServerConnectionConfig.serverPort = port;      // from the title data
//     client->Connect(player, sessionTicket, ServerConnection::MasterServer);
//     client->GetNetworkCalls<MatchMakingCalls>()->StartGame("Drifters", "CityMap");      // once connected
//
// In each frame it receives before any posted work or OnFrame, and sends after OnLateFrame.

#include "realtime/client/network_realtime_client.h"
#include "realtime/data/server_codes.h"
#include "realtime/rpc/connection_request.h"

namespace NORV::RealtimeMultiplayer {

class NetworkCalls;
class NetworkControllerData;
class SpeedCameraNetworkControllerData;

struct NorvRealtimeConnectionConfig {
    /// A literal IPv4 address. Empty stands for the back-end's host, and for a game server for the master server's.
    std::string serverIp = "127.0.0.1";
    uint16_t serverPort = 9000;
    /// Without a secret key, the one that the back-end hands out is used.
    ConnectionRequest connectionRequest{.serverVersion = ServerVersion};
    std::string gameMode;
    std::string environment;
};

class NetworkClientController final : public NetworkRealtimeClient {
public:
    /// The one created last, of those that are a game's own.
    static Ref<NetworkClientController> Instance();

    /// With the call objects of the lobby and of every service, and the speed cameras.
    NetworkClientController();

    /// False for a further client in the same process, such as a test's bot, which Instance() then leaves out. Set it
    /// before the component is created.
    bool isGameClient = true;
    ~NetworkClientController() override;

    void AddCallbacks(const Ref<INetworkListener>& target) override;
    void RemoveCallbacks(const Ref<INetworkListener>& target) override;

    /// The first of that type, or null.
    template <class T>
    T* GetNetworkCalls() const {
        return FirstOf<T>(networkCalls);
    }
    template <class T>
    T* GetNetworkController() const {
        return FirstOf<T>(networkControllerData);
    }
    SpeedCameraNetworkControllerData* GetSpeedCameraNetworkControllerData() const;

    ClientState GetClientState() const { return m_ClientState; }
    /// Of the current or the last attempt.
    ServerConnection GetServerConnection() const { return m_ServerConnection; }

    /// Ends in OnConnected or OnDisconnected, unless there is a connection already. Without a ticket, it shows a game
    /// server the secret of its last hand-off, and the master server the ticket that it last signed in there with.
    void Connect(NetworkPlayer player, std::string sessionTicket, ServerConnection server);
    void DisConnect();
    /// Closes, and then connects to the other server.
    void DisConnectToReconnect();
    /// Back to the master server.
    void LeaveGame();
    void SetLocalPlayer(NetworkPlayer player);

    // The plainest lobby requests; MatchMakingCalls has them all.
    bool JoinGame(std::string_view gameId, std::string_view password);
    bool CreateNewGame(std::string_view gameMode, std::string_view environment, std::string_view password);
    bool StartGame();

    // Each of these two goes on to the game server that the answer names.
    void OnStartGameResponse(const StartGameResponseRpc& answer);
    void OnCreateOrJoinGameResponse(const CreateOrJoinGameResponseRpc& answer);
    // These only log.
    void OnCreateGameFailedResponse(const CreateGameFailedResponseRpc& answer);
    void OnJoinGameFailedResponse(const JoinGameFailedResponseRpc& answer);
    void OnStartGameFailedResponse(const StartGameFailedResponseRpc& answer);

    /// Starts or stops the streams and the view calls.
    bool StartServerStreaming(bool start, Vector3 worldPosition);
    void RequestForMiniMapSync(bool start);

    /// The command of one tick.
    void SerializeClientUpdate(DataStreamWriter& writer);
    /// A mini-map block and a view block.
    void ApplySnapshot(std::string_view snapshot);

    std::vector<std::unique_ptr<NetworkControllerData>> networkControllerData;
    /// They receive in this order.
    std::vector<std::unique_ptr<NetworkCalls>> networkCalls;
    NorvRealtimeConnectionConfig masterServerConnectionConfig;
    /// Each hand-off fills it in.
    NorvRealtimeConnectionConfig gameServerConnectionConfig;
    /// The copy that the current connection was opened with.
    NorvRealtimeConnectionConfig connectionConfig;

    InitialConnectionDataRpc initialConnectionData;
    /// Such as "PLAYER_KICKED". It is set before the listeners hear of the disconnection; whoever reads it clears it.
    std::string LastReceivedDisconnectionCause;
    /// With the old and the new state.
    Multicast<ClientState, ClientState> OnClientStateChanged;

private:
    template <class T>
    static T* FirstOf(const auto& features) {
        for (const auto& feature : features) {
            if (T* match = dynamic_cast<T*>(feature.get())) return match;
        }
        return nullptr;
    }

    void OnCreate() override;

    void Receive();
    void ReceiveConnectionData();
    void ReceiveConnectionEvent(const ConnectionEvent& event);
    void ReceivePlayers();
    void ReceiveSnapshot();
    void Send();

    void SetClientState(ClientState state);
    bool IsIn(ClientState state, std::string_view operation) const;
    void Open();
    void OnConnected();
    void OnDisconnected(DisconnectReason reason);
    void ResetGameServer();
    void HandOff(const auto& answer);
    Routine StopStartStreamingLocal(bool start);

    ClientState m_ClientState = ClientState::None;
    ServerConnection m_ServerConnection = ServerConnection::MasterServer;
    std::string m_SessionTicket;
    std::string m_HandOffSecret;
    double m_SecondsSinceCommand = 0;
    DataStreamWriter m_Command{MaxCommandBytes};
};

}  // namespace NORV::RealtimeMultiplayer
