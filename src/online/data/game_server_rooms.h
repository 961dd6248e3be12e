#pragma once
/// The game-server rooms that the player record keeps: the one the player owns on the master server, and the one the
/// player is playing in. The session manager fills both; screens read them.

#include <memory>
#include <string>
#include <vector>

#include "backend/data/friends.h"
#include "platform/base/delegate.h"
#include "platform/base/ordered_map.h"
#include "realtime/data/lobby_records.h"

namespace NORV::Velkor {

/// The room's leaders, as a game property: back-end ids joined by ",".
inline constexpr const char* LeadersPropertyKey = "Leaders";
inline constexpr const char* IsChallengePropertyKey = "IsChallenge";
inline constexpr const char* IsWantedSystemPropertyKey = "IsWantedSystem";

struct OwnGameServerRoom {
    /// The master server's record of the room.
    RealtimeMultiplayer::GetGameResponseRpc gameServerRoom;
    bool isPrivateRoom = false;
    bool isChallengeEnable = false;
    /// A room without the property has it on.
    bool isWantedSystemEnable = true;
    std::vector<FriendProfile> assignedLeaderProfiles;
    /// The leaders' profiles have arrived, or the fetch has given up, or there are no leaders.
    bool isFetchedAssignedLeaderProfiles = false;
    /// Set by the room screen; called once, when the fetch ends: success, and the profiles.
    Action<bool, const std::vector<FriendProfile>&> onLeaderProfilesFetched;
};

struct JoinedGameServerRoom {
    std::string ownerId;
    std::string gameId;
    std::string serverIp;
    int serverPort = 0;
    std::string gameMode;
    std::string environment;
    OrderedMap<std::string, std::string> customProperties;
};

}  // namespace NORV::Velkor
