// Days are calendar days of the server's own time zone, counted from the player's first login.

#include <algorithm>

#include "economy/data/daily_login_data.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;
using DayCodes = std::vector<int>;

constexpr const char* WeekEndKey = "CalendarWeekLastDay";
/// The welcome days of a player whose last welcome day has passed, kept in case that day was a clock's mistake.
constexpr const char* EndedOnBoardingKey = "OnBoardingDaysEnded";
constexpr int MaxTestDaysAhead = 365;

DateTime LocalDay(DateTime utc) {
    return utc.ToLocalTime().Date();
}

template <class T>
T ReadAuthored(const FunctionCall& call, const char* key) {
    const Json& data = call.title.Data(key);
    return TryFromJson<T>(JsonText(data)).value_or(T());
}

const std::vector<ItemReference>& DayBundles(const FunctionCall& call, const char* storeId) {
    static const std::vector<ItemReference> none;
    const CatalogItem* store = call.title.FindItem(storeId);
    return store ? store->ItemReferences : none;
}

/// Brings the list up to today: the days in between were missed.
DayCodes WithToday(DayCodes codes, int loginDay, int dayCount) {
    while (std::ssize(codes) < std::min(loginDay, dayCount)) {
        codes.push_back(std::ssize(codes) + 1 == loginDay ? DayCode::LoggedIn : DayCode::Missed);
    }
    return codes;
}

void MarkClaimed(DayCodes& codes, int day) {
    Require(day >= 1 && day <= std::ssize(codes) && codes[day - 1] != DayCode::Missed,
            "The player did not log in on that day");
    if (codes[day - 1] == DayCode::Claimed) Fail(NorvFunctionErrorCode::DuplicateApiRequest, "Reward Already Claimed");
    codes[day - 1] = DayCode::Claimed;
}

/// The title data's days, or without those the catalogue's.
std::vector<OnBoardingCachedRewardItem> OnBoardingDays(const FunctionCall& call) {
    auto days = ReadAuthored<std::vector<OnBoardingCachedRewardItem>>(call, Constant::TitleOnBoardingConfig);
    if (!days.empty()) return days;
    for (const ItemReference& bundle : DayBundles(call, Constant::OnBoardingStoreId))
        days.push_back({.rewards = {{bundle.Id, 1}}});
    return days;
}

std::optional<CheckForOnBoardingResult> CheckForOnBoarding(FunctionCall& call, int loginDay) {
    const int dayCount = static_cast<int>(OnBoardingDays(call).size());
    const auto codes = call.player.Read<DayCodes>(DataKind::ReadOnly, Constant::UserOnBoardingDays);
    if (loginDay > dayCount) {
        if (codes.empty()) return std::nullopt;
        call.player.Write(DataKind::Server, EndedOnBoardingKey, codes);
        call.player.RemoveData(DataKind::ReadOnly, Constant::UserOnBoardingDays);
        return CheckForOnBoardingResult{codes, true};
    }
    const CheckForOnBoardingResult result{WithToday(codes, loginDay, dayCount), false};
    call.player.Write(DataKind::ReadOnly, Constant::UserOnBoardingDays, result.claimedItems);
    return result;
}

/// A week begins with a login and lasts `weekExpireDays`. Each day with a login opens its next reward.
std::optional<CheckForWeeklyRewardsResult> CheckForWeeklyRewards(FunctionCall& call, int loginDay, bool isNewDay) {
    const auto config = ReadAuthored<DailyRewardCalender>(call, Constant::TitleDailyRewardCalender);
    if (config.weeks.empty()) return std::nullopt;

    auto calendar =
        call.player.Read<PlayerDailyRewardCalender>(DataKind::ReadOnly, Constant::UserDataDailyRewardCalender);
    int week = calendar.LatestWeek();
    int lastDay = call.player.Read<int>(DataKind::Server, WeekEndKey);
    const bool isNewWeek = loginDay > lastDay || week < 1 || week > std::ssize(config.weeks);
    if (isNewWeek) {
        week = week % static_cast<int>(config.weeks.size()) + 1;
        lastDay = loginDay + std::max(config.weekExpireDays, 1) - 1;
        calendar.collectedDays.clear();
        call.player.Write(DataKind::Server, WeekEndKey, lastDay);
    }

    DayCodes& codes = calendar.collectedDays[week];
    if ((isNewDay || isNewWeek) && codes.size() < config.weeks[week - 1].weeklyRewards.size())
        codes.push_back(DayCode::LoggedIn);
    calendar.resetTime = LocalDay(call.now).AddDays(lastDay - loginDay + 0.5).ToUniversalTime().Ticks();
    call.player.Write(DataKind::ReadOnly, Constant::UserDataDailyRewardCalender, calendar);
    return CheckForWeeklyRewardsResult{week, calendar, isNewWeek};
}

/// Drops the days that a login on a clock ahead of time marked beyond `today`, which never came, keeping any claimed.
void HoldDayCodes(DayCodes& codes, int today) {
    while (std::ssize(codes) >= today && codes.back() != DayCode::Claimed) codes.pop_back();
}

/// A login on a clock ahead of time counted the days up to that clock's date. Back on the right clock that login
/// counts as today's: every day number that it wrote is held back by the days that never passed, the days that it
/// marked missed beyond today are forgotten, and the welcome days that it ended go on.
PlayerLoginInfo HoldLoginDaysToNow(FunctionCall& call, PlayerLoginInfo last) {
    const int daysAhead = (LocalDay(DateTime(last.loginDate)) - LocalDay(call.now)).Days();
    if (last.loginDay == 0 || daysAhead <= 0) return last;
    const int aheadDay = last.loginDay;
    last = {std::max(aheadDay - daysAhead, 1), call.now.Ticks()};

    auto collected = call.player.Read<DayCodes>(DataKind::ReadOnly, Constant::UserDataDailyRewardCollectedDays);
    HoldDayCodes(collected, last.loginDay);
    call.player.Write(DataKind::ReadOnly, Constant::UserDataDailyRewardCollectedDays, collected);

    auto welcome = call.player.Read<DayCodes>(DataKind::ReadOnly, Constant::UserOnBoardingDays);
    if (welcome.empty() && last.loginDay <= std::ssize(OnBoardingDays(call))) {
        welcome = call.player.Read<DayCodes>(DataKind::Server, EndedOnBoardingKey);
        call.player.RemoveData(DataKind::Server, EndedOnBoardingKey);
    }
    if (!welcome.empty()) {
        HoldDayCodes(welcome, last.loginDay);
        call.player.Write(DataKind::ReadOnly, Constant::UserOnBoardingDays, welcome);
    }

    // A calendar week that the login ahead began ends its own length from today.
    if (const int weekEnd = call.player.Read<int>(DataKind::Server, WeekEndKey); weekEnd >= aheadDay)
        call.player.Write(DataKind::Server, WeekEndKey, weekEnd - daysAhead);
    return last;
}

PlayerLoginResult PlayerLogin(FunctionCall& call, const PlayerLoginRequest& request) {
    const PlayerLoginInfo last = HoldLoginDaysToNow(
        call, call.player.Read<PlayerLoginInfo>(DataKind::ReadOnly, Constant::UserDataPlayerLoginInfo));
    int daysPassed =
        last.loginDay == 0 ? 1 : std::max((LocalDay(call.now) - LocalDay(DateTime(last.loginDate))).Days(), 0);
    if (call.IsDeveloper()) {
        daysPassed =
            std::max(daysPassed + std::clamp(request.testDaysAhead, 0, MaxTestDaysAhead), request.dayTesting ? 1 : 0);
    }

    // A login day never begins after now: one that a clock ahead of time began is taken as beginning now, so that the
    // next day opens a day from now rather than a day after the date that the wrong clock wrote.
    PlayerLoginResult result{.loginInfo = {last.loginDay + daysPassed, call.now.Ticks()}};
    const int loginDay = result.loginInfo.loginDay;
    call.player.Write(DataKind::ReadOnly, Constant::UserDataPlayerLoginInfo, result.loginInfo);

    const auto collected = call.player.Read<DayCodes>(DataKind::ReadOnly, Constant::UserDataDailyRewardCollectedDays);
    const int dayCount = static_cast<int>(DayBundles(call, Constant::DailyLoginStoreId).size());
    call.player.Write(DataKind::ReadOnly, Constant::UserDataDailyRewardCollectedDays,
                      WithToday(collected, loginDay, dayCount));

    result.onBoardingResult = CheckForOnBoarding(call, loginDay);
    result.weeklyRewardsResult = CheckForWeeklyRewards(call, loginDay, daysPassed > 0);
    return result;
}

ClaimOnBoardingRewardResult ClaimOnBoardingReward(FunctionCall& call, const ClaimOnBoardingRewardRequest& request) {
    const std::vector<OnBoardingCachedRewardItem> days = OnBoardingDays(call);
    auto codes = call.player.Read<DayCodes>(DataKind::ReadOnly, Constant::UserOnBoardingDays);
    MarkClaimed(codes, request.dayToClaim);
    Require(request.dayToClaim <= std::ssize(days), "That day has no reward");
    call.player.Write(DataKind::ReadOnly, Constant::UserOnBoardingDays, codes);

    Payout payout;
    for (const OnBoardingRewardItem& reward : days[request.dayToClaim - 1].rewards)
        payout[reward.itemId] += std::max(reward.amount, 0);
    return {.claimedRewards = EarningsGovernor::Pay(call.realm, call.player, Earning::DailyLogin, payout).granted,
            .collectedDays = codes};
}

ClaimDailyLoginCalendarResult ClaimCalendarDay(FunctionCall& call, const ClaimDailyLoginCalendarRequest& request) {
    const auto config = ReadAuthored<DailyRewardCalender>(call, Constant::TitleDailyRewardCalender);
    auto calendar =
        call.player.Read<PlayerDailyRewardCalender>(DataKind::ReadOnly, Constant::UserDataDailyRewardCalender);
    const int activeWeek = calendar.LatestWeek();
    const WeeklyRewardConfig* week = config.Week(activeWeek);
    Require(week && request.currentWeek == activeWeek, "That week is not the active one");

    MarkClaimed(calendar.collectedDays[request.currentWeek], request.claimDay);
    Require(request.claimDay <= std::ssize(week->weeklyRewards), "That day has no reward");
    call.player.Write(DataKind::ReadOnly, Constant::UserDataDailyRewardCalender, calendar);
    const RewardCalenderCacheItem& reward = week->weeklyRewards[request.claimDay - 1];
    return {.claimRewards = EarningsGovernor::Pay(call.realm, call.player, Earning::DailyLogin,
                                                  {{reward.itemId, std::max(reward.amount, 0)}})
                                .granted,
            .rewardCalender = calendar};
}

DailyLoginRewardResult ClaimDailyLoginReward(FunctionCall& call, const ClaimDailyLoginRewardRequest& request) {
    const int day = request.rewardDayIndex;
    const std::vector<ItemReference>& bundles = DayBundles(call, Constant::DailyLoginStoreId);
    Require(day >= 1 && day <= std::ssize(bundles), "That day has no reward");

    DailyLoginRewardResult result{.rewardDay = day};
    auto codes = call.player.Read<DayCodes>(DataKind::ReadOnly, Constant::UserDataDailyRewardCollectedDays);
    // The game marks the day from this answer, so a repeat still names it.
    if (day <= std::ssize(codes) && codes[day - 1] == DayCode::Claimed) {
        result.errorCode = NorvFunctionErrorCode::DuplicateApiRequest;
        return result;
    }
    MarkClaimed(codes, day);
    call.player.Write(DataKind::ReadOnly, Constant::UserDataDailyRewardCollectedDays, codes);
    result.rewards =
        EarningsGovernor::Pay(call.realm, call.player, Earning::DailyLogin, {{bundles[day - 1].Id, 1}}).granted;
    return result;
}

}  // namespace

void RegisterDailyLoginFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionPlayerLogin, PlayerLogin);
    functions.AddPlain(Constant::FunctionClaimOnBoardingReward, ClaimOnBoardingReward);
    functions.AddPlain(Constant::FunctionClaimDailyLoginCalendar, ClaimCalendarDay);
    functions.AddWrapped(Constant::FunctionClaimDailyLoginReward, ClaimDailyLoginReward);
}

}  // namespace NORV::LocalServices
