/*
 * Shows a season pass as a list of tier cells with a detail panel for the chosen reward. The
 * handler feeds the list through ProvideData, which binds a cell to a tier; a tap on a cell goes
 * back to the handler, which records the choice and has the cells redraw their marks. Cells point
 * into the season data's tier list and do not own it, so that list must stay in place while they
 * are bound. The view around them runs the season countdown and leads to the shop, tier and home
 * screens.
 */
#include "ui/screens/season_pass/old_season_pass_view.h"

#include "economy/data/game_inventory_data.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/season_pass/season_pass_common.h"
#include "ui/screens/season_pass/season_pass_view.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

// Binds the cell to a tier and may run many times on the same cell, for another tier or after a
// claim. Whatever depends on the tier is therefore set again here, including the selection mark.
void OldSeasonPassTierItem::InitializeItem(const Velkor::SeasonPassTierConfig& tier, OldSeasonPassHandler& handler,
                                           bool isLastIdx) {
    LetGoOfPicture(m_InventoryInformation);
    m_SeasonPassTierConfig = &tier;
    // Tier indexes start at zero but are shown from one, so tierIndex 0 reads "1".
    itemNumber->SetText(std::to_string(tier.tierIndex + 1));
    itemNumber->SetColor(tier.isTierUnlocked ? UnlockedTierNumber : LockedTierNumber);
    selectedRectItem->SetActive(tier.isTierUnlocked);
    // Only the first reward of a tier is shown. The pointer is null for a tier without rewards,
    // and the code that uses it tests for that.
    m_TierReward = tier.tierRewards.empty() ? nullptr : &tier.tierRewards.front();
    amount->SetText(m_TierReward ? std::to_string(m_TierReward->amount) : std::string());
    slider->SetActive(!isLastIdx);

    const SeasonPassConfig& pass = Asset<SeasonPassData>()->GetCurrentSeasonPassConfig();
    const int points = Asset<SeasonPassData>()->Value().seasonPlayerConfig.currentSeasonPoints;
    const int i = tier.tierIndex;
    // The bar shows progress from this tier to the next, so the last tier has none, and skipping
    // it keeps i + 1 inside tierConfigs.
    if (!isLastIdx) {
        const int from = CumulativeTierPoints(pass, i), to = CumulativeTierPoints(pass, i + 1);
        const int span = pass.tierConfigs[i + 1].maxTierPoints;
        // With from at 100, to at 300 and a span of 200, 150 points fill 0.25 of the bar. The cast
        // to float prevents integer division, which would drop the fraction.
        fillSlider->SetFillAmount(points >= to ? 1 : points < from ? 0 : static_cast<float>(points - from) / span);
    }
    lockStatus->Object().SetActive(false);
    // Must be set before Select() below, which reads the current choice from the handler.
    m_OldSeasonPassHandler = &handler;
    if (m_TierReward) {
        m_InventoryInformation =
            Asset<GameInventoryData>()->GetInventoryInformation(m_TierReward->id, ImageType::Thumbnail);
        m_InventoryInformation->GetInventoryImage(
            {this, [this](const std::shared_ptr<Sprite>& sprite) { reward->SetSprite(sprite); }});
    }
    Select();
}

// Works out the mark from the handler's selected index, not from the cell, so the mark follows the
// tier when cells are reused. If tier 3 is chosen and its cell is bound to tier 8, that cell turns
// deselected.
void OldSeasonPassTierItem::Select() {
    if (!m_OldSeasonPassHandler || !m_OldSeasonPassHandler->SelectedOldPassItem()) {
        selected->SetActive(false);
        deselected->SetActive(true);
        return;
    }
    m_IsSelected =
        m_SeasonPassTierConfig && m_OldSeasonPassHandler->SelectedItemIndex() == m_SeasonPassTierConfig->tierIndex;
    selected->SetActive(m_IsSelected);
    deselected->SetActive(!m_IsSelected);
}

void OldSeasonPassTierItem::OnSelect() {
    if (m_OldSeasonPassHandler) m_OldSeasonPassHandler->SelectTier(*this);
}

void OldSeasonPassTierItem::TierClaimed(bool isClaimed) {
    disableItem->Object().SetActive(isClaimed);
    disabledCanvasGroup->SetAlpha(isClaimed ? ClaimedRewardAlpha : 1);
}

void OldSeasonPassTierItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void OldSeasonPassHandler::OnEnable() {
    // Later enables skip the setup, so the list is not refilled each time.
    if (m_IsSetUp) return;
    m_IsSetUp = true;
    const SeasonConfiguration& season = m_SeasonPassData->Value();
    // Has to come before RefillCells(), because ProvideData binds nothing while this pointer is
    // null.
    m_SeasonPassTierConfigs = &season.seasonGameConfig.seasonPassConfig.tierConfigs;
    selectedSeasonPassIndex->SetText("1");
    buySeasonPass->Object().SetActive(!season.seasonGameConfig.seasonPassConfig.isPassPurchased);
    seasonPassPoint->SetText(std::to_string(season.seasonPlayerConfig.currentSeasonPoints) + "/" +
                             std::to_string(season.seasonGameConfig.maxSeasonPoints));
    List().SetTotalCount(TierCount());
    List().RefillCells();
}

void OldSeasonPassHandler::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void OldSeasonPassHandler::ProvideData(SceneObject& cell, int index) {
    // The lookup adds an empty entry for a new cell, and it stays empty if the cell lacks the
    // component. Loops over m_CachedItems must therefore test for null.
    Ref<OldSeasonPassTierItem>& item = m_CachedItems[&cell];
    if (!item) {
        item = cell.GetComponent<OldSeasonPassTierItem>();
        if (!item) return;
        m_SeasonPassTierItems.push_back(item);
    }
    if (!m_SeasonPassTierConfigs || index < 0 || index >= TierCount()) return;
    item->InitializeItem((*m_SeasonPassTierConfigs)[index], *this, index + 1 == TierCount());
}

void OldSeasonPassHandler::SelectTier(OldSeasonPassTierItem& item) {
    // An unbound item gives -1, which matches no tier index counted from zero.
    m_SelectedItemIndex = item.SeasonPassTierConfig() ? item.SeasonPassTierConfig()->tierIndex : -1;
    for (const auto& [cell, cached] : m_CachedItems) {
        if (cached) cached->Select();
    }
    _mSelectedOldSeasonPassItem = &item;
    // Repeated after the selected item is stored, because Select() draws a cell as deselected
    // while the handler has no selected item. Without this call the first choice would not be
    // marked.
    item.Select();
    const SeasonPassTierReward* tierReward = item.TierReward();
    if (!tierReward) return;
    amount->SetText(std::to_string(tierReward->amount));
    // The loader stands in for the reward picture until the callback swaps them.
    loader->SetActive(true);
    reward->Object().SetActive(false);
    LetGoOfPicture(m_InventoryInformation);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(tierReward->id, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, [this](const std::shared_ptr<Sprite>& sprite) {
                                                   loader->SetActive(false);
                                                   reward->Object().SetActive(true);
                                                   reward->SetSprite(sprite);
                                               }});
}

void OldSeasonPassHandler::ClaimAllTier() {
    if (!m_SeasonPassData->claimAllTierRewards)
        return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
    // Raised before the request, so that even an immediate answer lowers it afterwards.
    // OnSeasonPassResponse lowers it on success and on failure.
    Asset(Events::Processing)->Raise(true);
    m_SeasonPassData->claimAllTierRewards({this, &OldSeasonPassHandler::OnSeasonPassResponse});
}

void OldSeasonPassHandler::OnSeasonPassResponse(bool isPurchased, const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    if (!isPurchased) return GlobalUI()->ShowToastMessageView(AnswerMessageKey(message), MessageType::Warning);
    // After a successful claim the bound cells are redrawn in place from the tier list, without
    // refilling the list. Cells with no tier yet are skipped.
    for (const auto& [cell, item] : m_CachedItems) {
        const SeasonPassTierConfig* tier = item ? item->SeasonPassTierConfig() : nullptr;
        if (tier)
            item->InitializeItem((*m_SeasonPassTierConfigs)[tier->tierIndex], *this,
                                 tier->tierIndex + 1 == TierCount());
    }
}

void OldSeasonPassView::OnViewShown() {
    const SeasonGameConfig& game = m_SeasonPassData->Value().seasonGameConfig;
    const SeasonPassConfig& pass = game.seasonPassConfig;
    // The button works while at least one tier is locked; with no tiers at all it is disabled.
    seasonPassTier->SetInteractable(
        std::ranges::any_of(pass.tierConfigs, [](const SeasonPassTierConfig& tier) { return !tier.isTierUnlocked; }));
    seasonPassName->SetText(SeasonPassName(pass, true));
    // Stops the countdown of an earlier showing, so that two routines do not write to the same
    // text.
    m_Countdown.Stop();
    m_Countdown = StartRoutine(SeasonCountdown(seasonPassTime, DateTime(game.endDate)), "StartCountdown");
}

void OldSeasonPassView::OnBackButtonClicked() {
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void OldSeasonPassView::OnBuySeasonPass() {
    Hide(true, false);
    // Passes this view's type along, so the shop knows which view opened it.
    ContextUIManager()->ShowView<ShopView>(
        ShopViewData{.tabIndex = 2, .fromBaseView = TypeId::Of<OldSeasonPassView>()});
}

void OldSeasonPassView::OnTire() {
    Hide(false, false);
    ContextUIManager()->ShowView<SeasonPassTierView>();
}

}  // namespace NORV::Velkor
