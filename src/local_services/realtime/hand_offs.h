#pragma once

#include <set>

#include "local_services/realtime/connection.h"

namespace NORV::LocalServices {

/// The players who are between two servers. They come without a ticket, so each is handed a one-time secret with its
/// hand-off, and is let in by that, or by its own ticket, from the same address, once, and only for a short while.
/// Each may also go back to the master server with the same secret.
class HandOffs {
public:
    explicit HandOffs(double seconds) : m_Seconds(seconds) {}

    /// With an empty game id, the player is expected only at the master server. Answers the pass's secret: a new one,
    /// or the one given, which the way back keeps.
    std::string Expect(const Connection& player, std::string gameId, std::string secret = NewSecret());
    /// Whether the player is expected there, and `secret` is its pass's. An empty secret is nobody's.
    bool IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId,
                    std::string_view secret) const;
    /// Whether the player is expected there, for one whose ticket has proven who it is.
    bool IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId) const;
    void Forget(const std::string& playerId) { m_Passes.erase(playerId); }
    void ForgetOverdue();

    /// Where players from that address are on their way to.
    std::set<std::string> GamesExpecting(const std::string& address) const;
    /// The places that are kept in a game, for others than that player.
    int PlacesKept(const std::string& gameId, std::string_view exceptPlayerId = {}) const;

    /// As long as a game's id; nobody guesses it.
    static std::string NewSecret();

private:
    struct Pass {
        std::string address;
        std::string gameId;
        std::string secret;
        RealTime endsAt;
    };

    const Pass* Find(const std::string& playerId, const std::string& address, const std::string& gameId) const;

    double m_Seconds;
    /// By player id.
    std::map<std::string, Pass> m_Passes;
};

}  // namespace NORV::LocalServices
