/*
 * Decides how each family of actions adds a raised amount to its progress and when that completes
 * it, and works out what the experience actions pay. A raised action is an ordinary instance whose
 * progress is the amount to add. Rewards are computed on demand from the running total, so nothing
 * here records a payment.
 */
#include "gameplay/missions/data/mission_actions.h"

#include <algorithm>

#include "platform/base/log.h"

namespace NORV::Velkor {

void CountedMissionAction::ExecuteAction(const MissionAction& raised) {
    onMissionActionProgress();
    // With a target of 3, a count of 2 and a raise of 1 give 3, which completes under any
    // condition.
    m_CurrentProgress = ToCount(static_cast<double>(m_CurrentProgress) + raised.CurrentValue());
    if (VerifyValue(MaxValue(), CurrentValue())) CompleteMissionAction();
}

void CountedMissionAction::MapFields(MissionFields& fields) {
    MissionAction::MapFields(fields);
    fields.Map(m_TargetKey, m_Target);
    fields.Map("currentProgress", m_CurrentProgress);
}

void NearMissMissionAction::MapFields(MissionFields& fields) {
    CountedMissionAction::MapFields(fields);
    // Checked after the mapping, which passes over an absent member silently; the member still
    // keeps its value.
    fields.Require("maxNearMiss");
    fields.Require("currentProgress");
}

void DriftPointsMissionAction::ExecuteAction(const MissionAction& raised) {
    onMissionActionProgress();
    // Stays a float, without `ToCount`, so that 9.5 and 0.75 make 10.25.
    m_CurrentProgress += raised.CurrentValue();
    if (VerifyValue(MaxValue(), CurrentValue())) CompleteMissionAction();
}

void DriftPointsMissionAction::MapFields(MissionFields& fields) {
    MissionAction::MapFields(fields);
    fields.Map("maxDrifts", m_MaxDrifts);
    fields.Map("currentProgress", m_CurrentProgress);
    fields.Require("maxDrifts");
    fields.Require("currentProgress");
}

// Neither the raised points nor the target are looked at, and the stored progress stays as it was.
void DriftTutorialMissionAction::ExecuteAction(const MissionAction&) {
    onMissionActionProgress();
    CompleteMissionAction();
}

void OneShotMissionAction::ExecuteAction(const MissionAction&) {
    onMissionActionProgress();
    CompleteMissionAction();
}

int XpRewardMissionAction::GetNumberOfExecution() const {
    // Only full thresholds count: a total of 27 with a threshold of 10 gives 2. A zero threshold
    // gives 0 instead of a division by zero.
    return ThresholdValue() == 0 ? 0 : Total() / ThresholdValue();
}

int XpRewardMissionAction::TotalRewardXp() const {
    return ToCount(static_cast<double>(m_RewardXp) * GetNumberOfExecution());
}

std::vector<Inventory> XpRewardMissionAction::GetXpActionRewards(float) const {
    return m_ActionRewards;
}

void XpRewardMissionAction::MapFields(MissionFields& fields) {
    RepeatMissionAction::MapFields(fields);
    fields.Map("rewardXp", m_RewardXp);
    fields.Map("actionRewards", m_ActionRewards);
}

int DriftExpRewardMissionAction::ClaimRewardCoinCount() const {
    // The coin entry's count is a divisor here: 95 points at a count of 10 give 9 coins. No coin
    // entry, or a count of 0, gives none.
    const auto coins = std::ranges::find(ActionRewards(), Constant::CoinItemId, &Inventory::itemId);
    return coins == ActionRewards().end() || coins->count == 0 ? 0 : Total() / coins->count;
}

std::vector<Inventory> DriftExpRewardMissionAction::GetXpActionRewards(float) const {
    const int coins = ToCount(2.0 * ClaimRewardCoinCount());
    Log::Info("Final Coin Gained -> {}", coins);
    std::vector<Inventory> rewards = ActionRewards();
    for (Inventory& reward : rewards) {
        // The entry held a rate, so it is replaced by the amount earned, 18 for the 9 coins of 95
        // points. Other rewards pass unchanged.
        if (reward.itemId == Constant::CoinItemId) reward = Currency(CurrencyType::Coin, coins);
    }
    return rewards;
}

}  // namespace NORV::Velkor
