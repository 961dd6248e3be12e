/*
 * Takes in the statistics that a game reports, and answers two queries: a page of a leaderboard
 * and the score card of one player. Reports pass through ReportStatistics, which other code can
 * call with a realm and a player, and which hands growth of the drift total on to
 * CountFalconDriftPoints.
 */
#include "backend/data/leaderboard.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

BackendCommonFunctionResult UpdateStatistics(FunctionCall& call, const UpdateStatisticsRequest& request) {
    if (request.Statistics.empty()) Fail(NorvFunctionErrorCode::RequireDataParameter, "The request holds no statistic");
    ReportStatistics(call.realm, call.player, request.Statistics);
    return {};
}

GetLeaderboardV2Result GetLeaderboardV2(FunctionCall& call, const GetLeaderboardV2Request& request) {
    // The request counts positions from 1 and the offset counts from 0, so 11 becomes 10. The
    // maximum is taken before the subtraction because the value is unsigned: a position of 0
    // starts at the top instead of wrapping round.
    const auto start = static_cast<int>(std::max(request.startingPosition, 1u) - 1);
    GetLeaderboardV2Result result;
    for (const LeaderboardEntry& entry :
         Leaderboard(call.realm, request.leaderboardName, start, static_cast<int>(request.pageSize))) {
        result.leaderboardPlayerConfigs.push_back(LeaderboardPlayerConfig::From(entry));
    }
    return result;
}

GetStatisticsV2Result GetStatisticsV2(FunctionCall& call, const GetStatisticsV2Request& request) {
    if (request.backendId.empty()) Fail(NorvFunctionErrorCode::RequireArgumentBackendId, "The request names no player");
    const Player player = Player::Get(call.realm, request.backendId);
    GetStatisticsV2Result result;
    for (const auto& [name, rule] : call.title.StatisticRules()) {
        // The values are those of the player named in the request, not the caller's.
        if (rule.onScoreCard) result.statistics.push_back({name, {std::to_string(player.Statistic(name))}});
    }
    return result;
}

}  // namespace

void ReportStatistics(const Realm& realm, Player player, const std::vector<StatisticUpdate>& updates) {
    // The running total of drift points; what the server keeps of its growth is what play earned.
    constexpr const char* TotalDriftPoints = "Total Drift Points";
    for (const StatisticUpdate& update : updates) {
        const int before = player.Statistic(update.StatisticName);
        player.ReportStatistic(update.StatisticName, update.Value);
        // Read back rather than taken from the update, since what counts is growth of the stored
        // value: 500 rising to 800 passes on both numbers, an unchanged or lower total passes on
        // nothing.
        const int after = player.Statistic(update.StatisticName);
        if (update.StatisticName == TotalDriftPoints && after > before)
            CountFalconDriftPoints(realm, player, before, after);
    }
}

void RegisterStatisticsFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionUpdateStatistics, UpdateStatistics);
    functions.AddPlain(Constant::FunctionGetLeaderboardV2, GetLeaderboardV2);
    functions.AddPlain(Constant::FunctionGetStatisticsV2, GetStatisticsV2);
}

}  // namespace NORV::LocalServices
