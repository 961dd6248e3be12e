/*
 * Turns back-end leaderboard entries into the game's own and looks players up in the lists already
 * held. A score card sits on an entry, so a player may have it in one list and lack it in another;
 * TryAssignCachedStatistics copies it across and GetTotalGamesWon adds it up. Nothing here
 * fetches: a missing list or player gives null, false or 0.
 */
#include "backend/data/leaderboard.h"

#include <algorithm>

#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

DEFINE_JSON(StatisticsV2, (), (name, scores));
DEFINE_JSON(LeaderboardPlayerConfig, (),
            (rank, playerName, playerScore, backendID, profileAvatarURL, friendType, statisticsV2, playerTagData));
DEFINE_JSON(GetLeaderboardV2Request, (BackendCommonFunctionRequest), (leaderboardName, startingPosition, pageSize));
DEFINE_JSON(GetLeaderboardV2Result, (BackendCommonFunctionResult), (leaderboardPlayerConfigs));
DEFINE_JSON(GetStatisticsV2Request, (BackendCommonFunctionRequest), (backendId));
DEFINE_JSON(GetStatisticsV2Result, (BackendCommonFunctionResult), (statistics));

LeaderboardPlayerConfig LeaderboardPlayerConfig::From(const LeaderboardEntry& entry) {
    // Position counts from 0, so position 0 becomes rank 1. The friend type stays None and the
    // score card absent until something else sets them.
    return {.rank = entry.Position + 1,
            .playerName = entry.Profile.DisplayName,
            .playerScore = entry.Value,
            .backendID = entry.Profile.PlayerId,
            .profileAvatarURL = entry.Profile.AvatarUrl,
            .playerTagData = PlayerTagData::ParseTagData(entry.Profile.Tags)};
}

std::vector<LeaderboardPlayerConfig>* LeaderboardData::GetDataByLeaderboardName(const std::string& name) {
    std::vector<LeaderboardPlayerConfig>* entries = Value().Find(name);
    if (!entries) Log::Error("Key doesn't exist in leaderboard data : " + name);
    return entries;
}

bool LeaderboardData::TryAssignCachedStatistics(const std::string& targetLeaderboard, const std::string& playerId) {
    // Looked up directly, because GetDataByLeaderboardName would log an error for a list that is
    // merely not held yet.
    std::vector<LeaderboardPlayerConfig>* targets = Value().Find(targetLeaderboard);
    if (!targets) return false;
    const auto target = std::ranges::find(*targets, playerId, &LeaderboardPlayerConfig::backendID);
    if (target == targets->end()) return false;
    for (const auto& [name, entries] : Value()) {
        for (const LeaderboardPlayerConfig& entry : entries) {
            // The target's own list is searched too, so an entry that already has a card can
            // satisfy the search itself.
            if (entry.backendID != playerId || !entry.statisticsV2) continue;
            target->statisticsV2 = entry.statisticsV2;
            return true;
        }
    }
    return false;
}

int LeaderboardData::GetTotalGamesWon(const std::string& playerId) const {
    for (const auto& [name, entries] : Value()) {
        const auto entry = std::ranges::find(entries, playerId, &LeaderboardPlayerConfig::backendID);
        if (entry == entries.end()) continue;
        // Summed in 64 bits and capped on return: two totals of 2000000000 give 2147483647 instead
        // of overflowing.
        int64_t total = 0;
        for (const StatisticsV2& statistic : entry->statisticsV2.value_or(std::vector<StatisticsV2>())) {
            // Only the first score of each statistic counts, and unreadable text adds 0: {"12",
            // "5"} and {"x"} make 12.
            if (!statistic.scores.empty()) total += ParseInt(statistic.scores.front()).value_or(0);
        }
        // Returns at the first list that holds the player, since going on could count the same
        // card twice.
        return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
    }
    return 0;
}

}  // namespace NORV::Velkor
