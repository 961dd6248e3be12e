#pragma once

#include <set>

#include "local_services/realtime/connection.h"

namespace NORV::LocalServices {

/// The players who are between two servers. They come without a ticket, so they are known by their id and address,
/// once, and only for a short while. Each may also go back to the master server.
class HandOffs {
public:
    explicit HandOffs(double seconds) : m_Seconds(seconds) {}

    /// With an empty game id, the player is expected only at the master server.
    void Expect(const Connection& player, std::string gameId) {
        m_Passes[player.player.playerId.ToString()] = {player.address, std::move(gameId), RealTimeAfter(m_Seconds)};
    }
    bool IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId) const;
    void Forget(const std::string& playerId) { m_Passes.erase(playerId); }
    void ForgetOverdue();

    /// Where players from that address are on their way to.
    std::set<std::string> GamesExpecting(const std::string& address) const;
    /// The places that are kept in a game, for others than that player.
    int PlacesKept(const std::string& gameId, std::string_view exceptPlayerId = {}) const;

private:
    struct Pass {
        std::string address;
        std::string gameId;
        RealTime endsAt;
    };

    double m_Seconds;
    /// By player id.
    std::map<std::string, Pass> m_Passes;
};

}  // namespace NORV::LocalServices
