/*
 * Defines one class per kind of event, and the class itself is the identity of that kind. The same
 * class serves twice: as the counter inside a mission, configured from the catalogue, and as a
 * short-lived report whose progress is the amount. Reports are matched by exact class and saved
 * progress by class name, so two kinds that share all their behaviour still need separate types. A
 * kind that is reported needs a default constructor, because `ReportMissionActions` creates it
 * with no arguments.
 */
#pragma once
/// Every kind of event that missions count. Report one with `ReportMissionActions<Class>(amount)`.

#include "economy/data/inventory.h"
#include "gameplay/missions/data/mission.h"

namespace NORV::Velkor {

/// Counts whole events. Under its starting condition the count must hit the target exactly.
class CountedMissionAction : public MissionAction {
public:
    /// `targetKey` is the target's name in the catalogue.
    explicit CountedMissionAction(const char* targetKey = "maxValue") : m_TargetKey(targetKey) {}

    // Compared as floats, which hold whole numbers exactly only up to 16777216.
    float MaxValue() const override { return static_cast<float>(m_Target); }
    float CurrentValue() const override { return static_cast<float>(m_CurrentProgress); }
    // Drops fractions, so a report of 0.9 adds nothing.
    void SetIncreaseValue(double amount) override { m_CurrentProgress = ToCount(amount); }
    void ExecuteAction(const MissionAction& raised) override;
    void MapFields(MissionFields& fields) override;

private:
    // Only the pointer is kept, so the text must outlive the action; the classes below pass string
    // literals.
    const char* m_TargetKey;
    // Without a target in the catalogue, a single event completes the action.
    int m_Target = 1;
    int m_CurrentProgress = 0;
};

// These read their target from "maxValue". They must stay distinct types rather than aliases, or
// an event of one kind would count for the others.
struct AskDrifterForIdMissionAction : CountedMissionAction {};
struct ChangeCarPartsMissionAction : CountedMissionAction {};
struct CreatePartyMissionAction : CountedMissionAction {};
struct DanceWithOtherPlayerMissionAction : CountedMissionAction {};
struct DestroyTireMissionAction : CountedMissionAction {};
struct FixBrokenCameraMissionAction : CountedMissionAction {};
struct FreezeDrifterCarMissionAction : CountedMissionAction {};
struct OpenJailDoorMissionAction : CountedMissionAction {};
struct OpenShopAndViewOffersMissionAction : CountedMissionAction {};
struct RequestRankUpMissionAction : CountedMissionAction {};
struct RunFromPoliceMissionAction : CountedMissionAction {};
struct SendDrifterToJailMissionAction : CountedMissionAction {};
struct ShowFakeIdMissionAction : CountedMissionAction {};
struct ViewLeaderboardMissionAction : CountedMissionAction {};

// The classes from here on differ from those above in the catalogue key of their target; the
// counting is the same.
struct ApplyCarTuningMissionAction : CountedMissionAction {
    ApplyCarTuningMissionAction() : CountedMissionAction("timesToApply") {}
};

struct ApplyDecalsMissionAction : CountedMissionAction {
    ApplyDecalsMissionAction() : CountedMissionAction("maxDecalsToApply") {}
};

struct ApplyRimsMissionAction : CountedMissionAction {
    ApplyRimsMissionAction() : CountedMissionAction("maxRimsToApply") {}
};

struct BuyCarMissionAction : CountedMissionAction {
    BuyCarMissionAction() : CountedMissionAction("carsToBuy") {}
};

struct ChangeColorOfCarMissionAction : CountedMissionAction {
    ChangeColorOfCarMissionAction() : CountedMissionAction("timesToChange") {}
};

struct RepairCarMissionAction : CountedMissionAction {
    RepairCarMissionAction() : CountedMissionAction("timesToRepair") {}
};

struct SendDonationMissionAction : CountedMissionAction {
    SendDonationMissionAction() : CountedMissionAction("maxDonations") {}
};

struct SendMessageInChatMissionAction : CountedMissionAction {
    SendMessageInChatMissionAction() : CountedMissionAction("maxMessages") {}
};

struct UpgradeEngineMissionAction : CountedMissionAction {
    UpgradeEngineMissionAction() : CountedMissionAction("timesToUpgrade") {}
};

// Not reached by a report of `UpgradeEngineMissionAction`. An upgrade that should count for both
// must name both classes in the report.
struct UpgradeSedanEngineMissionAction : CountedMissionAction {
    UpgradeSedanEngineMissionAction() : CountedMissionAction("timesToUpgrade") {}
};

struct UpgradeSuvEngineMissionAction : CountedMissionAction {
    UpgradeSuvEngineMissionAction() : CountedMissionAction("timesToUpgrade") {}
};

// Unlike the other counted kinds, it reports an absent target or progress when it is read.
struct NearMissMissionAction : CountedMissionAction {
    NearMissMissionAction() : CountedMissionAction("maxNearMiss") {}
    void MapFields(MissionFields& fields) override;
};

// Repeat actions, with the maximum and the threshold that they start with. Times are in minutes.

struct ReachDriftPointMissionAction : RepeatMissionAction {
    // Finishes only on a multiple of 50: a total of 1020 passes the maximum without a step, and
    // 1050 then finishes it.
    ReachDriftPointMissionAction() : RepeatMissionAction(1000, 50) {}
};

struct SendDrifterToJailRepeatMissionAction : RepeatMissionAction {
    // With a threshold of 1 every total above zero is a step, so the action finishes as soon as it
    // reaches 5 or passes it.
    SendDrifterToJailRepeatMissionAction() : RepeatMissionAction(5, 1) {}
};

struct SpendCoinCareerMissionAction : RepeatMissionAction {
    // Spending 500 at a time gives 60 steps, the last of which finishes the action.
    SpendCoinCareerMissionAction() : RepeatMissionAction(30000, 500) {}
};

struct SpendKeyCareerMissionAction : RepeatMissionAction {
    SpendKeyCareerMissionAction() : RepeatMissionAction(1000, 1) {}
};

struct SpendTimeInCityMapMissionAction : RepeatMissionAction {
    SpendTimeInCityMapMissionAction() : RepeatMissionAction(5, 1) {}
};

struct SpendTimeInDesertMapMissionAction : RepeatMissionAction {
    SpendTimeInDesertMapMissionAction() : RepeatMissionAction(5, 1) {}
};

struct SpendTimeInGameMissionAction : RepeatMissionAction {
    // Reported minute by minute, it steps at 5, 10 and so on, and finishes with the twelfth step
    // at 60.
    SpendTimeInGameMissionAction() : RepeatMissionAction(60, 5) {}
};

/// Adds up drift points, fractions included.
class DriftPointsMissionAction : public MissionAction {
public:
    explicit DriftPointsMissionAction(int maxDrifts) : m_MaxDrifts(maxDrifts) {
        // Fractional sums seldom land exactly on the target, so reaching or passing it has to be
        // enough; the inherited `Equal` would miss 10.25 against 10. The catalogue can still set
        // another condition.
        conditionType = ConditionType::Greater;
    }

    float MaxValue() const override { return static_cast<float>(m_MaxDrifts); }
    float CurrentValue() const override { return m_CurrentProgress; }
    // Keeps the fraction, in a report as well as in a restored state.
    void SetIncreaseValue(double amount) override { m_CurrentProgress = static_cast<float>(amount); }
    void ExecuteAction(const MissionAction& raised) override;
    void MapFields(MissionFields& fields) override;

private:
    int m_MaxDrifts;
    float m_CurrentProgress = 0;
};

struct DriftMissionAction : DriftPointsMissionAction {
    DriftMissionAction() : DriftPointsMissionAction(10) {}
};

/// Completes with the first drift, whatever its points.
struct DriftTutorialMissionAction : DriftPointsMissionAction {
    // The 100 is only what `MaxValue` shows; completion does not depend on it.
    DriftTutorialMissionAction() : DriftPointsMissionAction(100) {}
    void ExecuteAction(const MissionAction& raised) override;
};

/// Completes when it is first raised, and shows no progress bar.
struct OneShotMissionAction : MissionAction {
    // A negative maximum also tells `GetMissionActionState` to store 0 as the value.
    float MaxValue() const override { return -1; }
    float CurrentValue() const override { return -1; }
    // There is no count to set, so restoring a saved state brings back only the completed flag.
    void SetIncreaseValue(double) override {}
    void ExecuteAction(const MissionAction& raised) override;
};

struct DailyLoginMissionAction : OneShotMissionAction {};
struct LastDailyMissionAction : OneShotMissionAction {};

/// Turns ordinary play into experience: `RewardXp` for each full threshold of its total.
class XpRewardMissionAction : public RepeatMissionAction {
public:
    // `ToCount` limits totals to this same value, so every step below it leaves the action open.
    static constexpr int Endless = std::numeric_limits<int>::max();

    XpRewardMissionAction(int maxValue, int thresholdValue, int rewardXp)
        : RepeatMissionAction(maxValue, thresholdValue), m_RewardXp(rewardXp) {}

    int RewardXp() const { return m_RewardXp; }
    const std::vector<Inventory>& ActionRewards() const { return m_ActionRewards; }
    int GetNumberOfExecution() const;
    int TotalRewardXp() const;
    /// What a claim pays beside the experience.
    virtual std::vector<Inventory> GetXpActionRewards(float adMultiplier) const;
    void MapFields(MissionFields& fields) override;

private:
    // Paid per full threshold, not per unit counted.
    int m_RewardXp;
    // Empty unless the catalogue lists rewards.
    std::vector<Inventory> m_ActionRewards;
};

/// The count of its coin reward is the number of drift points that earn one coin.
struct DriftExpRewardMissionAction : XpRewardMissionAction {
    // 250 points make 25 full thresholds and so 25 experience. The coins follow their own rate and
    // not this threshold.
    DriftExpRewardMissionAction() : XpRewardMissionAction(Endless, 10, 1) {}

    // The coins earned before the bonus is added.
    int ClaimRewardCoinCount() const;
    /// The coins come with as many again as a bonus.
    std::vector<Inventory> GetXpActionRewards(float adMultiplier) const override;
};

struct EngineUpgradeMissionAction : XpRewardMissionAction {
    // Every upgrade is a step but earns no experience; a claim can pay only the rewards from the
    // catalogue.
    EngineUpgradeMissionAction() : XpRewardMissionAction(Endless, 1, 0) {}
};

struct SpendCoinXpRewardMissionAction : XpRewardMissionAction {
    // 2500 coins spent earn 2 experience; the remaining 500 stay in the total and count towards
    // the next.
    SpendCoinXpRewardMissionAction() : XpRewardMissionAction(Endless, 1000, 1) {}
};

struct SpendKeyXpRewardMissionAction : XpRewardMissionAction {
    SpendKeyXpRewardMissionAction() : XpRewardMissionAction(Endless, 10, 1) {}
};

struct SpendTimeXpRewardMissionAction : XpRewardMissionAction {
    // The maximum is not a multiple of 5: the step at 285 is still below it, so 290 finishes the
    // action, with 58 experience in all.
    SpendTimeXpRewardMissionAction() : XpRewardMissionAction(289, 5, 1) {}
};

}  // namespace NORV::Velkor
