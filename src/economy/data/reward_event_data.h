#pragma once
/// The state of the three reward events that the home and result screens show: mystery box, falcon and spin wheel.

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

struct MysteryBoxReward {
    std::string rewardID;
    std::string probability;
};
DECLARE_JSON(MysteryBoxReward);

struct MysteryBoxConfig {
    /// From the account's first login until the box can be opened.
    double availableTimeInHour = 0;
    /// How long it can then be opened.
    double expiryTimeInHour = 0;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
    std::vector<MysteryBoxReward> rewardList;
};
DECLARE_JSON(MysteryBoxConfig);

struct PlayerMysteryBoxData {
    bool isRewardClaimed = false;
    /// The window passed with the box unopened.
    bool lostChance = false;
};
DECLARE_JSON(PlayerMysteryBoxData);

struct MysteryBox {
    bool showMysteryBox = false;
    bool canClaimMysteryBoxReward = false;
    MysteryBoxConfig mysteryBoxConfig;
    PlayerMysteryBoxData playerMysteryBoxData;
};

class MysteryBoxData : public BaseScriptableData<MysteryBox> {
public:
    Multicast<> onClaimBtnClick;
    Multicast<> mysteryBoxExpired;
    Multicast<const std::vector<Inventory>&> mysteryBoxRewardsGranted;
    /// The opening brought nothing: refused or failed (true), or granted nothing (false).
    Multicast<bool> mysteryBoxGrantFailed;
};

struct FalconRewardItem {
    std::string rewardID;
    int amount = 0;
};
DECLARE_JSON(FalconRewardItem);

struct MysteriousFalconConfig {
    int targetPoints = 0;
    /// The time to claim, once the target is reached.
    int resetIntervalHours = 0;
    /// In ticks; both inclusive.
    int64_t startDate = 0;
    int64_t endDate = 0;
    std::vector<FalconRewardItem> rewardList;
    std::string falconItemId;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
};
DECLARE_JSON(MysteriousFalconConfig);

struct PlayerMysteriousFalconData {
    int currentPoints = 0;
    /// In ticks; 0 until the target is reached.
    int64_t completedOn = 0;
    bool canClaimReward = false;
    bool isRewardClaimed = false;
    bool lostProgess = false;
    DateTime lastReset;
};
DECLARE_JSON(PlayerMysteriousFalconData);

struct MysteriousFalcon {
    bool isEventRunning = false;
    MysteriousFalconConfig mysteriousFalconConfig;
    PlayerMysteriousFalconData playerMysteriousFalconData;
};

class MysteriousFalconData : public BaseScriptableData<MysteriousFalcon> {
public:
    bool CheckForLostProgress() const;
    /// Reaching the target exactly is not exceeding it.
    bool CheckForPointsExceeded() const;

    Multicast<> mysteriousFalconPointsUpdated;
    Multicast<const std::vector<Inventory>&> mysteriousFalconRewardGranted;
};

namespace Constant {
/// The same key names the title's configuration and the player's record, of each event.
inline constexpr const char* KeyMysteryBoxData = "MysteryBoxData";
inline constexpr const char* KeyMysteriousFalconData = "MysteriousFalconData";
inline constexpr const char* FunctionGrantMysteryBoxRewards = "Grant Mystery Box Rewards";
inline constexpr const char* FunctionGrantMysteriousFalconRewards = "Grant Mysterious Falcon Rewards";
}  // namespace Constant

/// What the back-end drew or granted for a reward event.
struct GrantEventRewardsResult : BackendCommonFunctionResult {
    std::optional<std::vector<InventoryItem>> InventoryItems;
};
DECLARE_JSON(GrantEventRewardsResult);

struct SpinPrice {
    std::string currencyItemId;
    /// Free below 1.
    int currencyValue = 0;
};
DECLARE_JSON(SpinPrice);

struct SpinWheelTitleData {
    int maxSpinPerDay = 0;
    /// The catalogue ids of the segments.
    std::vector<std::string> items;
    /// The price of the day's first spin, its second, and so on.
    std::vector<SpinPrice> spins;

    /// Whether the day's spin of that index (from 0) costs nothing: its step is priced below 1, or lies past the
    /// ladder's end. The day's maximum still holds.
    bool IsFreeSpin(int spin) const;
    /// How many of a day's spins without a ticket cost nothing.
    int FreeSpinsADay() const;
};
DECLARE_JSON(SpinWheelTitleData);

struct SpinWheelDataConfig {
    int availableSpinCount = 0;
    /// Today's spins without a ticket.
    int currentWheelSpinCount = 0;
    bool isFreeSpin = false;
    bool isMaxSpinReached = false;
    SpinWheelTitleData spinWheelTitleData;
    std::vector<Inventory> inventoriesToDisplay;
    std::vector<Inventory> rewardedInventories;
};

class SpinWheelData : public BaseScriptableData<SpinWheelDataConfig> {};

}  // namespace NORV::Velkor
