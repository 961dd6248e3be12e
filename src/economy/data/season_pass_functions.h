#pragma once
/// The season pass's cloud functions and the keys of what the back-end keeps for it.

#include "backend/data/function_records.h"
#include "economy/data/season_pass_data.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* TitleNewSeasonGameConfig = "NewSeasonGameConfig";
/// Read-only data: the claimed rewards, by season version and tier.
inline constexpr const char* UserDataSeasonProgress = "SeasonProgress";
inline constexpr const char* StatisticSeasonPoints = "Season Points";
inline constexpr const char* FunctionClaimTierRewards = "Claim Tier Rewards";
inline constexpr const char* FunctionUpdateSeasonPassPoint = "Update Season Pass Point";
inline constexpr const char* FunctionPurchaseSeasonPass = "Purchase Season Pass";
inline constexpr const char* FunctionPurchaseSeasonPassTier = "Purchase Season Pass Tier";
inline constexpr const char* FunctionResetSeasonPassItem = "Reset Season Pass Item";
}  // namespace Constant

/// Claimed reward indices, by season version's decimal text and then by tier.
using ClaimedSeasonTiers = OrderedMap<std::string, TierRewardIndices>;

struct ClaimSeasonPassTierRequest : BackendCommonFunctionRequest {
    TierRewardIndices tierIndexs;
    int seasonVersion = 0;
};
DECLARE_JSON(ClaimSeasonPassTierRequest);

struct ClaimSeasonPassTierResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> tierRewards;
    ClaimedSeasonTiers claimedData;
};
DECLARE_JSON(ClaimSeasonPassTierResult);

struct UpdateSeasonPassPointRequest : BackendCommonFunctionRequest {
    /// Drift points of the drive, which the back-end turns into season points.
    float earnedPoints = 0;
    int seasonVersion = 0;
};
DECLARE_JSON(UpdateSeasonPassPointRequest);

struct UpdateSeasonPassPointResult : BackendCommonFunctionResult {
    int totalSeasonPoints = 0;
};
DECLARE_JSON(UpdateSeasonPassPointResult);

struct PurchaseSeasonPassTierRequest : BackendCommonFunctionRequest {
    /// Every locked tier up to this one is bought.
    int lastSelectedIndex = 0;
    int seasonVersion = 0;
};
DECLARE_JSON(PurchaseSeasonPassTierRequest);

struct PurchaseSeasonPassTierResult : UpdatedCurrencyResult {
    int totalSeasonPoints = 0;
};
DECLARE_JSON(PurchaseSeasonPassTierResult);

struct PurchaseSeasonPassRequest : BackendCommonFunctionRequest {
    std::string seasonPassItemId;
    int seasonVersion = 0;
};
DECLARE_JSON(PurchaseSeasonPassRequest);

struct PurchaseSeasonPassResult : UpdatedCurrencyResult {
    InventoryItem seasonPassItem;
};
DECLARE_JSON(PurchaseSeasonPassResult);

struct ResetSeasonPassItemRequest : BackendCommonFunctionRequest {
    std::string itemId;
};
DECLARE_JSON(ResetSeasonPassItemRequest);

struct ResetSeasonPassItemResult : BackendCommonFunctionResult {
    InventoryItem deletedItem;
};
DECLARE_JSON(ResetSeasonPassItemResult);

}  // namespace NORV::Velkor
