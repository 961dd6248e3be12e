#pragma once

// The rules that the game-server session, the lobby screens and the in-game player screens share: the text of a room's
// leader list, the realtime layer's fixed containers as plain ones, and who is owner, leader or plain player.
//
//     const std::string leaders = GameServerUtil::ConvertLeaderListToString(ids, "");        // "A1,b2"
//     const auto roles = GameServerUtil::ResolvePlayerRoles(ownerId,
//     GameServerUtil::ConvertLeaderStringToList(leaders), users);

#include <string>
#include <vector>

#include "backend/data/player_tag_data.h"
#include "online/data/game_server_events.h"
#include "platform/base/ordered_map.h"
#include "realtime/data/fixed_containers.h"

namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}

namespace NORV::Velkor::GameServerUtil {

/// The current text's ids, then the new ones, each trimmed, without blanks or twins that differ only in letter case.
/// An empty list leaves the current text as it is.
std::string ConvertLeaderListToString(const std::vector<std::string>& ids, std::string_view currentText);
/// The ids of a leader text, trimmed, without blanks, the first of twins that differ only in letter case.
std::vector<std::string> ConvertLeaderStringToList(std::string_view text);

template <size_t Size, int Count>
std::vector<std::string> ConvertToStringList(
    const RealtimeMultiplayer::FixedList<RealtimeMultiplayer::FixedString<Size>, Count>& list) {
    std::vector<std::string> texts;
    for (const auto& text : list) texts.push_back(text.ToString());
    return texts;
}

/// In the order of the fixed dictionary's entries.
OrderedMap<std::string, std::string> ConvertToDictionary(const RealtimeMultiplayer::PropertyDictionary& dictionary);

/// The owner first, then the leaders, then the others. The lists of ids and names go in step; a name that the list
/// lacks is empty. The leader test is exact, as the server's is.
std::vector<GameServerPlayerInfo> GetSortedListOfPlayers(std::string_view ownerId,
                                                         const std::vector<std::string>& leaderIds,
                                                         const std::vector<std::string>& playerIds,
                                                         const std::vector<std::string>& playerNames);
/// By user id; the owner is `Owner` even if listed among the leaders.
OrderedMap<std::string, GameServerPlayerRole> ResolvePlayerRoles(std::string_view ownerId,
                                                                 const std::vector<std::string>& leaderIds,
                                                                 const std::vector<OnlineUserModel>& users);
GameServerPlayerRole RoleOf(std::string_view playerId, std::string_view ownerId,
                            const std::vector<std::string>& leaderIds);

/// From the player's published "avatar" and "playerTagData"; an unreadable tag is logged and counts as none.
OnlineUserModel CreateOnlineUserModel(const RealtimeMultiplayer::NetworkPlayer& player);

}  // namespace NORV::Velkor::GameServerUtil
