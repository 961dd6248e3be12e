/*
 * Builds the day cards of whichever login calendar is running and keeps them in step with the
 * calendar data. Enabling the panel subscribes to the claim responses and builds the cards; each
 * card then switches between ready-made looks according to its entry's flags. A claim, from a card
 * or from the panel's button, raises the processing event, calls the data's claim function with
 * the day number and ends in a response handler, which lowers the event and reads the entries
 * again. Cards are matched to entries by day, so a claim never rebuilds the row.
 */
#include "ui/screens/progression/daily_login_panel.h"

#include "core/base/localization_util.h"
#include "core/data/variables.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/item_count.h"
#include "platform/scene/catalogue.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Delay between the entrance tweens of neighbouring cards: the weekly card at index 3 waits 0.3.
constexpr float DayStagger = 0.1f;

// A claimed day is never missed, whatever its other flag says.
bool IsMissed(const OnBoardingCachedRewardItem& item) {
    return !item.isClaimed && item.isInCompleted;
}

std::string AmountText(int amount) {
    return "X " + std::to_string(amount);
}

/// "+ 1000 coins", a line for each of a welcome day's rewards after the first, so that none is paid unseen.
std::string MoreRewardsText(const OnBoardingCachedRewardItem& day) {
    std::string text;
    // Starts at 1 because the first reward's amount stands under the picture. With one reward or
    // none the text stays empty, which hides the extra lines in LoginStateItem::Initialize.
    for (size_t index = 1; index < day.rewards.size(); ++index) {
        const OnBoardingRewardItem& reward = day.rewards[index];
        if (!text.empty()) text += '\n';
        // An item the catalogue does not hold is listed under its id, so the reward still gets its
        // line.
        const CatalogItem* item = Asset<BackendCatalogItemsData>()->Value().Find(reward.itemId);
        const std::string title = item ? CatalogTitle(item->Title, Localization::LanguageCode()) : reward.itemId;
        text += "+ " + ItemCount(reward.itemId, reward.amount, title);
    }
    return text;
}

}  // namespace

std::string FormatPeriodLeft(TimeSpan left) {
    return FormatTimeLeft(left, TimeFields::DaysHoursMinutes, TimeForm::Blanks);
}

// Works in two passes: first the height of the last card, then the rise between neighbours. For
// {0, 0, 0} the steps suffice and give 230, 250, 270. For {0, 3, 0} the middle card needs 230 + 24
// + 96 = 350, so the last is raised to 358, the rise shrinks to 8 and the row becomes 342, 350,
// 358.
std::vector<float> LoginStateItem::DayHeights(std::span<const int> extraLines) {
    if (extraLines.empty()) return {};
    const int last = static_cast<int>(extraLines.size()) - 1;
    // What a card's lines need of its height; nothing for a card of one reward, which its step always holds.
    const auto needed = [&](int index) {
        // The first card shows no progress bar, so it needs 24 less than a later card with as many
        // lines.
        const int lines = extraLines[index];
        return lines > 0
                   ? BaseHeight + (index > 0 ? ProgressBarHeight : 0) + HeightPerRewardLine * static_cast<float>(lines)
                   : 0.0f;
    };
    // The last day keeps its step's height unless a card needs more with the least rise after it, so that the row
    // stands no taller than before; the days below it rise evenly by as much of a step as lets each card hold its
    // lines.
    float top = StepHeight(last);
    // Reserving the least rise for each day that follows guarantees that the rise worked out below
    // never falls under LeastRise.
    for (int index = 0; index < last; ++index)
        top = std::max(top, needed(index) + LeastRise * static_cast<float>(last - index));
    // The last card has no day after it, so it needs room for its own lines only.
    top = std::max(top, needed(last));
    float rise = HeightPerDay;
    // Takes the smallest rise that any card allows. The loop stops before the last day, which also
    // keeps the divisor at 1 or more.
    for (int index = 0; index < last; ++index)
        rise = std::min(rise, (top - needed(index)) / static_cast<float>(last - index));

    std::vector<float> heights;
    // Counted down from the top, so the last card gets exactly `top` and the others fall below it
    // evenly.
    for (int index = 0; index <= last; ++index) heights.push_back(top - rise * static_cast<float>(last - index));
    return heights;
}

void LoginStateItem::Initialize(int day, const std::string& items, int index, float height, const std::string& more) {
    dayText->SetText(Localized("Day") + " " + std::to_string(day));
    for (const Ref<Text>& text : dayTexts) text->SetText(std::to_string(day));
    numberOfItem->SetText(items);
    // The extra lines are optional in a card's layout; an empty text hides the object rather than
    // leaving a blank line.
    if (moreItems) {
        moreItems->SetText(more);
        moreItems->Object().SetActive(!more.empty());
    }
    if (!stateRectTransform)
        Log::Warning("Cannot change the height of day {}: its card has no RectTransform.", day);
    else
        stateRectTransform->SetHeight(height);
    // The first card of the row has no day before it, so its bar is hidden.
    if (progressBar) progressBar->SetActive(index > 0);
}

void LoginStateItem::SetImage(const SpritePtr& sprite) {
    if (engineProcessing) engineProcessing->SetActive(false);
    rewardIcon->SetSprite(sprite);
}

void DailyLoginItem::SetDailyLoginItem(const RewardCalenderCacheItem& itemInfo, bool isLastIndex,
                                       DailyLoginContentHandler& handler, int index) {
    // Filling the card again with the same item changes nothing, not even its look; a change of
    // state goes through SetLoginVisibility. The first call always passes, since no item id is
    // stored yet.
    if (!m_LastItemId.empty() && m_LastItemId == itemInfo.itemId) return;
    m_DailyLoginContentHandler = &handler;
    m_DailyLoginReward = itemInfo;
    m_Index = itemInfo.day;
    const std::string amount = AmountText(itemInfo.amount);

    m_InventoryInformation = m_Inventory->GetInventoryInformation(itemInfo.itemId, ImageType::Thumbnail);
    // The sprite may arrive after the look has changed, so all three looks receive it, not just
    // the visible one.
    m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                   for (LoginStateItem* state :
                                                        {&*claimed, &*currentState, &*lockedState})
                                                       state->SetImage(sprite);
                                               }});
    m_LastItemId = itemInfo.itemId;
    m_LastIndex = isLastIndex;

    // Every look is filled in advance, so that SetLoginVisibility only has to switch between them.
    for (LoginStateItem* state : {&*claimed, &*currentState, &*lockedState})
        state->Initialize(m_Index, amount, index, LoginStateItem::StepHeight(index));
    Object().SetActive(true);
    SetLoginVisibility(itemInfo);
    // The card is put in its starting state first, so that it does not stand there finished while
    // its delay runs.
    itemTween->SetStateOut();
    itemTween->PlayTweenIn(index * DayStagger);
}

void DailyLoginItem::SetLoginVisibility(const RewardCalenderCacheItem& itemInfo) {
    m_DailyLoginReward = itemInfo;
    // Claimed is tested first, because a claimed day is one the player logged in on too and would
    // otherwise show as claimable.
    if (itemInfo.isClaimed) return SetAsClaimed();
    itemInfo.isDayLoggedIn ? SetAsRunning() : SetAsInComplete();
}

void DailyLoginItem::Show(LoginStateItem& state) {
    for (LoginStateItem* each : {&*claimed, &*currentState, &*lockedState}) each->SetActive(false);
    state.SetActive(true);
}

void DailyLoginItem::OnClaimReward() {
    // The look alone does not stop a claim; the flags are checked again here. What is passed on is
    // the day number, not the position in the row.
    if (m_DailyLoginReward.isClaimed || !m_DailyLoginReward.isDayLoggedIn || !m_DailyLoginContentHandler) return;
    m_DailyLoginContentHandler->DailyLoginRewardClaimed(m_Index);
}

void OnBoardingItem::Init(const Velkor::OnBoardingCachedRewardItem& item, const Velkor::OnBoardingCachedRewardItem*,
                          DailyLoginContentHandler& handler, int index, float height) {
    m_DailyLoginContentHandler = &handler;
    m_OnBoardingCachedRewardItem = item;
    // Must be set before ContentId is called below, which builds the id from it: day 3 gives
    // "OnBoarding_Day3".
    m_Index = item.day;
    const std::string amount = item.rewards.empty() ? std::string() : AmountText(item.rewards.front().amount);
    const std::string more = MoreRewardsText(item);

    // The day's own picture is used only when it has an address and a download function is set;
    // otherwise the first reward's picture is taken. A day with neither keeps the picture of its
    // prefab.
    if (!item.rewardUrl.empty() && m_RemoteContent->downloadRemoteContentEvent) {
        const std::string contentId = ContentId();
        m_RemoteContent->downloadRemoteContentEvent(
            contentId, item.rewardUrl,
            {this, [this, contentId](bool isSuccess, const std::string&, RemoteContentPtr entry) {
                 // A failed download leaves the card's picture as it was.
                 if (!isSuccess || !entry) return;
                 ContentPlayerPtr player = entry->GetContentPlayer();
                 player->ApplyContent({this, [this](SpritePtr sprite) { SetImageOnAll(sprite); }});
                 // The earlier content is released with the player that belonged to it, so this
                 // has to happen before both fields are overwritten. The same id again is not
                 // released, as it is still the one in use.
                 if (!m_LastContentId.empty() && m_LastContentId != contentId)
                     m_RemoteContent->ReleaseContent(m_LastContentId, m_ContentPlayer);
                 m_ContentPlayer = std::move(player);
                 m_LastContentId = contentId;
             }});
    } else if (!item.rewards.empty()) {
        // A day without a picture of its own shows its first reward's.
        m_InventoryInformation =
            m_Inventory->GetInventoryInformation(item.rewards.front().itemId, ImageType::Thumbnail);
        m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) { SetImageOnAll(sprite); }});
    }

    SetLoginVisibility(item);
    for (LoginStateItem* state : {&*claimed, &*currentState, &*lockedState, &*missedState})
        state->Initialize(m_Index, amount, index, height, more);
    Object().SetActive(true);
    itemTween->SetStateOut();
    // One stagger later than in the weekly calendar: the card at index 0 waits 0.1, the one at
    // index 6 waits 0.7.
    itemTween->PlayTweenIn((index + 1) * DayStagger);
}

void OnBoardingItem::OnDestroy() {
    // The id is stored only after a successful download, so an empty one means there is nothing to
    // give back.
    if (!m_LastContentId.empty()) m_RemoteContent->ReleaseContent(m_LastContentId, m_ContentPlayer);
    m_InventoryInformation.reset();
}

void OnBoardingItem::SetImageOnAll(const SpritePtr& sprite) {
    for (LoginStateItem* state : {&*claimed, &*currentState, &*lockedState, &*missedState}) state->SetImage(sprite);
}

void OnBoardingItem::SetLoginVisibility(const Velkor::OnBoardingCachedRewardItem& item) {
    m_OnBoardingCachedRewardItem = item;
    // The order decides: claimed wins over missed, and missed wins over logged in, so a day that
    // has been missed never shows as claimable.
    if (item.isClaimed) return SetAsClaimed();
    if (IsMissed(item)) return SetAsMissed();
    item.isDayLoggedIn ? SetAsRunning() : SetAsInComplete();
}

void OnBoardingItem::Show(LoginStateItem& state) {
    for (LoginStateItem* each : {&*claimed, &*currentState, &*lockedState, &*missedState}) each->SetActive(false);
    state.SetActive(true);
}

void OnBoardingItem::OnBoardingClaim() {
    const auto& item = m_OnBoardingCachedRewardItem;
    // Mirrors the order in SetLoginVisibility: only the running look leads to a claim.
    if (!m_DailyLoginContentHandler || !item.isDayLoggedIn || item.isClaimed || IsMissed(item)) return;
    // Brings the card to the end of its entrance, in case it is pressed while still moving in.
    itemTween->SetStateIn();
    m_DailyLoginContentHandler->OnBoardingClaimed(m_Index);
}

void OnBoardingItem::OnShowMore() {
    // The day's own rewards and amounts: what the player already holds would say nothing of the day.
    MultiRewardInformationViewData data;
    for (const OnBoardingRewardItem& reward : m_OnBoardingCachedRewardItem.rewards) {
        if (reward.itemId.empty()) continue;
        data.inventoryItems.push_back({.Id = reward.itemId, .Type = reward.type, .Amount = reward.amount});
    }
    // Rewards without an id are left out above; when none remain, no popup opens.
    if (data.inventoryItems.empty()) return;
    ViewManagerOf(ViewLayer::Global)->ShowView<MultiRewardInformationView>(std::move(data));
}

void OnBoardingItem::ClaimDailyRewardResponse(int rewardedDay) {
    if (rewardedDay == m_Index) SetAsClaimed();
}

DateTime DailyLoginContentHandler::PeriodEnd(const DailyLoginConfig& config) {
    return config.onBoardingConfig.isOnBoardingStarting ? config.onBoardingConfig.onBoardingExpireTime
                                                        : config.calendarWeek.weekExpireTime;
}

ScriptableTimer& DailyLoginContentHandler::DayEndTimer() {
    const Asset<ScriptableTimerManager> timers;
    const DateTime end = PeriodEnd(Asset<DailyLoginRewardScriptableData>()->Value());
    // Converted to local time because PeriodEnd is in local time; the two are compared and then
    // given to the timer together.
    const DateTime now = Asset<DateTimeVariable>()->Value().ToLocalTime();
    ScriptableTimer& timer = timers->GetTimer(DayTimerId);
    // A running countdown is shared as it is, and a period already over starts none, so callers
    // may receive a timer that is not running.
    if (timer.IsRunning() || end <= now) return timer;
    // The reference taken above belongs to the timer being disposed of, so from here on only the
    // one StartTimer returns is used.
    timers->DisposeTimer(DayTimerId);
    return timers->StartTimer(DayTimerId, now, end);
}

void DailyLoginContentHandler::OnEnable() {
    m_Data->claimDailyRewardCalendarDayResponse.Add(this, &DailyLoginContentHandler::ClaimDailyRewardResponse);
    m_Data->claimOnBoardingDayResponse.Add(this, &DailyLoginContentHandler::OnBoardingClaimedResponse);
    // SetOnBoardingData only appends its cards, so the old ones must be gone before OnTabChange
    // builds the row.
    ClearItems();
    OnTabChange(m_SelectedTabIndex);
}

void DailyLoginContentHandler::OnDisable() {
    m_Data->claimDailyRewardCalendarDayResponse.RemoveAll(this);
    m_Data->claimOnBoardingDayResponse.RemoveAll(this);
    ClearItems();
}

void DailyLoginContentHandler::OnTabChange(int tabIndex) {
    // The data decides which calendar is shown, not the tab: the index is merely remembered and
    // passed on.
    const bool isOnBoarding = m_Data->Value().onBoardingConfig.isOnBoardingStarting;
    onBoardingContent->SetActive(isOnBoarding);
    dailyRewardContent->SetActive(!isOnBoarding);
    if (weekName) weekName->SetText(Localized(isOnBoarding ? "OnBoarding" : "Weekly"));
    m_SelectedTabIndex = tabIndex;
    isOnBoarding ? SetOnBoardingData() : SetDailyRewardData(tabIndex);
}

void DailyLoginContentHandler::SetDailyRewardData(int) {
    // The weekly cards are cleared here, at each build; ClearItems deals with the onboarding cards
    // only.
    for (const Ref<DailyLoginItem>& item : dailyLoginContentItems) {
        if (item) item->Object().Destroy();
    }
    dailyLoginContentItems.clear();
    const DailyLoginConfig& config = m_Data->Value();
    const WeeklyRewardConfig* week = config.dailyRewardCalender.Week(config.calendarWeek.currentActiveWeek);
    if (!week) return;

    const int days = static_cast<int>(week->weeklyRewards.size());
    int today = 0;
    bool isAnyClaimable = false;
    for (int index = 0; index < days; ++index) {
        const RewardCalenderCacheItem& entry = week->weeklyRewards[index];
        const Ref<DailyLoginItem> item =
            Copy(*loginItemPrefab, {dailyLoginItemContainer})->GetComponent<DailyLoginItem>();
        dailyLoginContentItems.push_back(item);
        item->SetDailyLoginItem(entry, index == days - 1, *this, index);
        // Ends as the last logged-in day in the list's order. With days 1 to 3 of 7 logged in the
        // pill reads "3 / 7"; with none, 0 hides it.
        if (entry.isDayLoggedIn) today = entry.day;
        isAnyClaimable = isAnyClaimable || entry.IsClaimable();
    }
    claimRewardButton->SetActive(isAnyClaimable);
    ShowDay(today, days);
}

void DailyLoginContentHandler::ShowDay(int day, int days) {
    // The day reached stays shown once its reward is claimed, after a restart too.
    dayIndicator->SetText(day > 0 ? FormatText("{0} / {1}", day, days) : std::string());
    dayIndicator->Object().SetActive(day > 0);
}

void DailyLoginContentHandler::SetOnBoardingData() {
    if (onBoardingFooter) onBoardingFooter->SetActive(true);
    const auto& items = m_Data->Value().onBoardingConfig.onBoardingItems;
    const int days = static_cast<int>(items.size());
    int today = 0;
    bool isAnyClaimable = false;
    std::vector<int> extraLines;
    // The heights depend on the whole row, so the lines of all days are counted before the first
    // card is made. The size is cast to int before 1 is taken off, so a day without rewards gives
    // -1, raised to 0, instead of wrapping round to a huge number.
    for (const OnBoardingCachedRewardItem& entry : items)
        extraLines.push_back(std::max(static_cast<int>(entry.rewards.size()) - 1, 0));
    const std::vector<float> heights = LoginStateItem::DayHeights(extraLines);
    for (int index = 0; index < days; ++index) {
        const OnBoardingCachedRewardItem& entry = items[index];
        const Ref<OnBoardingItem> item =
            Copy(*onBoardingItemPrefab, {onBoardingContentParent})->GetComponent<OnBoardingItem>();
        // The days follow the fixed first element in their order, which reads from day 1.
        item->Object().SetSiblingIndex(firstOnBoardingStaticItem->SiblingIndex() + 1 + index);
        item->Init(entry, index + 1 < days ? &items[index + 1] : nullptr, *this, index, heights[index]);
        if (entry.isDayLoggedIn) today = entry.day;
        // The button follows the rule OnClaimOnBoardingReward uses to pick a day, so it shows only
        // when there is one to claim.
        isAnyClaimable = isAnyClaimable || (entry.IsClaimable() && !IsMissed(entry));
        m_OnBoardingItems.push_back(item);
    }
    claimOnBoardingRewardButton->SetActive(isAnyClaimable);
    ShowDay(today, days);
}

void DailyLoginContentHandler::ClearItems() {
    for (const Ref<OnBoardingItem>& item : m_OnBoardingItems) {
        if (item) item->Object().Destroy();
    }
    m_OnBoardingItems.clear();
}

void DailyLoginContentHandler::SetResetTime(const ScriptableTimer& timer) {
    const TimeSpan left = timer.GetTimeSpan();
    // The time left at the first call becomes the full length of the bar, which therefore starts
    // empty. If 10 hours were left then and 4 are left now, the fill is 1 - 4 / 10 = 0.6. A later
    // countdown longer than the first would give a negative share, which the clamp turns into 0.
    if (!m_IsTotalSecondsInitialized) {
        m_IsTotalSecondsInitialized = true;
        m_TotalDuration = left;
    }
    resetTime->SetText(FormatPeriodLeft(left));
    const double total = m_TotalDuration.TotalSeconds();
    // A period first seen at its end counts as run out.
    const double share = total > 0 ? 1 - left.TotalSeconds() / total : 1;
    remainingTimerSlider->SetFillAmount(static_cast<float>(std::clamp(share, 0.0, 1.0)));
}

// Claims one day for each press, the first claimable in the week's order; the button stays while
// others are left.
void DailyLoginContentHandler::OnClaimLoginReward() {
    const WeeklyRewardConfig* week = m_Data->Value().ActiveWeek();
    if (week) {
        for (const RewardCalenderCacheItem& entry : week->weeklyRewards) {
            if (entry.IsClaimable()) return DailyLoginRewardClaimed(entry.day);
        }
    }
    Log::Error("No reward to claim");
}

void DailyLoginContentHandler::DailyLoginRewardClaimed(int day) {
    Asset(Events::Processing)->Raise(true);
    // With no claim function set, the panel answers itself with a failure, so that the processing
    // event is lowered again and the player sees the error.
    if (!m_Data->claimDailyRewardCalendarDay) return ClaimDailyRewardResponse(false, {});
    m_Data->claimDailyRewardCalendarDay(day);
}

void DailyLoginContentHandler::OnClaimOnBoardingReward() {
    for (const OnBoardingCachedRewardItem& entry : m_Data->Value().onBoardingConfig.onBoardingItems) {
        // Missed days are passed over even if their entry counts as claimable.
        if (entry.IsClaimable() && !IsMissed(entry)) return OnBoardingClaimed(entry.day);
    }
    Log::Error("No reward to claim");
}

void DailyLoginContentHandler::OnBoardingClaimed(int day) {
    Asset(Events::Processing)->Raise(true);
    // As for the weekly claim, a failure is reported at once, since no response would come to
    // lower the processing event.
    if (!m_Data->claimOnBoardingDay) return OnBoardingClaimedResponse(false, {});
    m_Data->claimOnBoardingDay(day);
}

void DailyLoginContentHandler::ClaimDailyRewardResponse(bool isClaimed, const std::string&) {
    Asset(Events::Processing)->Raise(false);
    if (!isClaimed) return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Error);
    // Reads the stored calendar rather than the response, so the data must already hold the claim
    // when the response is raised.
    const WeeklyRewardConfig* week = m_Data->Value().ActiveWeek();
    bool isAnyLeft = false;
    if (week) {
        for (const Ref<DailyLoginItem>& item : dailyLoginContentItems) {
            // Cards and entries are paired by day number; a card whose day is no longer in the
            // week keeps its look.
            const auto entry =
                std::ranges::find(week->weeklyRewards, item->DailyLoginReward().day, &RewardCalenderCacheItem::day);
            if (entry != week->weeklyRewards.end()) item->SetLoginVisibility(*entry);
        }
        isAnyLeft = std::ranges::any_of(week->weeklyRewards, &LoginDayState::IsClaimable);
    }
    claimRewardButton->SetActive(isAnyLeft);
}

void DailyLoginContentHandler::OnBoardingClaimedResponse(bool isClaimed, const std::string&) {
    Asset(Events::Processing)->Raise(false);
    if (!isClaimed) return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Error);
    const auto& entries = m_Data->Value().onBoardingConfig.onBoardingItems;
    for (const Ref<OnBoardingItem>& item : m_OnBoardingItems) {
        // Goes over all the cards, not just the claimed one, so any other day whose flags changed
        // in the meantime is brought up to date too.
        const auto entry = std::ranges::find(entries, item->CachedRewardItem().day, &OnBoardingCachedRewardItem::day);
        if (entry != entries.end()) item->SetLoginVisibility(*entry);
    }
    claimOnBoardingRewardButton->SetActive(std::ranges::any_of(
        entries, [](const OnBoardingCachedRewardItem& entry) { return entry.IsClaimable() && !IsMissed(entry); }));
}

void DailyLoginContentHandler::OnHelpButtonClicked() {
    const bool isOnBoarding = m_Data->Value().onBoardingConfig.isOnBoardingStarting;
    GlobalUI()->ShowMessageView(MessageType::Notification, Localized("Daily Login"),
                                Localized(isOnBoarding ? "OnBoarding Message" : "Daily Login Message"));
}

}  // namespace NORV::Velkor
