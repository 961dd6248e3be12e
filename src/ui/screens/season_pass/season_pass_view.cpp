/*
 * Fills a track with one item per season pass tier and keeps one selected reward shown in a detail
 * area. The handler gives the list its tier count and fills cells on request in `ProvideData`; an
 * item then splits its tier's rewards into a free and a paid row and fills their cells. A tap
 * travels back from cell to handler, which stores the selection and has the items redraw their
 * highlight from it. Claiming goes out through a callback in the season data, and a successful
 * answer refills the items. Cells, items and handler share pointers into the current pass
 * configuration rather than copies.
 */
#include "ui/screens/season_pass/season_pass_view.h"

#include <algorithm>

#include "economy/data/game_inventory_data.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/season_pass/season_pass_common.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// The fewest reward columns that a tier is wide.
constexpr size_t MinimumRewardColumns = 2;

// Returns a reference, and callers keep addresses of its tiers and rewards. Those addresses also
// serve as identity when the selection is compared, so the tier and reward vectors must not
// reallocate while items hold them.
const SeasonPassConfig& CurrentPass() {
    return Asset<SeasonPassData>()->GetCurrentSeasonPassConfig();
}

int CurrentPoints() {
    return Asset<SeasonPassData>()->Value().seasonPlayerConfig.currentSeasonPoints;
}

}  // namespace

// Three conditions must hold together. A premium reward in an unlocked tier without the pass gives
// false, while a free reward in the same tier gives true until it is claimed.
bool IsClaimable(const SeasonPassTierConfig& tier, const SeasonPassTierReward& reward, bool isPassOwned) {
    return !reward.isClaimed && tier.isTierUnlocked && (reward.isFreeReward || isPassOwned);
}

// Only the centre is followed, not the size. Once hidden for want of a target, the object has to
// be activated again by whoever sets a new one, as `SetProgress` does.
void FollowUIRect::OnLateFrame() {
    if (!m_TargetRect) return Object().SetActive(false);
    followerRectTransform->SetWorldPosition(m_TargetRect->WorldRect().Center());
}

void SeasonPassReward::InitializeItem(const SeasonPassTierReward& tierReward, SeasonPassHandler& handler,
                                      SeasonPassItem& item) {
    // Cells are reused for other rewards, so the picture of the previous one is let go before its
    // handle is overwritten below.
    LetGoOfPicture(m_InventoryInformation);
    Object().SetActive(true);
    m_TierReward = &tierReward;
    m_SeasonPassItem = &item;
    m_SeasonPassHandler = &handler;
    amount->SetText(std::to_string(tierReward.amount));
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(tierReward.id, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](const std::shared_ptr<Sprite>& sprite) { reward->SetSprite(sprite); }});

    const SeasonPassTierConfig& tier = *item.SeasonPassTierConfig();
    const bool isOwned = CurrentPass().isPassPurchased;
    const bool isClaimable = IsClaimable(tier, tierReward, isOwned);
    // The padlock is for premium rewards in a tier that is already reached but whose pass is not
    // owned. Rewards of a locked tier show no icon here, and a claimed one shows the same widget
    // with `unlockIcon` instead.
    const bool isPremiumLocked = !tierReward.isClaimed && tier.isTierUnlocked && !tierReward.isFreeReward && !isOwned;
    seasonPassClaimIndicator->SetActive(isClaimable);
    disableItem->SetActive(tierReward.isClaimed);
    disabledCanvasGroup->SetAlpha(tierReward.isClaimed ? ClaimedRewardAlpha : 1);
    lockStatus->Object().SetActive(tierReward.isClaimed || isPremiumLocked);
    lockStatus->SetIcon(tierReward.isClaimed ? unlockIcon : lockIcon);
}

void SeasonPassReward::Select(bool isSelected) {
    selected->SetActive(isSelected);
    selectedRect->SetLocalScale(isSelected ? Vector3(1.1f, 1.1f, 1) : Vector3(1));
}

void SeasonPassReward::OnSelect() {
    // A cell that was never filled has none of these pointers, so a tap on it does nothing.
    if (m_SeasonPassHandler && m_SeasonPassItem && m_TierReward)
        m_SeasonPassHandler->SelectTier(*m_SeasonPassItem, *m_TierReward);
}

void SeasonPassReward::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void SeasonPassItem::InitializeItem(const Velkor::SeasonPassTierConfig& tier, SeasonPassHandler& handler,
                                    bool isLastIdx) {
    itemNumber->SetText(std::to_string(tier.tierIndex + 1));
    itemNumber->SetColor(tier.isTierUnlocked ? UnlockedTierNumber : LockedTierNumber);
    selectedRectItem->SetActive(tier.isTierUnlocked);
    unlockedRectItem->SetActive(!tier.isTierUnlocked);

    // Both pointers must be set before `FillRow`: it dereferences the handler, and each cell reads
    // the tier back through this item.
    m_SeasonPassTierConfig = &tier;
    m_SeasonPassHandler = &handler;
    // Every pooled cell is hidden first, because the last tier shown here may have had more
    // rewards; `FillRow` turns on just the ones it needs.
    for (const Ref<SeasonPassReward>& cell : m_FreeRewards) cell->Object().SetActive(false);
    for (const Ref<SeasonPassReward>& cell : m_PaidRewards) cell->Object().SetActive(false);
    std::vector<const SeasonPassTierReward*> free, paid;
    for (const SeasonPassTierReward& reward : tier.tierRewards) (reward.isFreeReward ? free : paid).push_back(&reward);
    FillRow(m_FreeRewards, *freeRewardContainer, free);
    FillRow(m_PaidRewards, *paidRewardContainer, paid);

    // A tier is at least two rewards wide, so that its number, lock and bar fit on its band.
    const float rows = static_cast<float>(std::max({free.size(), paid.size(), MinimumRewardColumns}));
    // `rows` counts columns here, with a gap on both outer sides as well as between cells. With
    // the default sizes, two columns give 112 * 2 + 8 * 3 = 248, and three give 368.
    RectTransform::Of(Object()).SetWidth(rewardWidth * rows + rewardSpacing * (rows + 1));
    slider->SetActive(!isLastIdx);
    SetProgress(tier.tierIndex);
    Select();
}

// The pool only grows: a missing cell is created once and kept for later tiers. Surplus cells are
// left untouched, so the caller must have hidden them.
void SeasonPassItem::FillRow(std::vector<Ref<SeasonPassReward>>& cells, SceneObject& container,
                             const std::vector<const SeasonPassTierReward*>& rewards) {
    for (size_t index = 0; index < rewards.size(); ++index) {
        if (index >= cells.size()) {
            const Ref<SceneObject> cell = container.CreateChild("Reward", seasonPassReward);
            cells.push_back(cell->GetComponent<SeasonPassReward>());
        }
        cells[index]->InitializeItem(*rewards[index], *m_SeasonPassHandler, *this);
    }
}

// Draws the bar in three states: full at or above the tier's cumulative points, partial within the
// span below that, otherwise empty. The empty state may also bring the buy button to this item.
void SeasonPassItem::SetProgress(int i) {
    const std::vector<Velkor::SeasonPassTierConfig>& tiers = CurrentPass().tierConfigs;
    const int n = static_cast<int>(tiers.size());
    const int points = CurrentPoints();
    const int cumulative = CumulativeTierPoints(CurrentPass(), i);
    if (points >= cumulative) return fillSlider->SetFillAmount(1);
    // The last tier has no following tier to measure with, and its slider has already been hidden
    // by `InitializeItem`.
    if (i + 1 >= n) return;
    if (m_IsItemTierItemShown) ReleaseBuyTier();

    const int next = tiers[i + 1].maxTierPoints;
    const int before = cumulative - next;
    // With a cumulative value of 300 and `next` of 100, the span starts at 200, so 250 points fill
    // half the bar.
    if (points >= before) return fillSlider->SetFillAmount(next > 0 ? static_cast<float>(points - before) / next : 1);
    fillSlider->SetFillAmount(0);
    // Places the button on an item just ahead of the player, never on the last three tiers. If
    // tiers take 100 points each and this item's cumulative value is 500, `before` is 400 and the
    // button appears from 300 to 399 points.
    if (i + 3 < n && points >= before - tiers[i + 3].maxTierPoints && buyTierButton) {
        m_IsItemTierItemShown = true;
        // Over the tier's bar, beside its number and lock.
        buyTierButton->SetTargetRect(&RectTransform::Of(*slider));
        // Activated after the target is set, since a follower without a target switches itself off
        // at the end of the frame.
        buyTierButton->Object().SetActive(true);
    }
}

void SeasonPassItem::ReleaseBuyTier() {
    // Another item may have pointed the button at its own slider since. Comparing the target keeps
    // this item from hiding a button it no longer holds.
    if (buyTierButton && buyTierButton->TargetRect() == &RectTransform::Of(*slider)) {
        buyTierButton->SetTargetRect({});
        buyTierButton->Object().SetActive(false);
    }
    m_IsItemTierItemShown = false;
}

// Compares reward addresses, not ids, so two tiers that grant the same reward are not highlighted
// together. Hidden pool cells are skipped, as they may still point at an earlier tier's reward.
void SeasonPassItem::Select() {
    if (!m_SeasonPassHandler) return;
    const SeasonPassTierReward* chosen = m_SeasonPassHandler->SelectedTierReward();
    for (const Ref<SeasonPassReward>& cell : m_FreeRewards) {
        if (cell->Object().IsActiveSelf()) cell->Select(chosen && cell->TierReward() == chosen);
    }
    if (!chosen) return;
    for (const Ref<SeasonPassReward>& cell : m_PaidRewards) {
        if (cell->Object().IsActiveSelf()) cell->Select(cell->TierReward() == chosen);
    }
}

void SeasonPassItem::OnDisable() {
    if (m_IsItemTierItemShown) ReleaseBuyTier();
}

void SeasonPassHandler::OnEnable() {
    // Set-up runs on the first enable only; later enables keep the list, its cells and the
    // selection.
    if (m_IsSetUp) return;
    m_IsSetUp = true;
    SetUp();
}

void SeasonPassHandler::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void SeasonPassHandler::SetUp() {
    const SeasonPassConfig& pass = CurrentPass();
    // Must come before the list calls below, because `TierCount` and `ProvideData` both read this
    // pointer. The completed flag is also worked out first, as `SelectDefault` depends on it.
    m_SeasonPassTierConfigs = &pass.tierConfigs;
    m_IsSeasonPassCompleted = true;
    int current = 0;
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        for (const SeasonPassTierReward& reward : tier.tierRewards) m_IsSeasonPassCompleted &= reward.isClaimed;
        // Takes the highest unlocked index. With no tier unlocked it stays 0, so the label reads
        // 1.
        if (tier.isTierUnlocked) current = std::max(current, tier.tierIndex);
    }
    selectedSeasonPassIndex->SetText(std::to_string(current + 1));

    List().SetTotalCount(TierCount());
    List().RefillCells();
    // Scrolls towards the first locked tier only while nothing is selected; an existing selection
    // leaves the track where it is.
    if (!m_SelectedSeasonPassTierReward) {
        const auto locked =
            std::ranges::find_if(pass.tierConfigs, [](const auto& tier) { return !tier.isTierUnlocked; });
        if (locked != pass.tierConfigs.end()) List().ScrollToCell(locked->tierIndex - 1, 0.3f);
    }
    SetClaimAllVisibility();
}

void SeasonPassHandler::SetClaimAllVisibility() {
    const SeasonPassConfig& pass = CurrentPass();
    bool canClaim = false;
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        for (const SeasonPassTierReward& reward : tier.tierRewards)
            canClaim |= IsClaimable(tier, reward, pass.isPassPurchased);
    }
    claimAll->SetActive(canClaim);
    noRewards->Object().SetActive(!canClaim);
}

void SeasonPassHandler::ProvideData(SceneObject& cell, int index) {
    // The lookup inserts an empty entry for a new cell, which stays empty if the cell has no
    // `SeasonPassItem`. That is why loops over this map test each item for null.
    Ref<SeasonPassItem>& item = m_CachedItems[&cell];
    if (!item) {
        item = cell.GetComponent<SeasonPassItem>();
        if (!item) return;
        m_SeasonPassTierItems.push_back(item);
    }
    if (!m_SeasonPassTierConfigs || index < 0 || index >= TierCount()) return;
    item->InitializeItem((*m_SeasonPassTierConfigs)[index], *this, index + 1 == TierCount());
    // Tried again with each filled cell until something is selected, because the wanted tier may
    // not have an item yet.
    if (!m_SelectedSeasonPassTierReward) SelectDefault();
}

void SeasonPassHandler::SelectDefault() {
    const SeasonPassConfig& pass = CurrentPass();
    const auto shownItem = [this](const SeasonPassTierConfig& tier) -> Ref<SeasonPassItem> {
        for (const Ref<SeasonPassItem>& item : m_SeasonPassTierItems) {
            if (item && item->Object().IsActiveSelf() && item->SeasonPassTierConfig() == &tier) return item;
        }
        return {};
    };
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        for (const SeasonPassTierReward& reward : tier.tierRewards) {
            // Skips the kind of reward that is not wanted: an owner of the pass gets the first
            // unclaimed premium reward, anyone else the first unclaimed free one. Whether the tier
            // is unlocked plays no part.
            if (reward.isClaimed || reward.isFreeReward == pass.isPassPurchased) continue;
            if (const Ref<SeasonPassItem> item = shownItem(tier)) return SelectTier(*item, reward);
        }
    }
    // Reached when no shown item offers a match. Only a fully claimed pass falls back, to the
    // first reward of the most recently created item, which need not be the last tier.
    if (!m_IsSeasonPassCompleted || m_SeasonPassTierItems.empty()) return;
    const Ref<SeasonPassItem> last = m_SeasonPassTierItems.back();
    const SeasonPassTierConfig* tier = last ? last->SeasonPassTierConfig() : nullptr;
    if (tier && !tier->tierRewards.empty()) SelectTier(*last, tier->tierRewards.front());
}

void SeasonPassHandler::SelectTier(SeasonPassItem& item, const SeasonPassTierReward& tierReward) {
    // The selection is stored before the loop, since each item's `Select` reads it back from this
    // handler. All cached items are visited so that the previously chosen cell loses its
    // highlight.
    m_SelectedSeasonPassItem = &item;
    m_SelectedSeasonPassTierReward = &tierReward;
    for (const auto& [cell, cached] : m_CachedItems) {
        if (cached) cached->Select();
    }
    if (amount) amount->SetText(std::to_string(tierReward.amount));
    if (loader) loader->SetActive(false);
    // Hidden until the new sprite arrives, so that the old picture does not stand beside the new
    // amount.
    if (reward) reward->Object().SetActive(false);
    LetGoOfPicture(m_InventoryInformation);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(tierReward.id, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, [this](const std::shared_ptr<Sprite>& sprite) {
                                                   if (loader) loader->SetActive(false);
                                                   if (!reward) return;
                                                   reward->Object().SetActive(true);
                                                   reward->SetSprite(sprite);
                                               }});
}

void SeasonPassHandler::ClaimAllTier() {
    // Checked before `Processing` is raised, because without a callback no answer would come to
    // lower it again.
    if (!m_SeasonPassData->claimAllTierRewards)
        return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
    Asset(Events::Processing)->Raise(true);
    m_SeasonPassData->claimAllTierRewards({this, &SeasonPassHandler::OnSeasonPassResponse});
}

void SeasonPassHandler::OnSeasonPassResponse(bool isPurchased, const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    // Runs for a failed claim too, so the button always matches the current data.
    SetClaimAllVisibility();
    if (!isPurchased) return GlobalUI()->ShowToastMessageView(AnswerMessageKey(message), MessageType::Warning);
    for (const auto& [cell, item] : m_CachedItems) {
        const SeasonPassTierConfig* tier = item ? item->SeasonPassTierConfig() : nullptr;
        if (tier)
            item->InitializeItem((*m_SeasonPassTierConfigs)[tier->tierIndex], *this,
                                 tier->tierIndex + 1 == TierCount());
    }
}

void SeasonPassView::OnViewShown() {
    const SeasonConfiguration& season = m_SeasonPassData->Value();
    const SeasonPassConfig& pass = season.seasonGameConfig.seasonPassConfig;
    seasonPassName->SetText(SeasonPassName(pass, true));
    // The view can be shown repeatedly; stopping the earlier routine keeps two countdowns from
    // writing to the same text.
    m_Countdown.Stop();
    m_Countdown =
        StartRoutine(SeasonCountdown(seasonPassTime, DateTime(season.seasonGameConfig.endDate)), "StartCountdown");
    buySeasonPass->SetActive(!pass.isPassPurchased);
    const int points = season.seasonPlayerConfig.currentSeasonPoints;
    const int most = season.seasonGameConfig.maxSeasonPoints;
    seasonPassPoint->SetText(std::to_string(points) + "/" + std::to_string(most));
    // A season with no maximum shows an empty bar instead of dividing by zero; 450 of 1000 points
    // gives 0.45.
    fillSlider->SetFillAmount(most > 0 ? static_cast<float>(points) / static_cast<float>(most) : 0);
}

void SeasonPassView::OnBackButtonClicked() {
    ContextUIManager()->ShowView<HomeView>();
    Hide(false, false);
}

void SeasonPassView::OnBuySeasonPass() {
    Hide(true, false);
    // Passes this view's type along with the tab, so the shop knows which screen it was opened
    // from.
    ContextUIManager()->ShowView<ShopView>(
        ShopViewData{.tabIndex = ShopTab::SeasonPass, .fromBaseView = TypeId::Of<SeasonPassView>()});
}

void SeasonPassView::OnTire() {
    Hide(false, false);
    ContextUIManager()->ShowView<SeasonPassTierView>();
}

}  // namespace NORV::Velkor
