#pragma once
/// The jail's timing-wheel game, as the title data "MiniGameConfig" describes it, and the channels between the screen
/// that plays it and the manager that prices and counts the tries:
///
///     Asset<MiniGameConfigData> m_Config;
///     m_Config->getCurrencyPrice({this, [this](const InventoryItem& price) { ShowPrice(price); }});

#include <vector>

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "platform/backend_client/items.h"
#include "platform/base/delegate.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

struct TargetZoneSize {
    /// Degrees.
    float min = 20;
    float max = 40;
};
DECLARE_JSON(TargetZoneSize);

struct TimingWheelConfig {
    /// The pointer's speed by the number of failed tries, in turns a minute; the last serves every further try.
    std::vector<float> circleSpeeds;
    TargetZoneSize targetZoneSizeDegrees;
    /// Hits that win.
    int successThreshold = 5;
    /// Seconds for one try.
    int timeLimitSeconds = 30;
    /// Factor on the pointer's speed for a miss.
    float missTapSpeedIncrease = 1.1f;
    /// Seconds taken off for a miss, while more than `missTapTimerMinLimit` are left.
    int missTapTimerReduction = 2;
    int missTapTimerMinLimit = 5;
    /// Answers with the speed of the coming try; filled by the manager, not read from JSON.
    Action<Action<float>> OnGetCircleSpeed;
};
DECLARE_JSON(TimingWheelConfig);

struct MiniGame {
    std::string id;
    std::string displayName;
    std::string description;
    TimingWheelConfig config;
};
DECLARE_JSON(MiniGame);

struct MiniGamesRoot {
    /// The base price of one try: a currency's id and amount.
    InventoryItem currencyItem;
    /// Added to the price for each failed try, compounding.
    float failureCostPercentage = 0;
    /// Only the first is played.
    std::vector<MiniGame> miniGames;
};
DECLARE_JSON(MiniGamesRoot);

/// The price of the next try after that many failed ones: each adds its share of the price before it, cut to whole
/// units.
int MiniGameTryPrice(int basePrice, float failureCostPercentage, int failedTries);

class MiniGameConfigData : public BaseScriptableData<MiniGamesRoot> {
public:
    /// Charges the current price; answers whether it was paid.
    Action<Action<bool>> deductCurrencyAction;
    /// Answers with the current price.
    Action<Action<const InventoryItem&>> getCurrencyPrice;
    /// The outcome of a try: won or not.
    Multicast<bool> onMiniGameUiResult;
};

/// Asks where the lock game is played; the prison answers with its place.
class GetMiniGameTransform : public ActionEvent<Ref<SceneObject>> {};

}  // namespace NORV::Velkor
