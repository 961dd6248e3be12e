/*
 * Turns leader texts, fixed dictionaries and connected players into plain lists, maps and models,
 * and keeps no state between calls. Reading and extending a leader text go through the same
 * helper, so both trim, drop blanks and fold twins alike. The sorted player list and the role map
 * both take their roles from RoleOf, so they cannot disagree about a player. A tag that does not
 * parse costs the player only the tag, not his place in the list.
 */
#include "online/game_server/game_server_util.h"

#include <algorithm>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "realtime/data/network_player.h"

namespace NORV::Velkor::GameServerUtil {
namespace {

/// Adds the trimmed id unless it is blank or already there in another letter case.
void AddLeader(std::vector<std::string>& leaders, std::string_view id) {
    std::string trimmed = Trim(id);
    if (trimmed.empty()) return;
    // The first spelling wins: adding "B2" to A1 and b2 changes nothing. RoleOf compares exactly,
    // so the spelling kept here decides which player id is matched as a leader.
    const bool isKnown =
        std::ranges::any_of(leaders, [&](const std::string& leader) { return EqualsIgnoreCase(leader, trimmed); });
    if (!isKnown) leaders.push_back(std::move(trimmed));
}

}  // namespace

std::string ConvertLeaderListToString(const std::vector<std::string>& ids, std::string_view currentText) {
    // With no new ids the text is not even tidied: " A1,,a1" comes back as it is, while adding b2
    // to it gives "A1,b2".
    if (ids.empty()) return std::string(currentText);
    std::vector<std::string> leaders = ConvertLeaderStringToList(currentText);
    for (const std::string& id : ids) AddLeader(leaders, id);
    return Join(leaders, ",");
}

std::vector<std::string> ConvertLeaderStringToList(std::string_view text) {
    std::vector<std::string> leaders;
    if (IsBlank(text)) return leaders;
    for (const std::string& piece : Split(text, ',', EmptyParts::Drop)) AddLeader(leaders, piece);
    return leaders;
}

OrderedMap<std::string, std::string> ConvertToDictionary(const RealtimeMultiplayer::PropertyDictionary& dictionary) {
    OrderedMap<std::string, std::string> texts;
    for (const auto& [key, value] : dictionary) texts[key.ToString()] = value.ToString();
    return texts;
}

GameServerPlayerRole RoleOf(std::string_view playerId, std::string_view ownerId,
                            const std::vector<std::string>& leaderIds) {
    // Without the test for an empty owner id, a player whose own id is empty would pass for the
    // owner of a room that names none.
    if (!ownerId.empty() && playerId == ownerId) return GameServerPlayerRole::Owner;
    if (std::ranges::find(leaderIds, playerId) != leaderIds.end()) return GameServerPlayerRole::Leader;
    return GameServerPlayerRole::Player;
}

std::vector<GameServerPlayerInfo> GetSortedListOfPlayers(std::string_view ownerId,
                                                         const std::vector<std::string>& leaderIds,
                                                         const std::vector<std::string>& playerIds,
                                                         const std::vector<std::string>& playerNames) {
    if (playerNames.size() < playerIds.size()) {
        Log::Warning("[GameServerUtil] {} players came with {} names", playerIds.size(), playerNames.size());
    }
    std::vector<GameServerPlayerInfo> players;
    for (size_t i = 0; i < playerIds.size(); ++i) {
        // Names are matched by index: three ids with two names leave the third player nameless,
        // and names beyond the last id are ignored.
        players.push_back({playerIds[i], i < playerNames.size() ? playerNames[i] : std::string(),
                           RoleOf(playerIds[i], ownerId, leaderIds)});
    }
    // Sorts by the value of the role, so the order of the enum's values decides who comes first.
    // The sort is stable: players of one role stay in the order in which they came.
    std::ranges::stable_sort(players, {}, [](const GameServerPlayerInfo& player) { return player.Role; });
    return players;
}

OrderedMap<std::string, GameServerPlayerRole> ResolvePlayerRoles(std::string_view ownerId,
                                                                 const std::vector<std::string>& leaderIds,
                                                                 const std::vector<OnlineUserModel>& users) {
    OrderedMap<std::string, GameServerPlayerRole> roles;
    for (const OnlineUserModel& user : users) roles[user.userId] = RoleOf(user.userId, ownerId, leaderIds);
    return roles;
}

OnlineUserModel CreateOnlineUserModel(const RealtimeMultiplayer::NetworkPlayer& player) {
    std::optional<PlayerTagData> tag;
    if (const std::string* text = player.customProperties.Find("playerTagData")) {
        try {
            tag = FromClientJson<PlayerTagData>(*text);
        } catch (const JsonError&) {
        }
        // Reached only when a tag was published; a player without one gets the default tag and no
        // warning.
        if (!tag) Log::Warning("[GameServerUtil] The tag of player {} cannot be read", player.playerId);
    }
    return {player.playerId,
            player.nickName,
            {player.customProperties.ValueOr("avatar", ""), tag.value_or(PlayerTagData())}};
}

}  // namespace NORV::Velkor::GameServerUtil
