#pragma once
/// The records of the cloud functions that settle the end of a wanted chase.

#include "backend/data/function_records.h"
#include "gameplay/career/data/career_progression.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionClaimDrifterBustedReward = "Claim Drifter Busted Reward";
/// Read-only player data, present while a drifter who left a game wanted has not been arrested for it.
inline constexpr const char* DrifterPenaltyKey = "WantedDisconnectedState";
/// Server data: the busted rewards that the game server has granted an officer and that are not claimed yet.
inline constexpr const char* ServerDataBustedRewardsOwed = "BustedRewardsOwed";
/// Server data: when a chase of the drifter last paid its officers a busted reward.
inline constexpr const char* ServerDataChasePaid = "ChasePaid";
}  // namespace Constant

struct WantedArrestRequest {
    bool skipXpProcessing = false;
    /// Settles the penalty of a drifter who left a game wanted.
    bool removePenalty = false;
};
DECLARE_JSON(WantedArrestRequest);

struct ArrestDrifterRequest : BackendCommonFunctionRequest {
    bool hasToPay = false;
    std::string drifterTitleId;
    std::string drifterBackendId;
    /// Empty when the officer is not known.
    std::string policeBackendId;
    WantedArrestRequest wantedArrestRequest;
};
DECLARE_JSON(ArrestDrifterRequest);

struct ArrestDrifterResult : UpdatedCurrencyResult {
    DrifterArrestRecord arrestRecord;
    int policeRank = 0;
    int policeXp = 0;
    int drifterRank = 0;
    int drifterXp = 0;
};
DECLARE_JSON(ArrestDrifterResult);

struct ClaimBustedRewardsRequest : BackendCommonFunctionRequest {
    bool isPlayerBusted = true;
};
DECLARE_JSON(ClaimBustedRewardsRequest);

struct ClaimBustedRewardsResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> claimedItems;
    /// What the reward still owes him, by item, once he has earned as much by chases as the back-end pays in an hour
    /// or a day: it comes with a later reward or sign-in.
    std::vector<InventoryItem> heldItems;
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

/// A drifter's last chase that paid: the next one pays only a sentence's length after it, whoever chases him.
struct ChasePaid {
    /// On the server's clock.
    int64_t atTicks = 0;
    /// His last chase that paid as he was sent off, on the server's clock; 0 for none. Such an end pays its officers as
    /// his leaving would, but holds him to no sentence, so it is paced by itself.
    int64_t sentOffAtTicks = 0;
};
DECLARE_JSON(ChasePaid);

}  // namespace NORV::Velkor
