#pragma once

#include "backend/backend_manager.h"
#include "backend/data/backend_events.h"
#include "backend/data/leaderboard.h"

namespace NORV::Velkor {

class BackendPlayerScriptableData;

/// The player's statistics and the leaderboards. Drift results wait on the phone, and are sent at sign-in and on each
/// return to the garage, until the back-end has taken them.
class StatisticsService : public BackendService {
public:
    /// The length of a top list.
    int noOfItemsInLeaderboard = 25;

protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& result);
    void UpdateDriftPointStatistics();
    void UpdateDonation(int points);
    void OnUpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates);
    void OnGetStatisticEvent(const GetStatisticsArgs& args);
    /// The entry of the login result's list, which is added if need be.
    StatisticValue& OwnStatistic(const std::string& name);

    void GetLeaderboardData(const std::string& statisticName);
    void StoreTopList(const std::string& statisticName, const LeaderboardResult& top);
    void OnGetEngineUpgradeStatistics(const GetLeaderboardV2Request& request);
    void GetStatisticsV2Action(const std::string& playerId, const Action<>& done);
    void MapFriendRelation();

    Asset<BackendPlayerScriptableData> m_BackendPlayer;
    Asset<LeaderboardData> m_Leaderboards;
    Asset<FriendsData> m_Friends;
    bool m_IsReturnedToGarage = false;
};

}  // namespace NORV::Velkor
