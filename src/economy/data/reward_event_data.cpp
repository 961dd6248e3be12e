/*
 * Maps the reward events' configuration, player records and results to JSON, and answers small
 * questions about free spins and falcon progress.
 */
#include "economy/data/reward_event_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(MysteryBoxReward, (), (rewardID, probability));
DEFINE_JSON(MysteryBoxConfig, (), (availableTimeInHour, expiryTimeInHour, gameEnvironment, rewardList));
DEFINE_JSON(PlayerMysteryBoxData, (), (isRewardClaimed, lostChance));
DEFINE_JSON(FalconRewardItem, (), (rewardID, amount));
DEFINE_JSON(MysteriousFalconConfig, (),
            (targetPoints, resetIntervalHours, startDate, endDate, rewardList, falconItemId, gameEnvironment));
DEFINE_JSON(PlayerMysteriousFalconData, (),
            (currentPoints, completedOn, canClaimReward, isRewardClaimed, lostProgess, lastReset));
DEFINE_JSON(GrantEventRewardsResult, (BackendCommonFunctionResult), (InventoryItems));
DEFINE_JSON(SpinPrice, (), (currencyItemId, currencyValue));
DEFINE_JSON(SpinWheelTitleData, (), (maxSpinPerDay, items, spins));

bool SpinWheelTitleData::IsFreeSpin(int spin) const {
    // The length test must come first, as it guards the index; spin must not be negative.
    return spin >= std::ssize(spins) || spins[spin].currencyValue < 1;
}

int SpinWheelTitleData::FreeSpinsADay() const {
    int free = 0;
    // With prices {0, 50} and a maximum of 4, spin 0 is free, spin 1 is paid, and spins 2 and 3
    // lie past the list, which makes 3 free spins.
    for (int spin = 0; spin < maxSpinPerDay; ++spin) free += IsFreeSpin(spin) ? 1 : 0;
    return free;
}

bool MysteriousFalconData::CheckForLostProgress() const {
    return Value().playerMysteriousFalconData.lostProgess;
}

bool MysteriousFalconData::CheckForPointsExceeded() const {
    return Value().playerMysteriousFalconData.currentPoints > Value().mysteriousFalconConfig.targetPoints;
}

}  // namespace NORV::Velkor
