#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace NORV::LocalServices {

/// Where each player is, as the servers that hold the places saw it: the game of a game server, the room of the room
/// service and the party of the chat server. The voice relay lets a player into a channel only when the player is in
/// the place whose channel it is. Each server writes from its own thread, the relay reads from its own.
///
///     whereabouts.Enter("p1", Whereabouts::Kind::Game, "game-7");
///     whereabouts.IsIn("p1", VoiceService::GenerateAsciiToken("game-7"));   // true
class Whereabouts {
public:
    /// One player is in one place of each kind at most.
    enum class Kind { Game, Room, Party };

    void Enter(const std::string& playerId, Kind kind, const std::string& place);
    /// Nothing when the player is elsewhere by then.
    void Leave(const std::string& playerId, Kind kind, const std::string& place);
    /// The party's members, all of them: those who are no longer listed have left it. An empty list ends it.
    void SetParty(const std::string& partyId, const std::vector<std::string>& members);
    /// Whether the channel is that of a place where the player is.
    bool IsIn(const std::string& playerId, const std::string& channel) const;

private:
    struct Place {
        std::string name;
        /// Its voice channel.
        std::string channel;
    };

    mutable std::mutex m_Mutex;
    std::map<std::pair<std::string, Kind>, Place> m_Places;
    std::map<std::string, std::set<std::string>> m_Parties;
};

}  // namespace NORV::LocalServices
