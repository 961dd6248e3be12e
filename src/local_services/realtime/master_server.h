#pragma once

#include "local_services/realtime/game_server.h"
#include "local_services/realtime/hand_offs.h"
#include "platform/base/password_guesses.h"
#include "platform/base/rate_limit.h"

namespace NORV::LocalServices {

/// A developer's standing game for the test bot of a development build.
struct TestGame {
    /// None without one. Also the secret of a connection to it.
    std::string id;
    std::string mode;
    std::string environment;
};

struct MasterSettings {
    /// Where the game servers are. Without an address, clients look where they found the master server.
    std::string gameAddress;
    uint16_t gamePort = 0;
    std::string passwordKey;
    /// Every player signed in at the master server may go on to it, as if it had been started for them.
    TestGame testGame;
};

/// The lobby: it keeps the games, and hands players on to them. It answers every request once.
class MasterServer {
public:
    MasterServer(const ServerContext& context, HandOffs& handOffs, MasterSettings settings, Database* database,
                 StoreBound* store = nullptr);

    bool Receive(Connection& from, const Rt::Frame& frame);
    /// Runs the games, and ends those whose time is up.
    void Tick(double seconds);
    void ShutDown();

    /// Null for a game that does not exist or has expired.
    GameServer* FindGame(std::string_view gameId) const;
    /// Empty without a test game.
    const std::string& TestGameId() const { return m_Settings.testGame.id; }

private:
    void OnList(Connection& from, const Rt::ListGamesRpc& request);
    void OnCreate(Connection& from, const Rt::CreateGameRpc& request);
    void OnJoin(Connection& from, const Rt::JoinGameRpc& request);
    void OnStart(Connection& from, const Rt::StartGameRpc& request);
    void OnGet(Connection& from, const Rt::GetGameRpc& request);
    void OnEdit(Connection& from, const Rt::EditGameRpc& request);
    void OnDelete(Connection& from, const Rt::DeleteGameRpc& request);
    void OnUpdateExpiry(Connection& from, const Rt::UpdateGameExpiryRpc& request);
    void OnGetProperties(Connection& from, const Rt::GetGamePropertiesRpc& request);
    void OnUpdateProperties(Connection& from, const Rt::UpdateGamePropertiesRpc& request);
    void OnListPlayers(Connection& from, const Rt::ListGamePlayersRpc& request);
    void OnKick(Connection& from, const Rt::KickPlayerFromGameRpc& request);
    void OnBan(Connection& from, const Rt::BanPlayerInGameRpc& request);
    void OnUnBan(Connection& from, const Rt::UnBanPlayerInGameRpc& request);

    GameServer* FirstGame(const std::function<bool(const GameServer&)>& matches) const;
    GameServer& AddGame(Game game);
    bool IsOver(const GameServer& server) const;
    /// Stores every game again once the wall clock has been set, so that a restart finds each with the time that it
    /// had left.
    void StoreOnClockSet();
    /// Ends the oldest empty games of the address's owners beyond its share.
    void EndSurplusGamesOf(const std::string& address);
    bool HasPlaceFor(const GameServer& server, const Connection& player) const;
    const char* CheckEntry(const GameServer* server, const Connection& player, std::string_view password);
    const char* CheckPassword(const Game& game, const Connection& player, std::string_view password);
    const char* EditGame(const Connection& from, const Rt::EditGameRpc& request);
    const char* SetExpiry(const Connection& from, std::string_view gameId, DateTime expiry);
    Rt::CreateOrJoinGameResponseRpc HandOn(const Connection& player, const Game& game, bool isCreateGame);
    void SetAccess(Game& game, std::string_view roomType, std::string_view password) const;
    std::string DigestOf(const Game& game, std::string_view password) const;
    DateTime ExpiryAfter(uint32_t seconds) const;
    void SendListing(const Connection& to, const auto& listing);
    /// Whether the player may have one more listing of `what` now, at the pace of `m_ListingPace`.
    bool MayList(const Connection& from, std::string_view what);

    const ServerContext& m_Context;
    HandOffs& m_HandOffs;
    MasterSettings m_Settings;
    GameStore m_Store;
    /// Oldest first. An expired game stays until its players are gone.
    std::vector<std::unique_ptr<GameServer>> m_Games;
    /// How far the wall clock was ahead of the game clock as the games were last stored all together.
    TimeSpan m_StoredClockAhead;
    /// The wrong passwords given for each game, by its id, since its password was set.
    std::map<std::string, PasswordGuesses> m_PasswordGuesses;
    uint32_t m_LastListingId = 0;
    /// Listings asked for by each player, by his id and what is listed.
    RateLimits m_ListingPace{{.burst = 10, .perSecond = 1}};
};

}  // namespace NORV::LocalServices
