#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace NORV::LocalServices {

/// Where each player is, as the servers that hold the places saw it: the game of a game server, the room of the room
/// service and the party of the chat server. The voice relay lets a player into a channel only when the player is in
/// the place whose channel it is. A place's channel is of its kind, and a room's of its region too
/// (`VoiceService::GameChannel`, `RoomChannel`, `PartyChannel`), so that a room named after a game, a party or a room
/// of another region leads to none of their channels. Each server writes from its own thread, the relay reads from
/// its own.
///
///     whereabouts.EnterGame("p1", "game-7");
///     whereabouts.IsIn("p1", VoiceService::GameChannel("game-7"));        // true
///     whereabouts.IsIn("p1", VoiceService::RoomChannel("eu", "game-7"));  // false
class Whereabouts {
public:
    void EnterGame(const std::string& playerId, const std::string& gameId);
    /// Nothing when the player is elsewhere by then.
    void LeaveGame(const std::string& playerId, const std::string& gameId);
    void EnterRoom(const std::string& playerId, const std::string& region, const std::string& room);
    void LeaveRoom(const std::string& playerId, const std::string& region, const std::string& room);
    /// The party's members, all of them: those who are no longer listed have left it. An empty list ends it.
    void SetParty(const std::string& partyId, const std::vector<std::string>& members);
    /// Whether the channel is that of a place where the player is.
    bool IsIn(const std::string& playerId, const std::string& channel) const;

private:
    /// One player is in one place of each kind at most.
    enum class Kind { Game, Room, Party };

    void Enter(const std::string& playerId, Kind kind, std::string channel);
    void Leave(const std::string& playerId, Kind kind, const std::string& channel);

    mutable std::mutex m_Mutex;
    /// The channel of each player's place of each kind.
    std::map<std::pair<std::string, Kind>, std::string> m_Places;
    std::map<std::string, std::set<std::string>> m_Parties;
};

}  // namespace NORV::LocalServices
