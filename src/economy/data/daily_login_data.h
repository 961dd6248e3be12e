#pragma once
/// The three login rewards: the weekly calendar, the onboarding days of a new player, and the older day-by-day scheme.

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* TitleDailyRewardCalender = "DailyRewardCalender";
inline constexpr const char* TitleOnBoardingConfig = "OnBoardingConfig";
inline constexpr const char* UserDataDailyRewardCalender = "DailyRewardCalender";
inline constexpr const char* UserDataDailyRewardCollectedDays = "DailyRewardCollectedDays";
inline constexpr const char* UserOnBoardingDays = "OnBoardingDays";
inline constexpr const char* UserDataPlayerLoginInfo = "LoginInfo";
inline constexpr const char* FunctionPlayerLogin = "Player Login";
inline constexpr const char* FunctionClaimDailyLoginReward = "Claim Daily Login Reward";
inline constexpr const char* FunctionClaimDailyLoginCalendar = "Claim Daily Login Calendar";
inline constexpr const char* FunctionClaimOnBoardingReward = "Claim On Boarding Reward";
/// Catalogue bundles whose references are the bundles of day 1, day 2 and so on.
inline constexpr const char* DailyLoginStoreId = "login-days";
inline constexpr const char* OnBoardingStoreId = "welcome-days";
}  // namespace Constant

/// How the server writes one day in its lists.
namespace DayCode {
inline constexpr int Missed = -1;
inline constexpr int LoggedIn = 0;
inline constexpr int Claimed = 1;
}  // namespace DayCode

/// What the player has done on one day, written by `DailyLoginManager` from the server's codes. Never in JSON.
struct LoginDayState {
    bool isClaimed = false;
    bool isDayLoggedIn = false;

    bool IsClaimable() const { return isDayLoggedIn && !isClaimed; }
};

struct RewardCalenderCacheItem : LoginDayState {
    std::string itemId;
    int amount = 0;
    std::string contentType;
    std::string rewardUrl;
    /// The position in its week, from 1. Not in JSON.
    int day = 0;
};
DECLARE_JSON(RewardCalenderCacheItem);

struct WeeklyRewardConfig {
    std::vector<RewardCalenderCacheItem> weeklyRewards;
};
DECLARE_JSON(WeeklyRewardConfig);

/// The weekly calendar as the title data holds it. The days' states in it are the player's, written by
/// `DailyLoginManager`.
struct DailyRewardCalender {
    int weekExpireDays = 0;
    std::vector<WeeklyRewardConfig> weeks;

    /// Week `number`, from 1; null when there is none.
    const WeeklyRewardConfig* Week(int number) const;
};
DECLARE_JSON(DailyRewardCalender);

/// Where the player stands in the weekly calendar. Written by `DailyLoginManager` after each login; never in JSON.
struct RewardCalenderWeek {
    /// From 1; 0 when no week is active.
    int currentActiveWeek = 0;
    /// In local time.
    DateTime weekExpireTime;
    bool isNewWeek = false;
};

struct PlayerDailyRewardCalender {
    int64_t resetTime = 0;
    /// By week number, one code for each day on which the player logged in.
    OrderedMap<int, std::vector<int>> collectedDays;

    /// The largest week number; 0 when there is none.
    int LatestWeek() const;
};
DECLARE_JSON(PlayerDailyRewardCalender);

struct OnBoardingRewardItem {
    std::string itemId;
    int amount = 0;
    std::string type;
    std::string contentType;
};
DECLARE_JSON(OnBoardingRewardItem);

struct OnBoardingCachedRewardItem : LoginDayState {
    std::vector<OnBoardingRewardItem> rewards;
    int day = 0;
    std::string rewardUrl;
    /// The day was missed. Not in JSON.
    bool isInCompleted = false;
};
DECLARE_JSON(OnBoardingCachedRewardItem);

/// Written by `DailyLoginManager`; never in JSON.
struct OnBoardingConfig {
    std::vector<OnBoardingCachedRewardItem> onBoardingItems;
    /// The onboarding is running.
    bool isOnBoardingStarting = false;
    /// In local time.
    DateTime onBoardingExpireTime;
};

struct RewardDayInfo : LoginDayState {
    int day = 0;
    std::string bundleItemId;
};

struct DailyLoginRewards {
    RewardDayInfo rewardDayInfo;
    std::vector<Inventory> items;
};

/// The three schemes as the player stands in them. Written by `DailyLoginManager` only; screens read it.
struct DailyLoginConfig {
    OrderedMap<int, DailyLoginRewards> oldLoginRewards;
    DailyRewardCalender dailyRewardCalender;
    RewardCalenderWeek calendarWeek;
    OnBoardingConfig onBoardingConfig;

    /// Null when no week is active.
    WeeklyRewardConfig* ActiveWeek();
    const WeeklyRewardConfig* ActiveWeek() const;
};

class DailyLoginRewardScriptableData : public BaseScriptableData<DailyLoginConfig> {
public:
    bool IsAnyRewardAvailable() const;
    /// Whether `day` is the last one of the active week that waits to be claimed.
    bool IsLastDay(int day);
    /// Logs the onboarding items, for authoring the title data.
    void GotJson() const;

    Multicast<int> claimOnBoardingDay;
    Multicast<bool, const std::string&> claimOnBoardingDayResponse;
    Multicast<int> claimDailyRewardCalendarDay;
    Multicast<bool, const std::string&> claimDailyRewardCalendarDayResponse;
};

namespace Events {
/// Both carry a day of the day-by-day scheme.
inline constexpr AssetKey<IntScriptableEvent> ClaimDailyReward{"ClaimDailyReward"};
inline constexpr AssetKey<IntScriptableEvent> ClaimDailyRewardResponse{"ClaimDailyRewardResponse"};
}  // namespace Events

struct PlayerLoginRequest : BackendCommonFunctionRequest {
    std::string countryCode;
    /// This and the next count only for a developer.
    bool dayTesting = false;
    int testDaysAhead = 0;
};
DECLARE_JSON(PlayerLoginRequest);

/// Also the read-only record "LoginInfo".
struct PlayerLoginInfo {
    /// Calendar days since the first login, which is day 1.
    int loginDay = 0;
    int64_t loginDate = 0;
};
DECLARE_JSON(PlayerLoginInfo);

struct CheckForOnBoardingResult {
    std::vector<int> claimedItems;
    bool isOnBoardingCompleted = false;
};
DECLARE_JSON(CheckForOnBoardingResult);

struct CheckForWeeklyRewardsResult {
    int currentWeek = 0;
    std::optional<PlayerDailyRewardCalender> dailyRewardCalender;
    bool isNewWeek = false;
};
DECLARE_JSON(CheckForWeeklyRewardsResult);

struct PlayerLoginResult : BackendCommonFunctionResult {
    PlayerLoginInfo loginInfo;
    std::optional<CheckForOnBoardingResult> onBoardingResult;
    std::optional<CheckForWeeklyRewardsResult> weeklyRewardsResult;
};
DECLARE_JSON(PlayerLoginResult);

struct ClaimOnBoardingRewardRequest : BackendCommonFunctionRequest {
    int dayToClaim = 0;
};
DECLARE_JSON(ClaimOnBoardingRewardRequest);

struct ClaimOnBoardingRewardResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> claimedRewards;
    std::optional<std::vector<int>> collectedDays;
};
DECLARE_JSON(ClaimOnBoardingRewardResult);

struct ClaimDailyLoginCalendarRequest : BackendCommonFunctionRequest {
    int currentWeek = 0;
    int claimDay = 0;
};
DECLARE_JSON(ClaimDailyLoginCalendarRequest);

struct ClaimDailyLoginCalendarResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> claimRewards;
    std::optional<PlayerDailyRewardCalender> rewardCalender;
};
DECLARE_JSON(ClaimDailyLoginCalendarResult);

struct ClaimDailyLoginRewardRequest : BackendCommonFunctionRequest {
    /// The day, from 1.
    int rewardDayIndex = 0;
    bool dayTesting = false;
};
DECLARE_JSON(ClaimDailyLoginRewardRequest);

struct DailyLoginRewardResult : BackendCommonFunctionResult {
    int rewardDay = 0;
    std::vector<InventoryItem> rewards;
};
DECLARE_JSON(DailyLoginRewardResult);

}  // namespace NORV::Velkor
