#pragma once
/// The leaderboards fetched so far, and the requests for more.

#include "backend/data/friends.h"
#include "backend/data/function_records.h"

namespace NORV::Velkor {

struct StatisticsV2 {
    std::string name;
    /// The first is the total.
    std::vector<std::string> scores;
};
DECLARE_JSON(StatisticsV2);

struct LeaderboardPlayerConfig {
    static LeaderboardPlayerConfig From(const LeaderboardEntry& entry);

    /// Counted from 1.
    int rank = 0;
    std::string playerName;
    int playerScore = 0;
    std::string backendID;
    std::string profileAvatarURL;
    FriendType friendType = FriendType::None;
    /// Absent until the player's score card has been fetched.
    std::optional<std::vector<StatisticsV2>> statisticsV2;
    PlayerTagData playerTagData;
};
DECLARE_JSON(LeaderboardPlayerConfig);

struct GetLeaderboardV2Request : BackendCommonFunctionRequest {
    std::string leaderboardName;
    /// The rank of the first entry wanted.
    uint32_t startingPosition = 1;
    uint32_t pageSize = 0;
};
DECLARE_JSON(GetLeaderboardV2Request);

struct GetLeaderboardV2Result : BackendCommonFunctionResult {
    std::vector<LeaderboardPlayerConfig> leaderboardPlayerConfigs;
};
DECLARE_JSON(GetLeaderboardV2Result);

struct GetStatisticsV2Request : BackendCommonFunctionRequest {
    std::string backendId;
};
DECLARE_JSON(GetStatisticsV2Request);

struct GetStatisticsV2Result : BackendCommonFunctionResult {
    std::vector<StatisticsV2> statistics;
};
DECLARE_JSON(GetStatisticsV2Result);

/// Entries in rank order, by statistic name.
class LeaderboardData : public BaseScriptableData<OrderedMap<std::string, std::vector<LeaderboardPlayerConfig>>> {
public:
    /// Null, with an error line, for a leaderboard that has not been fetched.
    std::vector<LeaderboardPlayerConfig>* GetDataByLeaderboardName(const std::string& name);
    /// Gives the player's entry in that leaderboard the score card that another leaderboard already holds.
    bool TryAssignCachedStatistics(const std::string& targetLeaderboard, const std::string& playerId);
    int GetTotalGamesWon(const std::string& playerId) const;

    /// For each kind of leaderboard, one statistic name for each period.
    OrderedMap<std::string, std::vector<std::string>> leaderboardNames;

    /// A top list, by statistic name; and whether it arrived.
    Multicast<const std::string&> leaderboardDataRequestAction;
    Multicast<bool> leaderboardDataResponseAction;
    /// One page; and success, the leaderboard's name and the page or null.
    Multicast<const GetLeaderboardV2Request&> getLeaderboardV2RequestAction;
    Multicast<bool, const std::string&, const GetLeaderboardV2Result*> getLeaderboardV2ResultAction;
    /// A player's score card, which goes into all of that player's entries before the callback runs.
    Multicast<const std::string&, const Action<>&> getStatisticsV2Action;
};

namespace Constant {
inline constexpr const char* FunctionGetLeaderboardV2 = "Get Leaderboard V2";
inline constexpr const char* FunctionGetStatisticsV2 = "Get Statistics V2";
}  // namespace Constant

}  // namespace NORV::Velkor
