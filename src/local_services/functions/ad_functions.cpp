/*
 * Pays a player for one watched ad. The request brings the count the game claims for its
 * placement; it is compared with the record that AfterWatch makes from the stored one, and a
 * mismatch ends the call before anything is written. When they agree, the new record is stored and
 * the reward goes out through EarningsGovernor.
 */
#include "economy/data/ad_reward_data.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

GrantAdRewardsResult GrantAdRewards(FunctionCall& call, const GrantAdRewardsRequest& request) {
    const std::string& placement = request.placementKey;
    const Json& placements = call.title.Data(Constant::AdRewardsData);
    Require(placements.contains(placement), "That placement has no reward");
    const auto reward = FromJsonTree<AdReward>(placements.at(placement));

    // The game says which watch of the window this is, and that tells a repeat from the next one.
    const auto claimedRecords = FromJson<AdWatchRecords>(request.dataToUpdate);
    Require(claimedRecords.contains(placement), "The request does not count its watch");
    const int claimedCounter = claimedRecords.at(placement).currentCounter;

    auto records = call.player.Read<AdWatchRecords>(DataKind::ReadOnly, Constant::PlayerAdRewardData);
    const UserAdRewardsData* stored = records.Find(placement);
    const std::optional<UserAdRewardsData> next = reward.AfterWatch(stored, call.now);
    const bool isNext = next && next->currentCounter == claimedCounter;
    // With 2 stored and 3 as the next count, a claim of 3 goes on, 2 is a duplicate and 4 is
    // refused as not due. Testing isNext first lets a next count through even where it is not
    // above the stored one.
    if (!isNext && stored && claimedCounter <= stored->currentCounter)
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "That watch is counted already");
    Require(isNext, "No reward is due");
    const std::optional<int> amount = reward.AmountAt(claimedCounter);
    Require(amount.has_value(), "That placement has no reward");

    records[placement] = *next;
    call.player.Write(DataKind::ReadOnly, Constant::PlayerAdRewardData, records);
    return {.grantedItems = EarningsGovernor::Pay(call.realm, call.player, Earning::AdWatch,
                                                  {{reward.itemId, std::max(*amount, 0)}})
                                .granted};
}

}  // namespace

void RegisterAdFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionGrantAdRewards, GrantAdRewards);
}

}  // namespace NORV::LocalServices
