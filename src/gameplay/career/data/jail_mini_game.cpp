#include "gameplay/career/data/jail_mini_game.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(TargetZoneSize, (), (min, max));
DEFINE_JSON(TimingWheelConfig, (),
            (circleSpeeds, targetZoneSizeDegrees, successThreshold, timeLimitSeconds, missTapSpeedIncrease,
             missTapTimerReduction, missTapTimerMinLimit));
DEFINE_JSON(MiniGame, (), (id, displayName, description, config));
DEFINE_JSON(MiniGamesRoot, (), (currencyItem, failureCostPercentage, miniGames));

int MiniGameTryPrice(int basePrice, float failureCostPercentage, int failedTries) {
    int price = basePrice;
    for (int i = 0; i < failedTries; ++i)
        price += static_cast<int>(failureCostPercentage * static_cast<float>(price) / 100.0f);
    return price;
}

}  // namespace NORV::Velkor
