// The mission manager's claims. A mission pays only through the back-end, whose answer is then applied here.

#include <algorithm>

#include "car/data/drift_data.h"
#include "core/data/player_config.h"
#include "economy/data/ad_reward_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/season_pass_data.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/missions.h"
#include "gameplay/missions/mission_manager.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "MissionManager";

/// A duplicate means that an earlier claim went through.
bool IsSettled(const FunctionAnswer<ClaimMissionResult>& answer) {
    return answer.Succeeded() || answer.Is(NorvFunctionErrorCode::DuplicateApiRequest);
}

/// The server's balances include the mission's rewards, which are added, and shown, in a step of their own.
std::vector<InventoryItem> BalancesBeforeRewards(const ClaimMissionResult& result) {
    std::vector<InventoryItem> balances = Cast(result.updatedCurrency);
    for (const InventoryItem& reward : result.missionRewards.value_or(std::vector<InventoryItem>())) {
        const auto balance = std::ranges::find(balances, reward.Id, &InventoryItem::Id);
        // The later Add restores what is taken off here: with a server balance of 500 and a reward
        // of 200, the inventory is first set to 300 and then raised to 500. A reward with no
        // matching balance is skipped.
        if (balance != balances.end()) *balance->Amount -= reward.Amount.value_or(0);
    }
    return balances;
}

/// -1 when there is no such level.
int XpOfLevel(int level) {
    const GameLevelData* data = Asset<GameLevelsScriptableData>()->Value().Find(level);
    return data ? data->xp : -1;
}

std::vector<ClaimRewardedXpAction> ActionsWithProgress(const Mission& mission) {
    const float adMultiplier = Asset<PlayerAdsData>()->GetMultiplierBasedOnRewardedAdCount();
    std::vector<ClaimRewardedXpAction> claims;
    for (const MissionActionPtr& held : mission.MissionActions()) {
        const auto* action = dynamic_cast<const XpRewardMissionAction*>(held.get());
        // Passes over actions of other kinds and those without progress. If none is left, the
        // empty list tells ClaimXpRewardMission that there is nothing to claim.
        if (!action || action->Total() <= 0) continue;
        claims.push_back({action->Type(), action->GetNumberOfExecution()});
        if (!action->ActionRewards().empty()) claims.back().claimXpRewards = action->GetXpActionRewards(adMultiplier);
    }
    return claims;
}

void ReportSeasonPoints(Owner* owner) {
    const Asset<SeasonPassData> season;
    const float driftPoints = Asset<DriftDataVariable>()->Value().driftPoints;
    // Looks at the points already stored, not at the sum: at 990 of 1000 with 50 new drift points,
    // all 50 are sent.
    const bool hasRoom =
        season->Value().seasonPlayerConfig.currentSeasonPoints < season->Value().seasonGameConfig.maxSeasonPoints;
    if (!hasRoom || driftPoints <= 0) return;

    const auto report = [](bool isSuccess, const std::string& message) {
        Log::Info("Season points stored: {} {}", isSuccess, message);
    };
    season->earnedSeasonPoints(driftPoints, {owner, report});
}

}  // namespace

void MissionManager::ClaimDailyMission(const MissionScriptableEventArgs& claim) {
    // The cast of a null mission gives null too, so an event without a mission takes the same
    // branch as a mission of another class.
    const auto* mission = dynamic_cast<const VelkorMission*>(claim.mission.get());
    if (!mission) {
        Log::Info("Claimed mission not inherited by VelkorMission");
        // Such a mission is claimed on the spot, with no request, and the event after it still
        // lets the lists refresh.
        if (claim.mission) claim.mission->ClaimMission();
        return Asset(Events::ClaimedMissionResponse)->Raise();
    }

    ClaimMissionRequest request{.careerType = m_Career->GetActiveCareerType(),
                                .userDataKey = claim.claimingMissionType,
                                .missionType = mission->Type(),
                                .missionStat = mission->GetMissionState(),
                                .missionRewards = mission->Rewards()};
    // Marks only the copy that is sent. The live mission stays unclaimed until ApplyClaim handles
    // a settled answer, so a failed request leaves it open to another try.
    request.missionStat.isClaimed = true;
    SendClaim(request, {this, &MissionManager::ClaimMissionResponse});
}

void MissionManager::OnBackInGarage() {
    ReportSeasonPoints(this);
    // With nothing to claim, the ads that were watched count towards the next return.
    if (m_IsPlayRewarded && !ClaimXpRewardMission()) return;
    m_IsReturnedToGarage = false;
    // Must follow the claim, which reads the ad multiplier for its rewards. A play that is not
    // rewarded skips the claim and still gets here.
    Asset<PlayerAdsData>()->ResetRewardAdCounter();
}

bool MissionManager::ClaimXpRewardMission() {
    XpRewardMission* mission = m_Missions->GetMission<XpRewardMission>();
    const auto actions = mission ? ActionsWithProgress(*mission) : std::vector<ClaimRewardedXpAction>();
    if (actions.empty()) return false;

    // The career stays at None and missionRewards stays unset; the progress travels as one entry
    // per action instead.
    const ClaimMissionRequest request{.userDataKey = MissionScriptableData::XpRewardMission,
                                      .missionType = mission->Type(),
                                      .missionStat = mission->GetMissionState(),
                                      .claimRewardedXpActions = actions};
    Log::Info("Claim Mission Request: {}", ToJson(request));
    // The result screen's Collect showed the play's reward, and used up the bonus for this return.
    const bool isRewardShown = !Asset<PlayerAdsData>()->CanPlayerWatchAd();
    // The shared pointer keeps the mission alive until the answer comes, and round holds the state
    // exactly as it was sent. isRewardShown is settled before sending because OnBackInGarage
    // resets the ad counter right afterwards.
    const auto onAnswer = [this, isRewardShown, claimed = mission->shared_from_this(),
                           round = request.missionStat](const FunctionAnswer<ClaimMissionResult>& answer) {
        // A duplicate also resets the mission, since that progress was already paid. After a
        // failure the progress and its round id stay for the next claim. The match test leaves the
        // mission alone if it no longer fits the state that was sent.
        if (IsSettled(answer) && claimed->Matches(round)) {
            claimed->ResetMission();
            InitializeMissions({claimed});
        }
        // Runs for a failed answer too, because ApplyClaim ends the processing state that
        // SendClaim began.
        ApplyClaim(answer, isRewardShown);
    };
    SendClaim(request, {this, onAnswer});
    // True means that a claim was sent, not that it was paid.
    return true;
}

void MissionManager::SendClaim(const ClaimMissionRequest& request, FunctionAction<ClaimMissionResult> onAnswer) {
    // ApplyClaim raises the matching false, so every handler passed in here has to reach it.
    Asset(Events::Processing)->Raise(true);
    CallWrapped<ClaimMissionResult>(Constant::FunctionClaimMission, request, onAnswer, MissionReadOptions());
}

void MissionManager::ClaimMissionResponse(const FunctionAnswer<ClaimMissionResult>& answer) {
    ApplyClaim(answer, false);
}

void MissionManager::ApplyClaim(const FunctionAnswer<ClaimMissionResult>& answer, bool isRewardShown) {
    // Comes before the early returns, so that a failed claim also ends the processing state.
    Asset(Events::Processing)->Raise(false);
    if (answer.error) return;
    // A duplicate passes this test. Where its result holds only defaults, the steps below find no
    // level update, no XP and no rewards to apply.
    if (!IsSettled(answer)) return Log::Error("Error on update xp function :: {}", answer.Message());

    const ClaimMissionResult& result = answer.result;
    const MissionPtr mission = m_Missions->GetMissionByMissionState(result.missionStat);
    // Without a matching live mission only the claim mark and the badge are skipped; XP, level and
    // balances are still applied.
    if (mission) {
        mission->ClaimMission();
        ClearBadge(*mission);
    }

    const Asset<ExecuteGameInventoryOperationEvent> inventory;
    // Runs before ApplyLevelUp, so the new XP total is already stored when the level update is
    // announced.
    const int gain = ApplyExperience(result);
    if (result.isLevelUpdate) ApplyLevelUp(result);
    // Runs after ApplyLevelUp, which adds the level rewards itself. In the other order those
    // rewards would be added on top of the server's balances.
    inventory->Overwrite(BalancesBeforeRewards(result), Location);
    if (result.currentXp > 0) Asset(Events::UpdatePlayerXp)->Raise(result.currentXp);
    Asset(Events::ClaimedMissionResponse)->Raise();
    LogSourceXpAnalyticsEvent(gain);

    if (!result.missionRewards) return;
    const auto show = [isRewardShown](const std::vector<Inventory>& rewards) {
        if (!isRewardShown) Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = rewards});
    };
    // Adds back what BalancesBeforeRewards took off, so it must run even when the reward was
    // already shown; isRewardShown holds back only the event.
    inventory->Add(*result.missionRewards, Location, {this, show});
}

int MissionManager::ApplyExperience(const ClaimMissionResult& result) {
    // The exchange stores the new total and hands back the old one: with 1200 stored and 1500 from
    // the server, 1500 is kept and 300 is returned as the gain.
    if (result.currentXp > 0) return result.currentXp - std::exchange(m_Player->Value().currentXp, result.currentXp);
    if (result.currentCareerXp <= 0) return 0;

    if (const auto career = GetManager<CareerManager>()) career->SetPlayerXp(result.currentCareerXp, true, true);
    // Returned as it came, with no subtraction, unlike the player XP above.
    return result.currentCareerXp;
}

void MissionManager::ApplyLevelUp(const ClaimMissionResult& result) {
    // Captures the result by reference, which holds only while the inventory calls back before
    // this method returns.
    const auto announce = [&](const std::vector<Inventory>& rewards) {
        // Set before ApplyClaim logs the gained XP, which looks up the level after this one.
        m_Player->Value().currentLevel = result.currentLevel;
        UpdatePlayerLevelAnalytics(result.currentLevel);
        Asset<LevelUpdateScriptableEvent>()->Raise({.oldLevel = std::to_string(result.lastLevel),
                                                    .nextLevel = std::to_string(result.currentLevel),
                                                    .rewards = rewards});
    };
    m_Player->Value().playerTagData.level = result.currentLevel;
    // The inventory answers inside the call, but not to an empty list.
    if (result.levelReward.empty()) return announce({});
    Asset<ExecuteGameInventoryOperationEvent>()->Add(result.levelReward, Location, {this, announce});
}

void MissionManager::LogSourceXpAnalyticsEvent(int gain) const {
    const PlayerConfig& player = m_Player->Value();
    // At level 4 this looks up level 5: if that needs 1000 XP and the player has 850, the event
    // reports 150. At the last level there is no next entry, and it reports -1.
    const int nextLevelXp = XpOfLevel(player.currentLevel + 1);
    Asset<AnalyticsLogEvent>()->Log(
        "source_xp", {{"value", gain},
                      {"xp_required_to_next_level", nextLevelXp > 0 ? nextLevelXp - player.currentXp : -1},
                      {"placement", Location}});
}

void MissionManager::UpdatePlayerLevelAnalytics(int newLevel) {
    const DateTime now = DateTime::UtcNow();
    // Reads the previous time and stores the new one in a single step, so the next level's
    // interval starts here.
    const DateTime lastLevelUp = std::exchange(m_Player->Value().lastLevelUpdateDateTime, now);
    // Capped before the cast below, because converting a double beyond the int range is undefined.
    // The cap is reached after about 68 years.
    const double seconds = std::min<double>((now - lastLevelUp).TotalSeconds(), std::numeric_limits<int>::max());
    Asset<AnalyticsLogEvent>()->Log(
        "user_progression",
        {{"time_taken_to_level_up", static_cast<int>(seconds)},
         {"offline_play_since_last_level", static_cast<int>(PlayerConfig::TotalOfflinePlaySinceLastLevelUpdate())},
         {"online_play_since_last_level", static_cast<int>(PlayerConfig::TotalOnlinePlaySinceLastLevelUpdate())},
         {"next_level_target_xp", XpOfLevel(newLevel + 1)}});
}

}  // namespace NORV::Velkor
