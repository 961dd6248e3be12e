#pragma once

#include "local_services/realtime/game_services.h"
#include "local_services/realtime/game_store.h"
#include "local_services/realtime/view_relay.h"
#include "local_services/realtime/wanted_chase.h"
#include "platform/base/rate_limit.h"
#include "realtime/data/lobby_records.h"

namespace NORV::LocalServices {

/// One game, with or without players. Each operation that takes `by` checks that player's right, and returns a
/// ServerCode; the master server asks the same of it as its own players do.
class GameServer {
public:
    GameServer(const ServerContext& context, GameStore& store, Game game);
    GameServer(const GameServer&) = delete;

    const Game& Settings() const { return m_Game; }
    const Roster& Players() const { return m_Players; }
    /// Changes the settings and stores them; false, with the game as it was, when the store refuses the change.
    bool Edit(const std::function<void(Game&)>& change);

    /// Why the game would turn the player away, counting his own connection in it as gone; null if it would not.
    const char* RefusalOf(const Connection& player) const;
    /// Approves the connection, or refuses it with the cause.
    void Admit(Connection& player);
    void OnLeft(const Connection& player);
    void Receive(Connection& from, const Rt::Frame& frame);
    void Tick(double seconds);

    /// Tells the players how long the game has left.
    void AnnounceExpiry();
    /// While the players have been told that the game is closing, and it still is, who closes it: its owner (empty for
    /// nobody's game).
    std::optional<std::string> ClosingBy() const;
    /// Its owner has deleted it: it plays on for those inside until it expires, but is nobody's room to find any more.
    /// Stored, so that a restart does not give it back to him.
    void MarkDeleted() {
        Edit([](Game& game) { game.isDeleted = true; });
    }
    bool IsDeleted() const { return m_Game.isDeleted; }
    /// Closes every connection, after a notice unless they have had one.
    void ShutDown(std::string_view message);

    /// All of the change or none of it. Only the owner names the leaders. Each player's changes, which every player
    /// hears, go at the pace of a person's taps.
    const char* ChangeProperties(std::string_view by, const Rt::PropertyDictionary& changes,
                                 const Rt::RemovedKeyList& removedKeys);
    void OnKick(Connection& from, const Rt::KickPlayerFromGameRpc& request);
    void OnBan(Connection& from, const Rt::BanPlayerInGameRpc& request);
    void OnUnBan(Connection& from, const Rt::UnBanPlayerInGameRpc& request);

private:
    /// What exists only while somebody plays.
    struct Session {
        Session(const ServerContext& context, const Roster& players, const std::string& environment);
        Session(const ServerContext& context, const Roster& players, const MapRules& map,
                std::vector<ChallengeSite> challengeSites, std::vector<Vector2> carStarts);

        ViewRelay views;
        WantedChase wanted;
        Prisons prisons;
        ServerTimers timers;
        SpeedCameras cameras;
        ChallengeSlots challenges;
    };

    void SendPlayerDetails(const Connection& newcomer) const;
    /// Keeps, for each partner whom the leaver leaves in the middle of an investigation, the charge that only that
    /// partner may book.
    void RecordDeparture(const Connection& leaver) const;
    bool MayRemove(std::string_view by, std::string_view playerId) const;
    const char* Kick(std::string_view by, std::string_view playerId);
    const char* Ban(std::string_view by, const std::string& playerId, uint32_t seconds);
    void OnGetProperties(Connection& from, const Rt::GetCurrentGameProperties&);
    void OnUpdateProperties(Connection& from, const Rt::UpdateCurrentGamePropertiesRpc& request);
    void OnPlayerProperties(Connection& from, const Rt::UpdatePlayerCustomPropertiesRpc& request);

    const ServerContext& m_Context;
    GameStore& m_Store;
    Game m_Game;
    Roster m_Players;
    std::optional<Session> m_Session;
    /// The expiry that the players were told of.
    std::optional<DateTime> m_AnnouncedExpiry;
    /// The game is closing: the departures that it settles as leaves are recorded.
    bool m_IsClosing = false;
    RateLimits m_PropertyChanges{{.burst = 10, .perSecond = 1}};
};

}  // namespace NORV::LocalServices
