#pragma once

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

struct SeasonPassTierReward {
    std::string id;
    int amount = 0;
    std::string stackId;
    std::string type;
    /// On the free track rather than the premium one.
    bool isFreeReward = false;
    Json customData;

    // Not in JSON.
    int rewardIndex = 0;
    bool isClaimed = false;
};
DECLARE_JSON(SeasonPassTierReward);

struct SeasonPassTierConfig {
    /// The points that this tier spans.
    int maxTierPoints = 0;
    std::vector<SeasonPassTierReward> tierRewards;
    InventoryItem tierPrice;
    bool isTierShowcase = false;

    // Not in JSON.
    bool isTierUnlocked = false;
    int tierIndex = 0;
};
DECLARE_JSON(SeasonPassTierConfig);

struct SeasonPassConfig {
    std::string seasonPassItemId;
    std::vector<SeasonPassTierConfig> tierConfigs;

    // Not in JSON.
    OrderedMap<std::string, std::string> titleName;
    Json displayProperty;
    bool isPassPurchased = false;
    std::vector<PriceAmount> priceAmount;
};
DECLARE_JSON(SeasonPassConfig);

struct SeasonGameConfig {
    /// In ticks.
    int64_t startDate = 0;
    int64_t endDate = 0;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
    int seasonVersion = 0;
    SeasonPassConfig seasonPassConfig;
    float pointFactorRate = 0;

    // Not in JSON.
    int maxSeasonPoints = 0;
    bool isSeasonStarted = false;
};
DECLARE_JSON(SeasonGameConfig);

/// Reward indices by tier index.
using TierRewardIndices = OrderedMap<int, std::vector<int>>;

/// The points at which the tier of that index is unlocked: the sum of its own and every earlier tier's span.
int CumulativeTierPoints(const SeasonPassConfig& pass, int tierIndex);
/// The sum of all tiers' spans, at least 0.
int MaxSeasonPoints(const SeasonPassConfig& pass);
/// Numbers the tiers and their rewards, and unlocks each tier that `points` reach.
void UnlockTiers(SeasonPassConfig& pass, int points);

struct SeasonPlayerConfig {
    int currentSeasonPoints = 0;
    /// By season version.
    OrderedMap<std::string, TierRewardIndices> claimedTiers;
};

struct SeasonConfiguration {
    SeasonGameConfig seasonGameConfig;
    SeasonPlayerConfig seasonPlayerConfig;
};

class SeasonPassData : public BaseScriptableData<SeasonConfiguration> {
public:
    using Response = Action<bool, const std::string&>;

    SeasonPassConfig& GetCurrentSeasonPassConfig() { return Value().seasonGameConfig.seasonPassConfig; }
    /// For developers: the season as the title data holds it, on the clipboard and in the log.
    void SeasonJson() const;

    Multicast<const TierRewardIndices&, const Response&> claimTierRewards;
    Multicast<const Response&> claimAllTierRewards;
    Multicast<const Response&> purchaseSeasonPass;
    /// Up to the tier of this index.
    Multicast<int, const Response&> purchaseSeasonPassTier;
    Multicast<float, const Response&> earnedSeasonPoints;

    /// The new total.
    Multicast<int> earnedSeasonPointResponse;
    Multicast<> seasonStarted;
    Multicast<> seasonEnded;
};

}  // namespace NORV::Velkor
