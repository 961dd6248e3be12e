#pragma once

// The login calendars: the week of daily rewards, or while a new player's first days run, the onboarding days, of which
// a day can also be missed. One panel builds either, claims a day through the calendar's data and counts down to the
// end of its period; the calendar screen and the missions screen both show it.

#include "backend/data/remote_content.h"
#include "core/data/scriptable_timer.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/inventory_information.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV::Velkor {

class DailyLoginContentHandler;

/// One look of a day: claimed, claimable, locked or missed.
class LoginStateItem final : public Component {
public:
    static constexpr float BaseHeight = 230;
    static constexpr float HeightPerDay = 20;
    static constexpr float HeightPerRewardLine = 32;
    /// What a day's progress bar takes of its card, with the space above it.
    static constexpr float ProgressBarHeight = 24;
    /// The least by which a welcome day stands taller than the day before, where cards of several rewards leave no
    /// room for a whole step: a step of the layout's grid, still seen.
    static constexpr float LeastRise = 8;

    Ref<Text> dayText, numberOfItem;
    /// The day's rewards after the first, whose amount `numberOfItem` shows under its picture: one line each.
    Ref<Text> moreItems;
    std::vector<Ref<Text>> dayTexts;
    Ref<Image> rewardIcon;
    Ref<RectTransform> stateRectTransform;
    Ref<SceneObject> progressBar, engineProcessing;

    /// The height of the day at `index` of a row in which each day stands a step taller than the one before.
    static constexpr float StepHeight(int index) { return BaseHeight + HeightPerDay * static_cast<float>(index); }
    /// The heights of a row of days of which each has `extraLines[index]` rewards after its first: each day stands
    /// taller than the one before, by a step where the cards leave room, and a card of several rewards at least as
    /// tall as their lines need, so that its picture keeps its size. The row grows no taller than its steps make it
    /// unless a card's lines need more.
    static std::vector<float> DayHeights(std::span<const int> extraLines);

    /// `index` counts from the row's first day, `height` is the card's.
    void Initialize(int day, const std::string& items, int index, float height, const std::string& more = {});
    void SetActive(bool isActive) { Object().SetActive(isActive); }
    void SetImage(const SpritePtr& sprite);
};

/// A day of the weekly calendar.
class DailyLoginItem final : public Component {
public:
    Ref<LoginStateItem> claimed, currentState, lockedState;
    Ref<UITweenPreset> itemTween;

    void SetDailyLoginItem(const RewardCalenderCacheItem& itemInfo, bool isLastIndex, DailyLoginContentHandler& handler,
                           int index);
    void SetLoginVisibility(const RewardCalenderCacheItem& itemInfo);
    void SetAsClaimed() { Show(*claimed); }
    void SetAsRunning() { Show(*currentState); }
    void SetAsInComplete() { Show(*lockedState); }
    void OnClaimReward();
    const RewardCalenderCacheItem& DailyLoginReward() const { return m_DailyLoginReward; }

private:
    void OnDestroy() override { m_InventoryInformation.reset(); }
    void Show(LoginStateItem& state);

    Asset<GameInventoryData> m_Inventory;
    RewardCalenderCacheItem m_DailyLoginReward;
    Ref<DailyLoginContentHandler> m_DailyLoginContentHandler;
    std::string m_LastItemId;
    bool m_LastIndex = false;
    int m_Index = 0;
    InventoryInformationPtr m_InventoryInformation;
};

/// A day of the onboarding calendar.
class OnBoardingItem final : public Component {
public:
    Ref<LoginStateItem> claimed, currentState, lockedState, missedState;
    Ref<UITweenPreset> itemTween;

    /// The next day's entry is not used; `height` is the day's card's, of `LoginStateItem::DayHeights`.
    void Init(const OnBoardingCachedRewardItem& item, const OnBoardingCachedRewardItem* nextItemInfo,
              DailyLoginContentHandler& handler, int index, float height);
    void SetLoginVisibility(const OnBoardingCachedRewardItem& item);
    void SetAsClaimed() { Show(*claimed); }
    void SetAsMissed() { Show(*missedState); }
    void SetAsRunning() { Show(*currentState); }
    void SetAsInComplete() { Show(*lockedState); }
    void OnBoardingClaim();
    /// Lists what the day gives, in a popup.
    void OnShowMore();
    void ClaimDailyRewardResponse(int rewardedDay);
    const OnBoardingCachedRewardItem& CachedRewardItem() const { return m_OnBoardingCachedRewardItem; }
    std::string ContentId() const { return "OnBoarding_Day" + std::to_string(m_Index); }

private:
    void OnDestroy() override;
    void Show(LoginStateItem& state);
    void SetImageOnAll(const SpritePtr& sprite);

    Asset<GameInventoryData> m_Inventory;
    Asset<RemoteContentConfigData> m_RemoteContent;
    OnBoardingCachedRewardItem m_OnBoardingCachedRewardItem;
    Ref<DailyLoginContentHandler> m_DailyLoginContentHandler;
    std::string m_LastContentId;
    int m_Index = 0;
    ContentPlayerPtr m_ContentPlayer;
    InventoryInformationPtr m_InventoryInformation;
};

class DailyLoginContentHandler final : public Component {
public:
    static constexpr const char* DayTimerId = "UntilDayEnd";

    Ref<Text> weekName, dayIndicator, resetTime;
    /// Fills as the period runs out.
    Ref<Image> remainingTimerSlider;
    std::vector<Ref<DailyLoginItem>> dailyLoginContentItems;
    Ref<SceneObject> loginItemPrefab, dailyLoginItemContainer;
    Ref<SceneObject> dailyRewardContent, onBoardingContent;
    Ref<SceneObject> onBoardingContentParent, firstOnBoardingStaticItem, onBoardingItemPrefab, onBoardingFooter;
    Ref<SceneObject> claimRewardButton, claimOnBoardingRewardButton;

    int SelectedTabIndex() const { return m_SelectedTabIndex; }
    void OnTabChange(int tabIndex);
    void SetDailyRewardData(int tabIndex);
    void SetOnBoardingData();
    /// The pill with the day reached of so many; hidden before the first.
    void ShowDay(int day, int days);
    void ClearItems();
    void SetResetTime(const ScriptableTimer& timer);
    void OnClaimLoginReward();
    void DailyLoginRewardClaimed(int day);
    void OnClaimOnBoardingReward();
    void OnBoardingClaimed(int day);
    void ClaimDailyRewardResponse(bool isClaimed, const std::string& message);
    void OnBoardingClaimedResponse(bool isClaimed, const std::string& message);
    void OnHelpButtonClicked();

    /// The end of the running period: the onboarding's while it runs, else the week's. In local time.
    static DateTime PeriodEnd(const DailyLoginConfig& config);
    /// The shared countdown to the period's end, started when it is not running and the end lies ahead. A finished
    /// countdown is let go first, so that the next period can take its id.
    static ScriptableTimer& DayEndTimer();

private:
    void OnEnable() override;
    void OnDisable() override;

    Asset<DailyLoginRewardScriptableData> m_Data;
    std::vector<Ref<OnBoardingItem>> m_OnBoardingItems;
    int m_SelectedTabIndex = 1;
    bool m_IsTotalSecondsInitialized = false;
    TimeSpan m_TotalDuration;
};

/// "01D 02H 03MIN".
std::string FormatPeriodLeft(TimeSpan left);

}  // namespace NORV::Velkor
