#include "local_services/realtime/realtime_server.h"

#include "local_services/storage/database.h"
#include "platform/base/crypto.h"

namespace NORV::LocalServices {
namespace {

/// On the master server itself. A game or a room gives its own.
constexpr uint8_t LobbyActorId = 1;

}  // namespace

RealtimeServer::RealtimeServer(Link& link, RealtimeSettings settings)
    : m_Settings(std::move(settings)),
      m_Context{link, m_Settings.rules},
      m_HandOffs({.passSeconds = m_Context.rules.handOffSeconds, .placeSeconds = m_Context.rules.keptPlaceSeconds}),
      m_Master(m_Context, m_HandOffs, m_Settings.master, m_Settings.database, m_Settings.store),
      m_Rooms(m_Context),
      m_LastTick(m_Context.now) {
    m_Context.recordChase = m_Settings.recordChase;
    m_Context.recordJailing = m_Settings.recordJailing;
    m_Context.takeBribe = m_Settings.takeBribe;
    m_Context.isServingSentence = m_Settings.isServingSentence;
    m_Context.heldUntil = m_Settings.heldUntil;
    m_Context.recordChallengeWin = m_Settings.recordChallengeWin;
    m_Context.countChallengePlay = m_Settings.countChallengePlay;
    m_Context.recordWhereabouts = m_Settings.recordWhereabouts;
    m_Context.recordPlay = m_Settings.recordPlay;
    m_Context.recordActivity = m_Settings.recordActivity;
}

void RealtimeServer::OnConnected(PeerId peer, std::string address) {
    const Client& client = m_Clients.try_emplace(peer, m_Context, peer, std::move(address)).first->second;
    client.connection.SendBytes(Rt::HelloFrame(m_Context.Timestamp()));
}

void RealtimeServer::OnMessage(PeerId peer, std::string_view bytes) {
    const auto found = m_Clients.find(peer);
    if (found == m_Clients.end()) return;
    m_Context.ReadClocks();
    Connection& connection = found->second.connection;
    try {
        Dispatch(found->second, bytes);
    } catch (const ProtocolViolation&) {
        Log::Warning("[Realtime] {0} sent a malformed message and is dropped", connection.address);
        connection.Close(Rt::DisconnectReason::InvalidRpc);
    } catch (const DatabaseError& error) {
        // It would otherwise wait for its answer for ever.
        Log::Exception(error, "the realtime server");
        connection.Close(Rt::DisconnectReason::ProtocolError);
    }
    RemoveClosedClients();
}

void RealtimeServer::OnDisconnected(PeerId peer) {
    m_Context.ReadClocks();
    if (const auto found = m_Clients.find(peer); found != m_Clients.end()) found->second.connection.MarkClosed();
    RemoveClosedClients();
}

void RealtimeServer::Dispatch(Client& client, std::string_view bytes) {
    Connection& from = client.connection;
    const std::optional<Rt::Frame> frame = Rt::Frame::Parse(bytes);
    if (!frame || (frame->kind != Rt::FrameKind::Record && frame->kind != Rt::FrameKind::Stream))
        throw ProtocolViolation();

    if (!from.IsApproved()) {
        if (frame->recordId != Rt::TypeOfRecord<Rt::ConnectionApprovalRpc>().id) throw ProtocolViolation();
        const auto approval = Rt::Decode<Rt::ConnectionApprovalRpc>(frame->body);
        if (!approval) throw ProtocolViolation();
        return OnApproval(client, *approval);
    }
    // What is meant for the other kind of server is ignored: some requests are sent in any state.
    if (client.game) return client.game->Receive(from, *frame);
    if (m_Rooms.Receive(from, *frame) || m_Master.Receive(from, *frame)) return;
    Route(*this, from, *frame, &RealtimeServer::OnNetworkState);
}

// Approval

std::optional<Rt::ConnectionRequest> RealtimeServer::ReadRequest(const Connection& from,
                                                                 std::string_view shuffled) const {
    std::set<std::string> keys = m_HandOffs.GamesExpecting(from.address);
    keys.insert(m_Settings.secretKey);
    for (const std::string& key : keys) {
        std::optional<Rt::ConnectionRequest> request = Rt::ConnectionRequest::Deserialize(shuffled, key);
        if (request && Crypto::SecretsEqual(request->secretKey, key)) return request;
    }
    return std::nullopt;
}

bool RealtimeServer::IsGenuine(const Connection& from, const Rt::ConnectionRequest& request,
                               const std::string& gameId) const {
    const std::string& playerId = request.user.playerId;
    if (playerId.size() > Rt::FixedString32Bytes::Capacity) return false;
    // The secret of the player's hand-off proves both who it is and that it may go there.
    if (m_HandOffs.IsExpected(playerId, from.address, gameId, request.sessionTicket)) return true;
    // A ticket says who the player is, but not that it knows a game's password.
    const bool isProven = !request.sessionTicket.empty() && m_Settings.checkTicket &&
                          m_Settings.checkTicket(request.sessionTicket) == playerId;
    return isProven && (gameId.empty() || m_HandOffs.IsExpected(playerId, from.address, gameId));
}

void RealtimeServer::OnApproval(Client& client, const Rt::ConnectionApprovalRpc& approval) {
    Connection& connection = client.connection;
    const std::optional<Rt::ConnectionRequest> request = ReadRequest(connection, approval.approvalData.Bytes());
    if (!request) return connection.Refuse(ServerCode::InvalidRequest);
    if (request->serverVersion != Rt::ServerVersion) return connection.Refuse(ServerCode::InvalidVersion);
    const std::string gameId = request->secretKey == m_Settings.secretKey ? "" : request->secretKey;
    if (!IsGenuine(connection, *request, gameId)) return connection.Refuse(ServerCode::InvalidTicket);
    // One who came has used its place, whether the game lets it in or not.
    if (!gameId.empty()) m_HandOffs.Came(request->user.playerId);

    // Whatever the request says of name, career and rank, the back-end's record holds.
    const std::string& playerId = request->user.playerId;
    std::optional<PlayerRecord> record = m_Settings.findPlayer ? m_Settings.findPlayer(playerId) : std::nullopt;
    if (!record) return connection.Refuse(ServerCode::InvalidTicket);
    connection.Admit(std::move(*record));
    if (!connection.SetProperties(request->user.customPropertiesData))
        return connection.Refuse(ServerCode::TooManyProperties);
    // Whatever turns it away is known before the player's older connection gives it its place, so that a refused one
    // leaves him playing where he was.
    GameServer* game = gameId.empty() ? nullptr : m_Master.FindGame(gameId);
    const char* refusal = gameId.empty() ? nullptr : game ? game->RefusalOf(connection) : ServerCode::GameNotFound;
    if (refusal) {
        connection.Refuse(refusal);
    } else if (!TakePlace(client)) {
        // Beyond its address's share the server is full for it, and it goes back to the master server as from a full
        // game.
        connection.Refuse(ServerCode::GameFull);
    } else if (!game) {
        connection.Approve({.actorId = LobbyActorId});
    } else {
        game->Admit(connection);
        if (connection.IsApproved()) client.game = game;
    }
    // One whom a game refuses goes back to the master server, by what brought it; so does one who leaves the game.
    if (connection.IsApproved()) {
        m_HandOffs.Forget(request->user.playerId);
        client.handOffSecret = client.game ? request->sessionTicket : "";
    } else {
        m_HandOffs.Expect(connection, "", request->sessionTicket);
    }
    // A developer's test bot goes on from the master server to the test game by itself, by its own ticket.
    const std::string& testGameId = m_Master.TestGameId();
    if (gameId.empty() && connection.IsApproved() && !testGameId.empty()) m_HandOffs.Expect(connection, testGameId, "");
}

bool RealtimeServer::TakePlace(Client& client) {
    std::vector<PeerId> others;
    for (const auto& [peer, other] : m_Clients) {
        if (other.connection.IsApproved() && other.connection.PlayerId() == client.connection.PlayerId())
            others.push_back(peer);
    }
    // The player's older connection gives its place, but only to one that is taken: a refused one leaves it as it was.
    if (!client.connection.HoldsPlace(others)) return false;
    for (const PeerId peer : others) m_Clients.at(peer).connection.Refuse(ServerCode::ConnectedElsewhere);
    RemoveClosedClients();
    return true;
}

void RealtimeServer::RemoveClosedClients() {
    for (auto entry = m_Clients.begin(); entry != m_Clients.end();) {
        const Client& client = entry->second;
        if (!client.connection.IsClosed()) {
            ++entry;
            continue;
        }
        if (client.game) {
            client.game->OnLeft(client.connection);
            m_HandOffs.Expect(client.connection, "", client.handOffSecret);
        }
        m_Rooms.OnConnectionLost(client.connection);
        entry = m_Clients.erase(entry);
    }
}

void RealtimeServer::OnNetworkState(Connection& from, const Rt::GetNetworkStateRequestRpc&) {
    const int16_t online =
        std::ranges::count_if(m_Clients, [](const auto& entry) { return entry.second.connection.IsApproved(); });
    const int16_t inRooms = m_Rooms.PlayerCount();
    from.Send(Rt::GetNetworkStateResponseRpc{online, static_cast<int16_t>(m_Rooms.RoomCount()), inRooms,
                                             static_cast<int16_t>(online - inRooms)});
}

// Time

void RealtimeServer::Update() {
    m_Context.ReadClocks();
    const TimeSpan interval = TimeSpan::FromSeconds(1.0 / m_Context.rules.snapshotsPerSecond);
    const int64_t dueTicks = (m_Context.now - m_LastTick).Ticks() / interval.Ticks();
    if (dueTicks <= 0) return;
    // Missed ticks become one. The game's clock is steady: a wall clock set ahead passes no more than the time that
    // went by.
    const TimeSpan passed(interval.Ticks() * dueTicks);
    m_LastTick = m_LastTick + passed;
    Tick(passed.TotalSeconds());
}

void RealtimeServer::Tick(double seconds) {
    m_HandOffs.ForgetOverdue();
    m_Master.Tick(seconds);
    m_Rooms.Tick();
    const RealTime realNow = RealTimeAfter(0);
    for (auto& [peer, client] : m_Clients) {
        Connection& connection = client.connection;
        if (!connection.IsApproved()) {
            if (realNow >= client.approvalEndsAt) connection.Close(Rt::DisconnectReason::ApprovalTimeout);
        } else if (!client.game && !m_Rooms.IsInRoom(connection)) {
            connection.SendFrame(Rt::FrameKind::Clock);
        }
    }
    RemoveClosedClients();
}

void RealtimeServer::ShutDown() {
    m_Master.ShutDown();
    for (auto& [peer, client] : m_Clients) client.connection.Close(Rt::DisconnectReason::ClosedByRemote);
    RemoveClosedClients();
}

}  // namespace NORV::LocalServices
