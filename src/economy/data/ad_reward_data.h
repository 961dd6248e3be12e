#pragma once

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* AdRewardsData = "AdRewards";
inline constexpr const char* PlayerAdRewardData = "AdRewardData";
inline constexpr const char* FunctionGrantAdRewards = "Grant Ad Rewards";
inline constexpr const char* FreeKeyInStore = "freeKeyInStore";
inline constexpr const char* FreeCoinInStore = "freeCoinInStore";
}  // namespace Constant

struct UserAdRewardsData {
    /// The watch that opens a window counts as 0.
    int currentCounter = 0;
    int64_t lastRewardTime = 0;
};
DECLARE_JSON(UserAdRewardsData);

/// What one placement pays: `rewards` by watch number when it is variable, else always `rewardAmount`.
struct AdReward {
    std::string itemId;
    /// One window admits this many watches and one more.
    int watchLimit = 0;
    int resetTimeHours = 0;
    std::optional<int> rewardAmount;
    std::optional<std::vector<int>> rewards;

    bool IsVariable() const { return rewards.has_value(); }
    /// Past the end of `rewards` its last entry holds. Nothing when the list is empty.
    std::optional<int> AmountAt(int counter) const;
    DateTime WindowEnd(const UserAdRewardsData& record) const;
    /// The record after one more watch, or nothing while the player has to wait. `record` is null before the first.
    std::optional<UserAdRewardsData> AfterWatch(const UserAdRewardsData* record, DateTime now) const;
};
DECLARE_JSON(AdReward);

using AdWatchRecords = OrderedMap<std::string, UserAdRewardsData>;

struct AdsRewardDataWrapper {
    OrderedMap<std::string, AdReward> adRewardsData;
    AdWatchRecords userAdRewardsData;
};

struct RewardAdResponse {
    bool isSuccess = false;
    /// A string key.
    std::string errorMessage;
    /// With "Wait Message": how long until the next reward.
    TimeSpan dateTime;
};

class AdsRewardsData : public BaseScriptableData<AdsRewardDataWrapper> {
public:
    /// Placement, whether a real ad must be shown, and the answer, which comes exactly once.
    Multicast<const std::string&, bool, const Action<const RewardAdResponse&>&> requestRewardAd;
};

struct PlayerAdsConfig {
    int numberOfTimesPlayerViewedRewardedAds = 0;
    int maxToWatchRewardedAds = 2;
    /// For one watched ad, two, and so on.
    std::vector<float> adsMultiplier{1.5f, 2.0f};
};

/// Counts the rewarded ads watched since the last return to the garage.
class PlayerAdsData : public BaseScriptableData<PlayerAdsConfig> {
public:
    bool CanPlayerWatchAd() const;
    void OnRewardedAdsGenerated();
    void ResetRewardAdCounter();
    float GetMultiplierBasedOnRewardedAdCount() const;
    void SetRewardedAdCountToMax();
};

/// The server takes only the placement and the number of the watch from it; the reward comes from its own data.
struct GrantAdRewardsRequest : BackendCommonFunctionRequest {
    std::string itemIdToGrant;
    int amountToGrant = 0;
    std::string keyToUpdate;
    std::string dataToUpdate;
    std::string placementKey;
};
DECLARE_JSON(GrantAdRewardsRequest);

struct GrantAdRewardsResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> grantedItems;
};
DECLARE_JSON(GrantAdRewardsResult);

}  // namespace NORV::Velkor
