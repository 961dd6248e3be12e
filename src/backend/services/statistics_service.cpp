/*
 * Sends the player's statistics to the back-end and fills the shared leaderboard asset from its
 * answers. Drift results are read from the preferences at sign-in or on a return to the garage,
 * and their key is deleted only after an answer shows that they arrived. The player's own values
 * live in the statistics list of the login result, which `OwnStatistic` reads and extends.
 * Leaderboard rows come from two kinds of request, and `MapFriendRelation` then marks which of
 * them belong to friends. Requests arrive as events or asset actions, and answers leave the same
 * way or through a callback.
 */
#include "backend/services/statistics_service.h"

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "car/data/drift_data.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {
namespace {

constexpr const char* StoredDriftsKey = DriftData::SuccessfulDriftPointsKey;
constexpr const char* TotalDriftPoints = "Total Drift Points";
constexpr const char* HighestDriftPoint = "Highest Drift Point";

// Drops the fraction and keeps the value within what an int can hold, since converting a double
// outside that range is undefined. For example, 1234.9 gives 1234, -5 gives 0 and 3e9 gives
// 2147483647.
int WholePoints(double points) {
    return static_cast<int>(std::clamp<double>(points, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void StatisticsService::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &StatisticsService::OnBackendLogin);
    Asset(Events::ReturnToGarage)->AddListener(this, [this] { m_IsReturnedToGarage = true; });
    Asset<GameStateScriptableEvent>()->AddListener(this, [this](GameState state) {
        // The flag keeps a Garage state that comes before the first `ReturnToGarage` event from
        // starting an upload; at that stage the sign-in does it.
        if (state == GameState::Garage && m_IsReturnedToGarage) UpdateDriftPointStatistics();
    });
    Asset(Events::UpdateDonationStatistic)->AddListener(this, &StatisticsService::UpdateDonation);
    Asset<BackendUpdatePlayerStatisticsEvent>()->AddListener(this, &StatisticsService::OnUpdatePlayerStatistics);
    Asset<GetStatisticsEvent>()->AddListener(this, &StatisticsService::OnGetStatisticEvent);
    m_Leaderboards->leaderboardDataRequestAction.Add(this, &StatisticsService::GetLeaderboardData);
    m_Leaderboards->getLeaderboardV2RequestAction.Add(this, &StatisticsService::OnGetEngineUpgradeStatistics);
    m_Leaderboards->getStatisticsV2Action.Add(this, &StatisticsService::GetStatisticsV2Action);
    m_Friends->friendDataUpdated.Add(this, &StatisticsService::MapFriendRelation);
}

// Copies the level, the experience and the best drift from the login result into the game's own
// assets. It then sends any drifts that an earlier attempt left in the preferences.
void StatisticsService::OnBackendLogin(const LoginResult& result) {
    PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    for (const StatisticValue& statistic : result.Statistics) {
        if (statistic.Name == "Level") player.currentLevel = statistic.Value;
        if (statistic.Name == "XP") player.currentXp = statistic.Value;
        if (statistic.Name == HighestDriftPoint) {
            Asset<DriftDataVariable>()->Value().lastUpdatedSuccessfulDriftPoint = statistic.Value;
        }
    }
    UpdateDriftPointStatistics();
}

// With stored drifts [1200.7, 3400.2], 5000.9 drift points in the asset and a known total of
// 20000, this sends 3400 as the highest drift and 25000 as the total.
void StatisticsService::UpdateDriftPointStatistics() {
    const std::string stored = Preferences::GetString(StoredDriftsKey);
    const auto drifts = TryFromJson<std::vector<double>>(stored);
    // Besides skipping a needless request, this guards the maximum below, which is undefined for
    // an empty list.
    if (!drifts || drifts->empty()) return;
    Log::Info("Found Drift Points In Prefs");

    const int best = WholePoints(std::ranges::max(*drifts));
    const double session = std::trunc(Asset<DriftDataVariable>()->Value().driftPoints);
    // The total is sent as a new absolute value, not as an increment, so it depends on the local
    // copy of the statistic being current.
    const int total = WholePoints(session + OwnStatistic(TotalDriftPoints).Value);
    UpdateStatisticsRequest request{.Statistics = {{TotalDriftPoints, total}}};
    // The suffixes bring their own leading space, giving "Highest Drift Point", "Highest Drift
    // Point Daily" and so on. All four statistics get the same value.
    for (const char* period : {"", " Daily", " Weekly", " Monthly"}) {
        request.Statistics.push_back({HighestDriftPoint + std::string(period), best});
    }

    const auto onAnswer = [this, total, stored](const FunctionAnswer<BackendCommonFunctionResult>& answer) {
        // A duplicate request means that the back-end already has this update, so it is treated
        // like a success. After any other failure the stored drifts stay, and the next trigger
        // tries again.
        if (!answer.Succeeded() && !answer.Is(NorvFunctionErrorCode::DuplicateApiRequest)) return;
        Log::Info("Updated drift point statistics and total drift points");
        // The local copy is updated before the event is raised, so that listeners who read the
        // statistic see the new total.
        OwnStatistic(TotalDriftPoints).Value = total;
        Asset(Events::StatisticUpdated)->Raise(TotalDriftPoints);
        // Drifts that were stored meanwhile have not been sent.
        if (Preferences::GetString(StoredDriftsKey) == stored) Preferences::DeleteKey(StoredDriftsKey);
    };
    CallWrapped(Constant::FunctionUpdateStatistics, request, {this, onAnswer});
}

// The answer is only logged; the local copy of the statistics does not change.
void StatisticsService::UpdateDonation(int points) {
    const auto onAnswer = [](const FunctionAnswer<BackendCommonFunctionResult>& answer) {
        if (answer.Succeeded()) Log::Info("Successfully Updated");
    };
    CallWrapped(Constant::FunctionUpdateStatistics, UpdateStatisticsRequest{.Statistics = {{"Donation", points}}},
                {this, onAnswer});
}

void StatisticsService::OnUpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates) {
    const auto onResult = [](const EmptyResult& result) {
        Log::Info("<color=green>Player Statistics Updated : </color>" + ToJson(result));
    };
    BackendClient::Instance().Send(ReportStatisticsRequest{updates}, {this, onResult});
}

void StatisticsService::OnGetStatisticEvent(const GetStatisticsArgs& args) {
    const auto onResult = [this, args](const StatisticsResult& result) {
        // The check protects `front()`, which is undefined on an empty list. The value is stored
        // before the callback runs, so the callback can already rely on it.
        if (!result.Statistics.empty()) OwnStatistic(result.Statistics.front().Name) = result.Statistics.front();
        args.resultCallback(&result);
    };
    const auto onError = [args](const BackendError& error) {
        // Null tells the caller that the request failed. On success the pointer refers to the
        // answer being handled, so it must not be kept.
        args.resultCallback(nullptr);
        Log::Error("Error in fetching Statistics of {0} {1}", ToJson(args.statisticsNames), error.CodeName);
        Log::Error("Error in fetching Statistics " + error.Message);
    };
    BackendClient::Instance().Send(GetStatisticsRequest{args.statisticsNames}, {this, onResult}, {this, onError});
}

// The reference points into a vector that grows when a name is new. Adding another name may move
// the elements, so do not hold the reference across a second call. A new entry has only its name
// set.
StatisticValue& StatisticsService::OwnStatistic(const std::string& name) {
    std::vector<StatisticValue>& statistics = m_BackendPlayer->Login().Statistics;
    const auto found = std::ranges::find(statistics, name, &StatisticValue::Name);
    return found != statistics.end() ? *found : statistics.emplace_back(StatisticValue{name});
}

void StatisticsService::GetLeaderboardData(const std::string& statisticName) {
    const auto onResult = [this, statisticName](const LeaderboardResult& top) {
        // The rows are stored and marked before the response is sent, because its listeners may
        // read the asset at once.
        StoreTopList(statisticName, top);
        MapFriendRelation();
        m_Leaderboards->leaderboardDataResponseAction(true);
    };
    const auto onError = [this](const BackendError& error) {
        Log::Error(ToJson(error));
        m_Leaderboards->leaderboardDataResponseAction(false);
    };
    BackendClient::Instance().Send(GetLeaderboardRequest{statisticName, 0, noOfItemsInLeaderboard}, {this, onResult},
                                   {this, onError});
}

// Rebuilds one list in the order of the answer, reusing the rows of players who were already in
// it. A cached row with rank 3 and score 900 whose player now has rank 1 and score 1500 gets the
// new rank, score and tag data, but keeps its other fields, such as `statisticsV2`. Players
// missing from the answer are dropped.
void StatisticsService::StoreTopList(const std::string& statisticName, const LeaderboardResult& top) {
    std::vector<LeaderboardPlayerConfig>& stored = m_Leaderboards->Value()[statisticName];
    // Takes the old rows out and leaves the stored list empty, so that the loop can append to it
    // while still searching the old rows.
    const std::vector<LeaderboardPlayerConfig> cached = std::exchange(stored, {});
    for (const LeaderboardEntry& entry : top.Entries) {
        const LeaderboardPlayerConfig fresh = LeaderboardPlayerConfig::From(entry);
        const auto known = std::ranges::find(cached, fresh.backendID, &LeaderboardPlayerConfig::backendID);
        LeaderboardPlayerConfig& row = stored.emplace_back(known == cached.end() ? fresh : *known);
        row.rank = fresh.rank;
        row.playerScore = fresh.playerScore;
        row.playerTagData = fresh.playerTagData;
    }
}

void StatisticsService::OnGetEngineUpgradeStatistics(const GetLeaderboardV2Request& request) {
    // The request is a reference that may be gone when the answer comes, so the name is copied
    // into the callback.
    const auto onAnswer = [this, name = request.leaderboardName](const FunctionAnswer<GetLeaderboardV2Result>& answer) {
        if (answer.error) {
            Log::Error("Error in getting leaderboard : " + answer.error->CodeName + "Message is " + answer.Message());
        } else if (answer.Succeeded()) {
            Log::Info("Fetched engine upgrade leaderboard successfully");
            std::ranges::copy(answer.result.leaderboardPlayerConfigs,
                              std::back_inserter(m_Leaderboards->Value()[name]));
            MapFriendRelation();
        }
        // There are three outcomes: success with a result, a refusal by the function with false
        // and its result, and a failed call with false and null. The result pointer is valid only
        // during this call.
        m_Leaderboards->getLeaderboardV2ResultAction(answer.Succeeded(), name, answer.error ? nullptr : &answer.result);
    };
    CallPlain<GetLeaderboardV2Result>(Constant::FunctionGetLeaderboardV2, request, {this, onAnswer});
}

void StatisticsService::GetStatisticsV2Action(const std::string& playerId, const Action<>& done) {
    Log::Info("Getting statistics v2 for " + playerId);
    const auto onAnswer = [this, playerId, done](const FunctionAnswer<GetStatisticsV2Result>& answer) {
        if (!answer.Succeeded()) {
            // A failed call has its own error, while a function that ran and refused reports its
            // code inside the result.
            const std::string code = answer.error ? answer.error->CodeName : EnumName(answer.result.errorCode);
            Log::Error("Error in getting statistics v2 : " + code + "Message is " + answer.Message());
            return done();
        }
        Log::Info("Fetched statistics v2 for " + playerId);
        // A player can appear in several leaderboards, so every list is searched. If no row
        // matches, the statistics are not kept.
        for (auto& [name, rows] : m_Leaderboards->Value()) {
            for (LeaderboardPlayerConfig& row : rows) {
                if (row.backendID == playerId) row.statisticsV2 = answer.result.statistics;
            }
        }
        done();
    };
    CallPlain<GetStatisticsV2Result>(Constant::FunctionGetStatisticsV2, GetStatisticsV2Request{.backendId = playerId},
                                     {this, onAnswer});
}

// Runs after new rows arrive and whenever the friends data changes. It sets every row again, so
// someone who is no longer a friend goes back to `None`.
void StatisticsService::MapFriendRelation() {
    for (auto& [name, rows] : m_Leaderboards->Value()) {
        for (LeaderboardPlayerConfig& row : rows) {
            const FriendProfile* card = m_Friends->GetFriendProfileByBackendId(row.backendID);
            row.friendType = card ? card->friendType : FriendType::None;
        }
    }
}

}  // namespace NORV::Velkor
