#pragma once

#include "local_services/realtime/master_server.h"
#include "local_services/realtime/room_service.h"
#include "realtime/rpc/connection_request.h"

namespace NORV::LocalServices {

struct RealtimeSettings {
    RealtimeRules rules;
    /// What requests to the master server are shuffled with.
    std::string secretKey;
    MasterSettings master;
    /// The player id that a session ticket proves, or nothing. When empty, only a hand-off's secret lets a player in.
    std::function<std::optional<std::string>(const std::string& ticket)> checkTicket;
    /// The back-end's record of a player, or nothing: a player without one is refused, and so is everyone when it is
    /// empty, since the name and career would be nobody's word.
    std::function<std::optional<PlayerRecord>(const std::string& playerId)> findPlayer;
    /// For the owned games; may be null.
    Database* database = nullptr;
    /// The disk's bound, that the owned games pass; may be null.
    StoreBound* store = nullptr;
    /// Settles each chase on the back-end; may be empty.
    std::function<void(const ChaseOutcome&)> recordChase;
    /// Records each drifter locked in a cell by an officer; may be empty.
    std::function<void(const Jailing&)> recordJailing;
    /// Spends a bribe that the drifter paid, if there is one; may be empty.
    std::function<bool(const std::string& drifterId)> takeBribe;
    /// Whether the drifter has a sentence still to serve; may be empty.
    std::function<bool(const std::string& drifterId)> isServingSentence;
    /// Until when the back-end holds the drifter sentenced or arrested and not yet served; may be empty.
    std::function<std::optional<DateTime>(const std::string& drifterId)> heldUntil;
    /// Owes each vouched-for challenge winner the rewards of its type; may be empty.
    std::function<void(const std::string& winnerId, const std::string& loserId, uint8_t challengeType)>
        recordChallengeWin;
    /// Counts each challenge's start against both participants' daily play limit; without it, none starts.
    std::function<bool(const std::string& challengerId, const std::string& challengedId, uint8_t challengeType)>
        countChallengePlay;
    /// Hears each player enter and leave each game, for the voice relay; may be empty.
    std::function<void(const std::string& playerId, const std::string& gameId, bool isIn)> recordWhereabouts;
    /// Keeps each career activity that a game server saw, for the back-end to pay once; may be empty.
    std::function<void(const std::string& playerId, const std::string& activity, const std::string& witnessId,
                       const std::string& partnerId)>
        recordActivity;
    /// Hears each player's stay in each game as he leaves it, for what play earns by the time it takes; may be empty.
    std::function<void(const std::string& playerId, DateTime joined, DateTime left)> recordPlay;
};

/// The master server and all game servers behind one port: the key that a request is shuffled with says which of
/// them the client wants. It knows no socket and no thread; RealtimeHost gives it both.
class RealtimeServer {
public:
    RealtimeServer(Link& link, RealtimeSettings settings);

    void OnConnected(PeerId peer, std::string address);
    void OnMessage(PeerId peer, std::string_view bytes);
    void OnDisconnected(PeerId peer);
    /// Call it often; it keeps the snapshot rate by itself.
    void Update();
    /// Tells the players, and closes every connection.
    void ShutDown();

    bool HasClients() const { return !m_Clients.empty(); }

private:
    struct Client {
        Client(const ServerContext& context, PeerId peer, std::string address)
            : connection(context, peer, std::move(address)),
              approvalEndsAt(RealTimeAfter(context.rules.approvalSeconds)) {}

        Connection connection;
        RealTime approvalEndsAt;
        /// Null on the master server.
        GameServer* game = nullptr;
        /// In a game: what the player showed to come in, which takes it back to the master server.
        std::string handOffSecret;
    };

    void Dispatch(Client& client, std::string_view bytes);
    void OnApproval(Client& client, const Rt::ConnectionApprovalRpc& approval);
    std::optional<Rt::ConnectionRequest> ReadRequest(const Connection& from, std::string_view shuffled) const;
    bool IsGenuine(const Connection& from, const Rt::ConnectionRequest& request, const std::string& gameId) const;
    /// Counts the client among its address's signed-in connections, and closes the player's other connections, which
    /// give it their place. False, and those are left as they were, when the address holds its share already.
    bool TakePlace(Client& client);
    void OnNetworkState(Connection& from, const Rt::GetNetworkStateRequestRpc&);
    void Tick(double seconds);
    void RemoveClosedClients();

    RealtimeSettings m_Settings;
    ServerContext m_Context;
    HandOffs m_HandOffs;
    MasterServer m_Master;
    RoomService m_Rooms;
    std::map<PeerId, Client> m_Clients;
    DateTime m_LastTick;
};

}  // namespace NORV::LocalServices
