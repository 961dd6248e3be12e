/*
 * Keeps the state of three reward schemes: a weekly calendar, onboarding days and an older
 * day-by-day list. OnBackendLogin loads the calendar and sends the player login call, whose answer
 * refreshes calendar and onboarding. Initialize builds the other two from the catalog and the
 * player's saved data, and applies an onboarding answer that came before it. A claim goes to a
 * cloud function, and its answer updates the day states and passes the rewards to the inventory
 * operation, whose callback shows them. The weekly and onboarding days use the same badge keys, so
 * the onboarding flag decides which of them may set badges.
 */
#include "economy/daily_login_manager.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "backend/data/login_payload.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "services/data/analytics_log_event.h"
#include "services/data/notification_badge_data.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr const char* FallbackCountryCode = "IN";

DateTime LocalToday() {
    return Asset<DateTimeVariable>()->Value().ToLocalTime().Date();
}

// Any time on 10 May gives 10 May 23:59:59.
DateTime LastSecondOf(DateTime day) {
    return day.Date().AddDays(1).AddSeconds(-1);
}

std::string BadgeKey(int day) {
    return Constant::DailyLoginCalendarNotification + std::to_string(day);
}

void RemoveLoginBadges() {
    Asset<NotificationBadgeData>()->removeLoginNotifications.Invoke();
}

}  // namespace

void DailyLoginManager::AddListeners() {
    m_Login->AddListener(this, &DailyLoginManager::OnBackendLogin);
    m_ClaimDailyReward->AddListener(this, &DailyLoginManager::ClaimDailyReward);
    m_Data->claimOnBoardingDay.Add(this, &DailyLoginManager::ClaimOnBoardingDay);
    m_Data->claimDailyRewardCalendarDay.Add(this, &DailyLoginManager::ClaimDailyRewardCalendarDay);
}

void DailyLoginManager::Initialize() {
    const LoginResult& login = Asset<BackendPlayerScriptableData>()->Login();
    LoadDayByDayRewards(login);
    LoadOnBoarding(login);
}

void DailyLoginManager::OnBackendLogin(const LoginResult& login) {
    const bool hasLocation = login.Profile && !login.Profile->Locations.empty();
    m_CountryCode = hasLocation ? login.Profile->Locations.front().CountryCode : FallbackCountryCode;

    // The saved player calendar is laid over the configured weeks, so it is read only once they
    // are in place. It fills the calendar until the login answer brings a newer one.
    if (auto calendar = ReadTitleData<DailyRewardCalender>(login, Constant::TitleDailyRewardCalender)) {
        m_Data->Value().dailyRewardCalender = std::move(*calendar);
        const auto saved =
            ReadPlayerData<PlayerDailyRewardCalender>(login.ReadOnlyData, Constant::UserDataDailyRewardCalender);
        if (saved) SetDailyRewardData(saved);
    }
    SendPlayerLogin({.countryCode = m_CountryCode, .dayTesting = isTestingDay}, {});
}

void DailyLoginManager::SkipLoginDaysTesting(int daysToSkip, Action<> onDone) {
    SendPlayerLogin({.countryCode = m_CountryCode, .testDaysAhead = daysToSkip}, onDone);
}

// onDone runs after the answer has been applied, and also after a failed call, which
// OnPlayerLoginResponse only logs.
void DailyLoginManager::SendPlayerLogin(PlayerLoginRequest request, Action<> onDone) {
    const auto onAnswer = [this, onDone](const FunctionAnswer<PlayerLoginResult>& answer) {
        OnPlayerLoginResponse(answer);
        onDone();
    };
    CallWrapped<PlayerLoginResult>(Constant::FunctionPlayerLogin, request, {this, onAnswer});
}

void DailyLoginManager::OnPlayerLoginResponse(const FunctionAnswer<PlayerLoginResult>& answer) {
    if (!answer.Succeeded()) return Log::Error(answer.Message());

    if (const auto& onBoarding = answer.result.onBoardingResult) {
        // Stored as well as applied, because the answer can come before or after Initialize. If
        // the onboarding items are not loaded yet, applying it now cannot mark any days, and
        // LoadOnBoarding applies the stored copy later.
        m_CheckForOnBoardingResult = onBoarding;
        ApplyOnBoardingResult(*onBoarding);
        if (onBoarding->isOnBoardingCompleted) {
            const int days = static_cast<int>(m_Data->Value().onBoardingConfig.onBoardingItems.size());
            m_Analytics->Log("onboarding", {{"onboarding_day", days}, {"onboarding_completed", 1}});
        }
    } else {
        Log::Info("OnBoarding Result is null or may be over.");
    }

    if (const auto& week = answer.result.weeklyRewardsResult) {
        m_Data->Value().calendarWeek.isNewWeek = week->isNewWeek;
        // Must come before SetDailyRewardData, which marks days as logged in but never takes that
        // mark away. Last week's marks would otherwise stay on days the new week has not reached.
        if (week->isNewWeek) StartNewWeek();
        SetDailyRewardData(week->dailyRewardCalender);
    }
    Log::Info("<color=yellow>Success on player login function.</color>");
}

void DailyLoginManager::StartNewWeek() {
    RemoveLoginBadges();
    // The sign-in data still showed last week, whose days can no longer be claimed.
    for (WeeklyRewardConfig& week : m_Data->Value().dailyRewardCalender.weeks) {
        // The reference is to LoginDayState, so the assignment resets that state and leaves
        // whatever else the reward item holds.
        for (LoginDayState& day : week.weeklyRewards) day = {};
    }
}

// Lays the player's day codes over the active week and then sets the badges. It needs the
// configured weeks, and without them or without a player calendar it changes nothing.
void DailyLoginManager::SetDailyRewardData(const std::optional<PlayerDailyRewardCalender>& playerCalendar) {
    DailyLoginConfig& login = m_Data->Value();
    RewardCalenderWeek& calendar = login.calendarWeek;
    if (!playerCalendar || login.dailyRewardCalender.weeks.empty()) {
        return Log::Error("Returning from SetDailyRewardData due to null inputs or invalid configurations.");
    }
    // The reset time is turned into local time first, so the week ends with the player's own day:
    // a reset at 14:00 local time on 10 May gives 10 May 23:59:59.
    calendar.weekExpireTime = LastSecondOf(DateTime(playerCalendar->resetTime).ToLocalTime());
    calendar.currentActiveWeek = playerCalendar->LatestWeek();
    WeeklyRewardConfig* week = login.ActiveWeek();
    if (!week) return;

    // at() throws for a week without an entry, so the key is the one that LatestWeek() gave for
    // this same calendar.
    const std::vector<int>& codes = playerCalendar->collectedDays.at(calendar.currentActiveWeek);
    for (int index = 0; index < std::ssize(week->weeklyRewards); ++index) {
        RewardCalenderCacheItem& item = week->weeklyRewards[index];
        item.day = index + 1;
        // The list has one code for each day so far. With 3 codes and 7 rewards, days 1 to 3 count
        // as logged in whatever their code, and days 4 to 7 keep their state.
        if (index < std::ssize(codes)) {
            item.isDayLoggedIn = true;
            item.isClaimed = codes[index] == DayCode::Claimed;
        }
    }
    SetCalendarBadges();
}

void DailyLoginManager::SetCalendarBadges() {
    // While the welcome gifts run the weekly calendar is not shown, and its days would take their badges' keys.
    if (m_Data->Value().onBoardingConfig.isOnBoardingStarting) return;
    const WeeklyRewardConfig* week = m_Data->Value().ActiveWeek();
    if (!week) return;
    for (const RewardCalenderCacheItem& item : week->weeklyRewards) {
        if (item.IsClaimable()) SetBadge(item.day);
    }
}

// The position in dayCodes is the day, counted from 0. All three flags are rewritten for each day
// that has a code, and items beyond the list keep theirs. An empty but present list is valid and
// still sets the expiry and the badges.
void DailyLoginManager::SetOnBoardingData(const std::optional<std::vector<int>>& dayCodes) {
    std::vector<OnBoardingCachedRewardItem>& items = m_Data->Value().onBoardingConfig.onBoardingItems;
    if (!dayCodes || items.empty()) {
        return Log::Info("Returning from SetOnBoardingData due to null inputs or invalid configurations.");
    }
    for (size_t index = 0; index < std::min(items.size(), dayCodes->size()); ++index) {
        const int code = (*dayCodes)[index];
        items[index].isDayLoggedIn = code == DayCode::LoggedIn || code == DayCode::Claimed;
        items[index].isClaimed = code == DayCode::Claimed;
        items[index].isInCompleted = code == DayCode::Missed;
    }
    SetOnBoardingExpiry(static_cast<int>(dayCodes->size()));
    RefreshOnBoardingBadges();
}

// While onboarding runs, the day codes are taken over. Once it is completed, the unclaimed days
// lose their login mark, while claimed ones stay as they are.
void DailyLoginManager::ApplyOnBoardingResult(const CheckForOnBoardingResult& result) {
    OnBoardingConfig& onBoarding = m_Data->Value().onBoardingConfig;
    // Set before SetOnBoardingData, because the badge refresh at its end reads this flag to choose
    // between onboarding and weekly badges.
    onBoarding.isOnBoardingStarting = !result.isOnBoardingCompleted;
    if (onBoarding.isOnBoardingStarting) return SetOnBoardingData(result.claimedItems);

    for (OnBoardingCachedRewardItem& item : onBoarding.onBoardingItems) {
        if (!item.isClaimed) item.isDayLoggedIn = false;
    }
    RefreshOnBoardingBadges();
}

void DailyLoginManager::SetOnBoardingExpiry(int daysSoFar) {
    const int totalDays =
        static_cast<int>(m_Catalog->GetCatalogItemById(Constant::OnBoardingStoreId).ItemReferences.size());
    // The current day is not counted as used. With 7 days in total and 3 so far, 7 - 2 = 5 remain,
    // and the expiry is the last second of the date five days from today. Zero days so far count
    // like one, and a list longer than the total gives 0, which means the end of today.
    const int remainingDays = std::max(totalDays - std::max(daysSoFar - 1, 0), 0);
    if (remainingDays > 0) Log::Info("Total Days {}", remainingDays);
    m_Data->Value().onBoardingConfig.onBoardingExpireTime = LastSecondOf(LocalToday().AddDays(remainingDays));
}

void DailyLoginManager::RefreshOnBoardingBadges() {
    const OnBoardingConfig& onBoarding = m_Data->Value().onBoardingConfig;
    if (!onBoarding.isOnBoardingStarting) {
        Log::Info("else because on boarding ended");
        // The two schemes share their badge keys.
        RemoveLoginBadges();
        return SetCalendarBadges();
    }
    Log::Info("on boarding started");
    // Badges kept from an earlier start, or set for the weekly days before the welcome gifts were known, go first.
    RemoveLoginBadges();
    for (const OnBoardingCachedRewardItem& item : onBoarding.onBoardingItems) {
        if (item.IsClaimable()) SetBadge(item.day);
    }
}

void DailyLoginManager::SetBadge(int day) {
    m_Badges->setNotificationData(BadgeKey(day), {.showCount = true});
}

void DailyLoginManager::ClearBadge(int day) {
    m_Badges->requestToVisitNotificationBadge(BadgeKey(day), false);
}

// Each bundle in the store stands for one day, in store order, and the items in the bundle are
// that day's rewards. The whole map is built aside and replaces the old one at the end, so no
// state from an earlier load remains.
void DailyLoginManager::LoadDayByDayRewards(const LoginResult& login) {
    const int dayCount = CountLoginDays(login);
    const auto codes = ReadPlayerData<std::vector<int>>(login.ReadOnlyData, Constant::UserDataDailyRewardCollectedDays);

    OrderedMap<int, DailyLoginRewards> days;
    for (const ItemReference& bundle : m_Catalog->GetCatalogItemById(Constant::DailyLoginStoreId).ItemReferences) {
        // Read before days[day] adds its entry, so the days run from 1 without gaps.
        const int day = static_cast<int>(days.size()) + 1;
        DailyLoginRewards& rewards = days[day];
        for (const ItemReference& reward : m_Catalog->GetCatalogItemById(bundle.Id).ItemReferences) {
            rewards.items.emplace_back(m_Catalog->GetCatalogItemById(reward.Id), std::vector<Inventory>(), DefaultStack,
                                       reward.Amount.value_or(1));
        }

        RewardDayInfo& info = rewards.rewardDayInfo;
        info.day = day;
        info.bundleItemId = bundle.Id;
        // Days still ahead keep their default state, but their rewards are already filled in.
        if (day > dayCount) continue;
        // Without saved codes, every day up to dayCount counts as logged in. With codes, a day's
        // own code decides, and a day beyond the list counts only if it is the current one. For a
        // dayCount of 4 and the codes Claimed and Missed, day 1 is claimed, days 2 and 3 are not
        // logged in, and day 4 is.
        info.isDayLoggedIn = !codes || day == dayCount;
        if (codes && day <= std::ssize(*codes)) {
            info.isDayLoggedIn = (*codes)[day - 1] != DayCode::Missed;
            info.isClaimed = (*codes)[day - 1] == DayCode::Claimed;
        }
    }
    m_Data->Value().oldLoginRewards = std::move(days);
}

// Works out which login day today is. A player without saved info is on day 1, and a loginDate of
// 0 leaves the saved day as it is.
int DailyLoginManager::CountLoginDays(const LoginResult& login) const {
    const auto info = ReadPlayerData<PlayerLoginInfo>(login.ReadOnlyData, Constant::UserDataPlayerLoginInfo);
    if (!info) return 1;
    if (info->loginDate == 0) return info->loginDay;

    // Both sides are cut to local dates, so a login at 23:00 and the next at 01:00 are one day
    // apart. A saved day 3 from two dates ago gives 5. A date in the future adds 0, except in day
    // testing, where the negative difference is kept.
    const int daysSince = (LocalToday() - DateTime(info->loginDate).ToLocalTime().Date()).Days();
    return info->loginDay + (daysSince > 0 || isTestingDay ? daysSince : 0);
}

void DailyLoginManager::LoadOnBoarding(const LoginResult& login) {
    OnBoardingConfig& onBoarding = m_Data->Value().onBoardingConfig;
    auto authored = ReadTitleData<std::vector<OnBoardingCachedRewardItem>>(login, Constant::TitleOnBoardingConfig);
    // The items must be in place before any codes are applied, since SetOnBoardingData turns back
    // when there are none. The list from the title data wins over the one built from the catalog.
    onBoarding.onBoardingItems = authored ? std::move(*authored) : OnBoardingItemsOfCatalog();

    if (const auto codes = ReadPlayerData<std::vector<int>>(login.ReadOnlyData, Constant::UserOnBoardingDays)) {
        // Saved codes alone mark onboarding as running. A waiting login answer is applied after
        // them, so it has the last word and can end onboarding again.
        onBoarding.isOnBoardingStarting = true;
        SetOnBoardingData(codes);
    }
    // The exchange empties the member, so a later Initialize does not apply the same answer twice.
    if (const auto pending = std::exchange(m_CheckForOnBoardingResult, std::nullopt)) ApplyOnBoardingResult(*pending);
}

std::vector<OnBoardingCachedRewardItem> DailyLoginManager::OnBoardingItemsOfCatalog() const {
    std::vector<OnBoardingCachedRewardItem> items;
    for (const ItemReference& bundle : m_Catalog->GetCatalogItemById(Constant::OnBoardingStoreId).ItemReferences) {
        OnBoardingCachedRewardItem& item = items.emplace_back();
        // The new item is already counted, so the first day is 1.
        item.day = static_cast<int>(items.size());
        for (const ItemReference& reference : m_Catalog->GetCatalogItemById(bundle.Id).ItemReferences) {
            const CatalogItem& reward = m_Catalog->GetCatalogItemById(reference.Id);
            item.rewards.push_back({reference.Id, reference.Amount.value_or(1), reward.Type, reward.ContentType});
        }
    }
    return items;
}

void DailyLoginManager::ClaimOnBoardingDay(int day) {
    const auto onAnswer = [this, day](const FunctionAnswer<ClaimOnBoardingRewardResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Claim onboarding error : {}", answer.Message());
            return m_Data->claimOnBoardingDayResponse(false, answer.Message());
        }
        ClearBadge(day);
        // The answer carries the player's day codes, so flags, expiry and badges are all derived
        // from it again, not just the claimed day.
        SetOnBoardingData(answer.result.collectedDays);
        m_InventoryOperation->Add(answer.result.claimedRewards, {},
                                  {this, &DailyLoginManager::UnlockCarsAndShowRewards});
        m_Data->claimOnBoardingDayResponse(true, {});
    };
    CallPlain<ClaimOnBoardingRewardResult>(Constant::FunctionClaimOnBoardingReward,
                                           ClaimOnBoardingRewardRequest{.dayToClaim = day}, {this, onAnswer});
    // Logged for each request, whatever its answer. The entry with onboarding_completed set to 1
    // comes from the login answer.
    m_Analytics->Log("onboarding", {{"onboarding_completed", 0}, {"onboarding_day", day}});
}

void DailyLoginManager::ClaimDailyRewardCalendarDay(int day) {
    // Captured now, because SetDailyRewardData can move currentActiveWeek before the rewards are
    // logged. The log entry then still names the week that was claimed.
    const int week = m_Data->Value().calendarWeek.currentActiveWeek;
    const auto onApplied = [this, day, week](const std::vector<Inventory>& rewards) {
        for (const Inventory& reward : rewards) {
            m_Analytics->Log("daily_login",
                             {{"day", day}, {"week", week}, {"item_name", reward.itemName}, {"value", reward.count}});
        }
        UnlockCarsAndShowRewards(rewards);
    };
    const auto onAnswer = [this, day, onApplied](const FunctionAnswer<ClaimDailyLoginCalendarResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Claim Reward Calendar Day Error :: {}", answer.Message());
            return m_Data->claimDailyRewardCalendarDayResponse(false, answer.Message());
        }
        // SetCalendarBadges only adds badges, so the badge of the claimed day has to be cleared
        // separately.
        ClearBadge(day);
        SetDailyRewardData(answer.result.rewardCalender);
        m_InventoryOperation->Add(answer.result.claimRewards, {}, {this, onApplied});
        m_Data->claimDailyRewardCalendarDayResponse(true, {});
    };
    CallPlain<ClaimDailyLoginCalendarResult>(Constant::FunctionClaimDailyLoginCalendar,
                                             ClaimDailyLoginCalendarRequest{.currentWeek = week, .claimDay = day},
                                             {this, onAnswer});
}

void DailyLoginManager::ClaimDailyReward(int day) {
    Asset(Events::Processing)->Raise(true);
    const ClaimDailyLoginRewardRequest request{.rewardDayIndex = day, .dayTesting = isTestingDay};
    CallWrapped<DailyLoginRewardResult>(Constant::FunctionClaimDailyLoginReward, request,
                                        {this, &DailyLoginManager::OnDailyRewardClaimed});
}

void DailyLoginManager::OnDailyRewardClaimed(const FunctionAnswer<DailyLoginRewardResult>& answer) {
    // Comes before the error check, so that a failed claim also ends the processing state that
    // ClaimDailyReward began.
    Asset(Events::Processing)->Raise(false);
    // A duplicate request is not treated as an error: it adds no rewards, but goes on to mark the
    // day as claimed and raise the response.
    if (!answer.Succeeded() && !answer.Is(NorvFunctionErrorCode::DuplicateApiRequest))
        return Log::Error(answer.Message());

    const auto onApplied = [this](const std::vector<Inventory>& rewards) {
        for (const Inventory& reward : rewards) {
            const std::optional<CurrencyType> currency = CurrencyTypeOf(reward.itemId);
            // Only currencies go into this log entry. Other rewards are still shown below.
            if (!currency) continue;
            m_Analytics->Log(
                "earn_virtual_currency",
                {{"currency", EnumName(*currency)}, {"value", reward.count}, {"event_location", "Daily Login Reward"}});
        }
        ShowRewards(rewards);
    };
    if (answer.Succeeded()) {
        Log::Info("Daily login rewards: {}", answer.result.rewards.size());
        m_InventoryOperation->Add(answer.result.rewards, GetType().Name(), {this, onApplied});
    }
    // A day that is not in the loaded list gives null, and then no response is raised.
    if (DailyLoginRewards* day = m_Data->Value().oldLoginRewards.Find(answer.result.rewardDay)) {
        day->rewardDayInfo.isClaimed = true;
        Asset(Events::ClaimDailyRewardResponse)->Raise(answer.result.rewardDay);
    }
}

void DailyLoginManager::ShowRewards(const std::vector<Inventory>& rewards) {
    Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = rewards});
}

void DailyLoginManager::UnlockCarsAndShowRewards(const std::vector<Inventory>& rewards) {
    std::vector<std::string> carIds;
    for (const Inventory& reward : rewards) {
        if (reward.contentType == "Car") carIds.push_back(reward.itemId);
    }
    // The unlock events are raised only when there is a car among the rewards, and before the
    // rewards are shown.
    if (!carIds.empty()) {
        Asset<UnlockCarsScriptableEvent>()->Raise(carIds);
        Asset(Events::GrantCarCharacterIfRequired)->Raise();
    }
    ShowRewards(rewards);
}

}  // namespace NORV::Velkor
