#pragma once

#include <set>

#include "local_services/realtime/connection.h"

namespace NORV::LocalServices {

/// How long hand-offs hold, in real seconds.
struct HandOffRules {
    /// How long a pass lets its player in.
    double passSeconds = 45;
    /// How long a game keeps the place of a player who was handed on to it and has not come. Shorter than the pass:
    /// one who comes later is let in only if a place is free.
    double placeSeconds = 20;
    /// After a kept place lapsed, the player's next hand-off keeps none for this long, doubled by each further lapse,
    /// up to the longest; coming into a game starts the count again. So do the hand-offs of every player from the
    /// place's address (see AddressKey), whose lapses are counted as a player's, but forgotten only with time.
    double firstPlacelessSeconds = 30;
    double longestPlacelessSeconds = 15 * 60;
};

/// The players who are between two servers. They come without a ticket, so each is handed a one-time secret with its
/// hand-off, and is let in by that, or by its own ticket, from the same address, once, and only for a short while.
/// Each may also go back to the master server with the same secret. A player holds one pass, and so at most one kept
/// place, which lapses within seconds: asking again keeps it no longer, so that accounts that never come cannot
/// keep a game full. Nor can many accounts from one address, taking turns: a lapse makes the address wait too. Players
/// who come lose nothing, however many share an address.
class HandOffs {
public:
    explicit HandOffs(HandOffRules rules) : m_Rules(rules) {}

    /// With an empty game id, the player is expected only at the master server. Answers the pass's secret: a new one,
    /// or the one given, which the way back keeps.
    std::string Expect(const Connection& player, std::string gameId, std::string secret = NewSecret());
    /// Whether the player is expected there, and `secret` is its pass's. An empty secret is nobody's.
    bool IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId,
                    std::string_view secret) const;
    /// Whether the player is expected there, for one whose ticket has proven who it is.
    bool IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId) const;
    void Forget(const std::string& playerId) { m_Passes.erase(playerId); }
    /// The player came to the game of its pass, whether the game lets it in or not: its place is no longer kept,
    /// and its lapsed places are forgiven.
    void Came(const std::string& playerId);
    void ForgetOverdue();

    /// Where players from that address are on their way to.
    std::set<std::string> GamesExpecting(const std::string& address) const;
    /// The places that are kept in a game, for others than that player.
    int PlacesKept(const std::string& gameId, std::string_view exceptPlayerId = {}) const;
    /// Whether anybody's pass still leads there.
    bool IsAwaited(const std::string& gameId) const;

    /// As long as a game's id; nobody guesses it.
    static std::string NewSecret();

private:
    struct Pass {
        std::string address;
        std::string gameId;
        std::string secret;
        RealTime endsAt;
        /// Until when its game keeps the player's place; no later than `endsAt`.
        RealTime placeEndsAt;
    };
    /// The places that a player was given since it last came into a game.
    struct PlaceRecord {
        /// Until when the player's current place is kept, whichever game it is in.
        RealTime endsAt;
        int lapses = 0;
        /// Whence it asked for that place, as limits count it.
        std::string address;
        /// Its lapse, once it is past `endsAt`, has been counted against the address.
        bool isLapseCounted = false;
    };
    /// The lapses of the places kept for players from one address.
    struct AddressRecord {
        int lapses = 0;
        /// Until when the address's hand-offs keep no place.
        RealTime placelessUntil;
    };

    const Pass* Find(const std::string& playerId, const std::string& address, const std::string& gameId) const;
    /// Until when a new hand-off of the player, from that address, keeps its place.
    RealTime PlaceUntil(const std::string& playerId, const std::string& address, RealTime now);
    double PlacelessSeconds(int lapses) const;
    /// Counts against their addresses the places that have lapsed since the last count, in the order they lapsed.
    void CountLapses(RealTime now);

    HandOffRules m_Rules;
    /// By player id.
    std::map<std::string, Pass> m_Passes;
    std::map<std::string, PlaceRecord> m_Places;
    std::map<std::string, AddressRecord> m_Addresses;
};

}  // namespace NORV::LocalServices
