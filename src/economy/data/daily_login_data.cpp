/*
 * Maps the login records to JSON and answers which days the player can still claim. The week
 * lookups end in DailyRewardCalender::Week, which turns a week number into a pointer into the
 * calendar, or null. The claim queries rest on the day flags, which the JSON lists leave out, so a
 * freshly parsed calendar has nothing to claim until those flags are set.
 */
#include "economy/data/daily_login_data.h"

#include <algorithm>
#include <utility>

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

DEFINE_JSON(RewardCalenderCacheItem, (), (itemId, amount, contentType, rewardUrl));
DEFINE_JSON(WeeklyRewardConfig, (), (weeklyRewards));
DEFINE_JSON(DailyRewardCalender, (), (weekExpireDays, weeks));
DEFINE_JSON(PlayerDailyRewardCalender, (), (resetTime, collectedDays));
DEFINE_JSON(OnBoardingRewardItem, (), (itemId, amount, type, contentType));
DEFINE_JSON(OnBoardingCachedRewardItem, (), (rewards, day, rewardUrl));
DEFINE_JSON(PlayerLoginRequest, (), (countryCode, dayTesting, testDaysAhead));
DEFINE_JSON(PlayerLoginInfo, (), (loginDay, loginDate));
DEFINE_JSON(CheckForOnBoardingResult, (), (claimedItems, isOnBoardingCompleted));
DEFINE_JSON(CheckForWeeklyRewardsResult, (), (currentWeek, dailyRewardCalender, isNewWeek));
DEFINE_JSON(PlayerLoginResult, (BackendCommonFunctionResult), (loginInfo, onBoardingResult, weeklyRewardsResult));
DEFINE_JSON(ClaimOnBoardingRewardRequest, (), (dayToClaim));
DEFINE_JSON(ClaimOnBoardingRewardResult, (BackendCommonFunctionResult), (claimedRewards, collectedDays));
DEFINE_JSON(ClaimDailyLoginCalendarRequest, (), (currentWeek, claimDay));
DEFINE_JSON(ClaimDailyLoginCalendarResult, (BackendCommonFunctionResult), (claimRewards, rewardCalender));
DEFINE_JSON(ClaimDailyLoginRewardRequest, (), (rewardDayIndex, dayTesting));
DEFINE_JSON(DailyLoginRewardResult, (BackendCommonFunctionResult), (rewardDay, rewards));

WeeklyRewardConfig* DailyLoginConfig::ActiveWeek() {
    // The cast to const selects the other overload; without it this would call itself forever. The
    // result may be written through because this object is not const here.
    return const_cast<WeeklyRewardConfig*>(std::as_const(*this).ActiveWeek());
}

const WeeklyRewardConfig* DailyLoginConfig::ActiveWeek() const {
    return dailyRewardCalender.Week(calendarWeek.currentActiveWeek);
}

const WeeklyRewardConfig* DailyRewardCalender::Week(int number) const {
    // With four weeks, 4 gives the entry at index 3, while 0 and 5 give null. The 0 that stands
    // for no active week therefore needs no test in the callers.
    return number >= 1 && number <= std::ssize(weeks) ? &weeks[number - 1] : nullptr;
}

int PlayerDailyRewardCalender::LatestWeek() const {
    // The maximum of an empty range is undefined, hence the test first.
    return collectedDays.empty() ? 0 : std::ranges::max(collectedDays.Keys());
}

bool DailyLoginRewardScriptableData::IsAnyRewardAvailable() const {
    const auto hasClaimableDay = [](const auto& days) {
        return std::ranges::any_of(days, &LoginDayState::IsClaimable);
    };
    // Looks at every week, not just the active one, and leaves the day-by-day scheme out.
    return hasClaimableDay(Value().onBoardingConfig.onBoardingItems) ||
           std::ranges::any_of(Value().dailyRewardCalender.weeks, hasClaimableDay, &WeeklyRewardConfig::weeklyRewards);
}

bool DailyLoginRewardScriptableData::IsLastDay(int day) {
    const WeeklyRewardConfig* week = Value().ActiveWeek();
    if (!week) return false;
    // Searches from the end: if days 3 and 5 are claimable, the search stops at 5, so only 5 is
    // the last day. Once 5 is claimed, 3 becomes it.
    const auto last =
        std::ranges::find_if(week->weeklyRewards.rbegin(), week->weeklyRewards.rend(), &LoginDayState::IsClaimable);
    return last != week->weeklyRewards.rend() && last->day == day;
}

void DailyLoginRewardScriptableData::GotJson() const {
    Log::Info("Json {}", ToJson(Value().onBoardingConfig.onBoardingItems));
}

}  // namespace NORV::Velkor
