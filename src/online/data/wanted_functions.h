#pragma once
/// The records of the cloud functions that settle the end of a wanted chase.

#include "backend/data/function_records.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionClaimDrifterBustedReward = "Claim Drifter Busted Reward";
/// Read-only player data, present while a drifter who left a game wanted has not been arrested for it.
inline constexpr const char* DrifterPenaltyKey = "WantedDisconnectedState";
/// Server data: the busted rewards that the game server has granted an officer and that are not claimed yet.
inline constexpr const char* ServerDataBustedRewardsOwed = "BustedRewardsOwed";
}  // namespace Constant

struct ClaimBustedRewardsRequest : BackendCommonFunctionRequest {
    bool isPlayerBusted = true;
};
DECLARE_JSON(ClaimBustedRewardsRequest);

struct ClaimBustedRewardsResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> claimedItems;
    /// The officer's experience after the reward; below 1 when the reward holds none.
    int updatedXp = 0;
};
DECLARE_JSON(ClaimBustedRewardsResult);

/// What the back-end keeps of a drifter who left a game while wanted.
struct WantedDisconnectedState {
    uint8_t stars = 0;
    /// Unix seconds, on the server's clock.
    int64_t at = 0;
};
DECLARE_JSON(WantedDisconnectedState);

/// The chases whose busted reward an officer has earned and not yet claimed.
struct BustedRewardsOwed {
    int count = 0;
};
DECLARE_JSON(BustedRewardsOwed);

}  // namespace NORV::Velkor
