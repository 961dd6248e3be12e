/*
 * Works out what a rewarded ad pays and when the next one may be watched. AdReward holds the rule,
 * and AfterWatch turns a player's stored record into the next one without changing either.
 * PlayerAdsData separately counts viewed ads against a maximum and takes a multiplier from that
 * count.
 */
#include "economy/data/ad_reward_data.h"

#include <algorithm>

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

// Runs after an AdReward is loaded, so JSON with neither a list nor a single amount fails at once.
void RequireAnAmount(AdReward& reward) {
    if (!reward.rewards && !reward.rewardAmount) throw JsonError({}, "Invalid AdReward structure.");
}

}  // namespace

DEFINE_JSON(UserAdRewardsData, (), (currentCounter, lastRewardTime));
DEFINE_JSON(AdReward, (), (itemId, watchLimit, resetTimeHours, rewardAmount, rewards),
            .OmitNulls().AfterLoad<&RequireAnAmount>());
DEFINE_JSON(GrantAdRewardsRequest, (), (itemIdToGrant, amountToGrant, keyToUpdate, dataToUpdate, placementKey));
DEFINE_JSON(GrantAdRewardsResult, (BackendCommonFunctionResult), (grantedItems));

std::optional<int> AdReward::AmountAt(int counter) const {
    if (!IsVariable()) return rewardAmount;
    if (rewards->empty()) return std::nullopt;
    // Counters outside the list use its nearest end: with the amounts 10, 20 and 50, counter 1
    // gives 20, counter 5 gives 50 and counter -1 gives 10.
    return (*rewards)[std::clamp(counter, 0, static_cast<int>(rewards->size()) - 1)];
}

DateTime AdReward::WindowEnd(const UserAdRewardsData& record) const {
    return DateTime(record.lastRewardTime).AddHours(resetTimeHours);
}

std::optional<UserAdRewardsData> AdReward::AfterWatch(const UserAdRewardsData* record, DateTime now) const {
    const UserAdRewardsData newWindow{0, now.Ticks()};
    if (!record) return newWindow;

    // A window never starts after now: one that a clock ahead of time began is over.
    const bool isWindowOver = now >= WindowEnd(*record) || DateTime(record->lastRewardTime) > now;
    if (record->currentCounter >= watchLimit) return isWindowOver ? std::optional(newWindow) : std::nullopt;

    const int counter = record->currentCounter + 1;
    // With a watchLimit of 3, the counter goes from 0 for a new record to 1, 2 and 3. Reaching 3
    // sets the time to now, so the wait runs from that watch. Until it is over the result is
    // empty, then the counter restarts at 0.
    return UserAdRewardsData{counter, isWindowOver || counter == watchLimit ? now.Ticks() : record->lastRewardTime};
}

bool PlayerAdsData::CanPlayerWatchAd() const {
    return Value().numberOfTimesPlayerViewedRewardedAds < Value().maxToWatchRewardedAds;
}

void PlayerAdsData::OnRewardedAdsGenerated() {
    if (!CanPlayerWatchAd()) {
        Log::Info("Ad limit exceeded!!");
        return;
    }
    ++Value().numberOfTimesPlayerViewedRewardedAds;
}

void PlayerAdsData::ResetRewardAdCounter() {
    Value().numberOfTimesPlayerViewedRewardedAds = 0;
}

float PlayerAdsData::GetMultiplierBasedOnRewardedAdCount() const {
    const int count = Value().numberOfTimesPlayerViewedRewardedAds;
    // The first ad uses index 0. A count of 0, or one beyond the list, gives 0.
    return count >= 1 && count <= std::ssize(Value().adsMultiplier) ? Value().adsMultiplier[count - 1] : 0;
}

void PlayerAdsData::SetRewardedAdCountToMax() {
    // CanPlayerWatchAd() is false from here until the counter is reset or the maximum is raised.
    Value().numberOfTimesPlayerViewedRewardedAds = Value().maxToWatchRewardedAds;
}

}  // namespace NORV::Velkor
