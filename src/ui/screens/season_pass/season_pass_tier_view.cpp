/*
 * Lets the player choose a run of locked tiers and pay for it with keys. Init gathers the rewards
 * of the locked tiers and spreads them over copied rows, and each cell registers with the handler
 * under its tier index. m_StartIdx and m_EndIdx bound the chosen run: Preselect picks its first
 * tier, while OnAdd, OnSubtract and SelectItems move its end. The price and the count are kept as
 * text in two labels, which AddToTotals reads back and rewrites. OnBuyClick sends m_EndIdx, and a
 * successful answer leads back to Preselect.
 */
#include "ui/screens/season_pass/season_pass_tier_view.h"

#include "camera_character/data/camera_data.h"
#include "economy/data/currency_data.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/log.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/time.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/season_pass/season_pass_common.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The label is the store of the running total. atoi stops at the first character that is no digit,
// so "1,200" would read as 1, and a text without a number gives 0.
int ParsedTotal(const Text& text) {
    return std::atoi(text.GetText().c_str());
}

std::string TierLabel(int number) {
    return LocalizedDynamic("Tier", number);
}

}  // namespace

void TierRewardItem::InitializeItem(const SeasonPassTierReward& tierReward, const Velkor::SeasonPassTierConfig& tier,
                                    SeasonPassTierHandler& handler, bool isSeasonPassPurchased, int index) {
    // The cell keeps pointers to the reward and the tier, not copies. Later changes to their flags
    // are seen without a new call, but the data must stay in place while the cell lives.
    m_SeasonPassTierHandler = &handler;
    m_SeasonPassTierConfig = &tier;
    m_TierReward = &tierReward;
    m_Index = index;
    amount->SetText(std::to_string(tierReward.amount));
    // Tier indices count from zero and labels from one, so index 0 is shown as tier 1.
    tierIndex->SetText(TierLabel(tier.tierIndex + 1));
    free->Object().SetActive(tierReward.isFreeReward);
    // The lock marks a paid reward while the pass is not owned; it says nothing about whether the
    // tier itself has been reached.
    lockStatus->SetActive(!tierReward.isFreeReward && !isSeasonPassPurchased);
    LetGoOfPicture(m_InventoryInformation);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(tierReward.id, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](const std::shared_ptr<Sprite>& sprite) { reward->SetSprite(sprite); }});
    // Init looks at the registered cells once the rows are filled, so a cell that skipped this
    // call could not be chosen or priced.
    handler.Register(tier.tierIndex, this);
    SetLook(false, true);
}

void TierRewardItem::SetLook(bool isSelected, bool isDeselected) {
    selected->SetActive(isSelected);
    deselected->SetActive(isDeselected);
}

// Writes the cell's row in every case, so the caller can scroll even to a tier that cannot be
// chosen. Such a cell gets the selection mark but keeps its veil, and the result is false.
bool TierRewardItem::SetSelectedItem(int& row) {
    row = m_Index;
    const bool isChoosable = !m_SeasonPassTierConfig->isTierUnlocked && !m_TierReward->isClaimed;
    m_IsSelected = isChoosable;
    SetLook(true, !isChoosable);
    return isChoosable;
}

void TierRewardItem::DeselectItem(int& row) {
    row = m_Index;
    m_IsSelected = false;
    SetLook(false, true);
}

void TierRewardItem::OnSelectItem() {
    // Both pointers are null until InitializeItem has run, and a press before that does nothing.
    if (m_SeasonPassTierHandler && m_SeasonPassTierConfig)
        m_SeasonPassTierHandler->SelectItems(m_SeasonPassTierConfig->tierIndex);
}

void TierRewardItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void SeasonPassTierRow::Initialize(const TierRewardPairs& rewards, SeasonPassTierHandler& handler,
                                   bool isSeasonPassPurchased, int index) {
    m_Index = index;
    // All cells are hidden first, so a short last row shows no leftover cells, and a row with too
    // many rewards stays empty after the error.
    for (const Ref<TierRewardItem>& cell : tierRewardItems) cell->Object().SetActive(false);
    if (tierRewardItems.size() < rewards.size()) {
        Log::Error("Didn't get count of list in chat bubble.");
        return;
    }
    // Larger groups have already returned, so this is true just for a full row. A partly filled
    // one keeps its cells at their own width instead of stretching them.
    horizontalLayoutGroup->SetForceExpand(rewards.size() >= tierRewardItems.size());
    for (size_t j = 0; j < rewards.size(); ++j) {
        tierRewardItems[j]->Object().SetActive(true);
        tierRewardItems[j]->InitializeItem(*rewards[j].first, *rewards[j].second, handler, isSeasonPassPurchased,
                                           index);
    }
}

void SeasonPassTierHandler::Init() {
    // The lists below are filled by appending, so a second Init without this would show every tier
    // twice.
    ClearItems();
    amount->SetText("0");
    selectedTierCount->SetText("0");
    const SeasonPassConfig& pass = m_SeasonPassData->GetCurrentSeasonPassConfig();
    TierRewardPairs pairs;
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        if (tier.isTierUnlocked) continue;
        m_SeasonPassTierConfigs.push_back(&tier);
        // Pairs each reward with its tier, because a row is cut by number of rewards and one tier
        // may run on into the next row.
        for (const SeasonPassTierReward& reward : tier.tierRewards) pairs.emplace_back(&reward, &tier);
    }
    for (size_t first = 0, row = 0; first < pairs.size(); first += RowLength, ++row) {
        const Ref<SceneObject> object = Copy(*tierRowPrefab, parent.Get());
        object->SetActive(true);
        const Ref<SeasonPassTierRow> tierRow = object->GetComponent<SeasonPassTierRow>();
        // The end is capped at the number of pairs. With twice RowLength plus one, the third group
        // holds a single reward and does not run past the end.
        const TierRewardPairs group(pairs.begin() + first, pairs.begin() + std::min(pairs.size(), first + RowLength));
        tierRow->Initialize(group, *this, pass.isPassPurchased, static_cast<int>(row));
        m_SeasonPassTierRows.push_back(tierRow);
    }

    const bool isEmpty = m_TierRewardItems.empty();
    allTierUnlocked->SetActive(isEmpty);
    add->SetInteractable(!isEmpty);
    subtract->SetInteractable(!isEmpty);
    // The map is ordered by tier index, so its first key is the lowest locked tier.
    if (!isEmpty) m_StartIdx = m_TierRewardItems.begin()->first;
    Preselect();
}

void SeasonPassTierHandler::ClearItems() {
    for (const Ref<SeasonPassTierRow>& row : m_SeasonPassTierRows) {
        if (row) row->Object().Destroy();
    }
    m_SeasonPassTierRows.clear();
    m_TierRewardItems.clear();
    m_SeasonPassTierConfigs.clear();
    m_SeasonPassTierConfig = nullptr;
    // -1 stands for no chosen run; SelectItems and OnBuyClick test for negative values.
    m_StartIdx = m_EndIdx = -1;
    // A scroll still under way would go on moving the content whose rows were just destroyed.
    m_CurrentScrollCoroutine.Stop();
}

int SeasonPassTierHandler::ReachedTier() const {
    // Counted from one, as the cells are: the highest open tier, or the first while none is open, as the season
    // pass screen and home write it.
    int reached = 1;
    for (const auto& [index, cells] : m_TierRewardItems) {
        const bool isOpen = std::ranges::any_of(
            cells, [](const Ref<TierRewardItem>& cell) { return cell->SeasonPassTierConfig()->isTierUnlocked; });
        if (isOpen) reached = std::max(reached, index + 1);
    }
    return reached;
}

// Resets the totals and chooses the first tier that is neither bought nor partly claimed. It also
// runs after a purchase, when the cells of tiers that are now open are released and the choice
// moves on to the next one.
void SeasonPassTierHandler::Preselect() {
    amount->SetText("0");
    selectedTierCount->SetText("0");
    int k = 0;
    for (auto& [index, cells] : m_TierRewardItems) {
        const bool isBought = std::ranges::any_of(
            cells, [](const Ref<TierRewardItem>& cell) { return cell->SeasonPassTierConfig()->isTierUnlocked; });
        if (isBought) {
            for (const Ref<TierRewardItem>& cell : cells) {
                int row = 0;
                cell->DeselectItem(row);
            }
            ++k;
            continue;
        }
        const bool hasClaimed =
            std::ranges::any_of(cells, [](const Ref<TierRewardItem>& cell) { return cell->TierReward()->isClaimed; });
        if (hasClaimed) continue;
        int row = 0;
        ChooseTier(index, row);
        m_SeasonPassTierConfig = cells.front()->SeasonPassTierConfig();
        m_StartIdx = index;
        amount->SetText(std::to_string(TierPrice(index)));
        selectedTierCount->SetText("1");
        break;
    }

    climeTierCount->SetText(TierLabel(ReachedTier()));
    if (k < std::ssize(m_TierRewardItems)) {
        // The run starts with one tier, so there is nothing to take away yet and subtract is off.
        m_EndIdx = m_StartIdx;
        subtract->SetInteractable(false);
        SetBuyButtonState();
    } else {
        m_StartIdx = m_EndIdx = -1;
        add->SetInteractable(false);
        subtract->SetInteractable(false);
    }
}

void SeasonPassTierHandler::SetBuyButtonState() {
    // One locked tier in the list is enough to keep buying possible; the overlay is given the
    // opposite state of the button.
    const bool hasLocked =
        std::ranges::any_of(m_SeasonPassTierConfigs, [](const auto* tier) { return !tier->isTierUnlocked; });
    buySeasonPass->SetInteractable(hasLocked);
    buyButtonDisable->SetActive(!hasLocked);
}

bool SeasonPassTierHandler::ChooseTier(int tierIndex, int& row) {
    const auto found = m_TierRewardItems.find(tierIndex);
    if (found == m_TierRewardItems.end()) return false;
    bool isChosen = false;
    // The compound assignment calls SetSelectedItem on every cell, where a short-circuiting "or"
    // would stop at the first success and leave the rest unmarked. The row that remains is that of
    // the last cell.
    for (const Ref<TierRewardItem>& cell : found->second) isChosen |= cell->SetSelectedItem(row);
    return isChosen;
}

// Gives back the topmost row among the released cells, so a tier split over rows 2 and 3 reports
// 2. With no chosen cell it returns false and leaves the row at -1.
bool SeasonPassTierHandler::ReleaseTier(int tierIndex, int& row) {
    const auto found = m_TierRewardItems.find(tierIndex);
    if (found == m_TierRewardItems.end()) return false;
    bool isReleased = false;
    row = -1;
    for (const Ref<TierRewardItem>& cell : found->second) {
        if (!cell->IsSelected()) continue;
        int cellRow = 0;
        cell->DeselectItem(cellRow);
        row = row < 0 ? cellRow : std::min(row, cellRow);
        isReleased = true;
    }
    return isReleased;
}

int SeasonPassTierHandler::TierPrice(int tierIndex) const {
    const auto found = m_TierRewardItems.find(tierIndex);
    if (found == m_TierRewardItems.end() || found->second.empty()) return 0;
    // All cells of a tier share its config, so the first one is enough and a tier with several
    // rewards is paid for once. A missing amount counts as 0.
    return found->second.front()->SeasonPassTierConfig()->tierPrice.Amount.value_or(0);
}

// The sign is 1 or -1. With "300" and "2" in the labels, adding a tier that costs 150 writes "450"
// and "3", and removing it restores both.
void SeasonPassTierHandler::AddToTotals(int tierIndex, int sign) {
    amount->SetText(std::to_string(ParsedTotal(*amount) + sign * TierPrice(tierIndex)));
    selectedTierCount->SetText(std::to_string(ParsedTotal(*selectedTierCount) + sign));
}

// Moves the end of the run to the next tier that can be chosen, stepping over indices without
// cells. With a run from 4 to 5 and no cells for 6, one press goes on to 7 and adds a single tier
// to the totals.
void SeasonPassTierHandler::OnAdd() {
    if (m_TierRewardItems.empty()) return;
    if (m_EndIdx == -1) m_EndIdx = m_StartIdx;
    const int last = m_TierRewardItems.rbegin()->first;
    while (m_EndIdx < last) {
        ++m_EndIdx;
        int row = -1;
        if (!ChooseTier(m_EndIdx, row)) continue;
        if (row >= 0) ScrollToRow(row);
        AddToTotals(m_EndIdx, 1);
        if (m_EndIdx >= last) add->SetInteractable(false);
        break;
    }
    subtract->SetInteractable(m_StartIdx < m_EndIdx);
}

void SeasonPassTierHandler::OnSubtract() {
    if (m_EndIdx == -1) {
        m_EndIdx = m_StartIdx;
        add->SetInteractable(true);
        return;
    }
    // The first tier of the run is never released, since the loop stops once the end meets the
    // start.
    while (m_StartIdx < m_EndIdx) {
        int row = -1;
        if (ReleaseTier(m_EndIdx, row)) {
            // The price is looked up by m_EndIdx, so the totals have to change before the index
            // goes down.
            AddToTotals(m_EndIdx, -1);
            --m_EndIdx;
            if (m_EndIdx <= m_StartIdx) subtract->SetInteractable(false);
            if (row >= 0) ScrollToRow(row);
            add->SetInteractable(true);
            return;
        }
        const auto found = m_TierRewardItems.find(m_EndIdx);
        const bool hasUnchosen =
            found == m_TierRewardItems.end() ||
            std::ranges::any_of(found->second, [](const auto& cell) { return !cell->IsSelected(); });
        if (!hasUnchosen) break;
        --m_EndIdx;
    }
    add->SetInteractable(true);
}

void SeasonPassTierHandler::SelectItems(int tierIndex) {
    // A press on a tier before the run, or while no run exists, changes nothing.
    if (m_StartIdx < 0 || tierIndex < m_StartIdx) return;
    amount->SetText("0");
    selectedTierCount->SetText("0");
    add->SetInteractable(true);
    // Releases the whole old choice before building the new one, so a press on a nearer tier
    // shortens the run as well as a farther one extends it.
    for (auto& [index, cells] : m_TierRewardItems) {
        for (const Ref<TierRewardItem>& cell : cells) {
            int row = 0;
            if (cell->IsSelected()) cell->DeselectItem(row);
        }
    }
    // Everything from the start up to the pressed tier is chosen, as tiers are bought without
    // gaps. Pressing 6 with a start of 4 covers 4, 5 and 6 and adds each price in turn.
    for (int s = m_StartIdx; s <= tierIndex; ++s) {
        const auto found = m_TierRewardItems.find(s);
        if (found == m_TierRewardItems.end()) continue;
        bool isLastChosen = false;
        for (const Ref<TierRewardItem>& cell : found->second) {
            int row = 0;
            isLastChosen = cell->SetSelectedItem(row);
        }
        if (!isLastChosen) continue;
        m_EndIdx = s;
        AddToTotals(s, 1);
    }
    if (m_StartIdx < m_EndIdx) subtract->SetInteractable(true);
}

void SeasonPassTierHandler::ScrollToRow(int row) {
    const int rows = static_cast<int>(m_SeasonPassTierRows.size());
    // With a single row there is nothing to scroll, and the division by rows - 1 below would be by
    // zero.
    if (row < 0 || row >= rows || rows <= 1) return;
    m_CurrentScrollCoroutine.Stop();
    // The first row maps to 1 and the last to 0. Of five rows, the one with index 1 gives 0.75.
    m_CurrentScrollCoroutine = StartRoutine(ScrollRoutine(1 - static_cast<float>(row) / static_cast<float>(rows - 1)));
}

Routine SeasonPassTierHandler::ScrollRoutine(float target) {
    const float start = scrollRect->NormalizedPosition().y;
    float elapsed = 0;
    while (elapsed < m_ScrollDuration) {
        co_await NextFrame();
        elapsed += Time::Delta();
        // The clamp keeps a long frame from overshooting. Going from 1 to 0.5, half the duration
        // gives 0.75.
        scrollRect->SetVerticalNormalizedPosition(start + (target - start) *
                                                              std::clamp(elapsed / m_ScrollDuration, 0.0f, 1.0f));
    }
    // Sets the exact target, also when the duration is zero and the loop never runs.
    scrollRect->SetVerticalNormalizedPosition(target);
}

void SeasonPassTierHandler::OnBuyClick() {
    const int total = ParsedTotal(*amount);
    if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(CurrencyType::Key, total)) {
        // This panel is hidden before the popup opens. The popup is given the panel's type and the
        // store's key tab.
        ViewManagerOf(ViewLayer::Main)->HideView<SeasonPassTierView>(false, false);
        GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store", TypeId::Of<SeasonPassTierView>(),
                                               ShopTab::Keys);
        Asset(Events::LobbyCamera)->Raise(true);
        Log::Info("Returning as user doesn't have enough currency for tier purchase.");
        return;
    }
    if (m_EndIdx < 0) return;
    if (!m_SeasonPassData->purchaseSeasonPassTier)
        return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
    Asset(Events::Processing)->Raise(true);
    // Sends the zero-based index of the last chosen tier, not the number of tiers. The processing
    // event raised just before is lowered in the answer.
    m_SeasonPassData->purchaseSeasonPassTier(m_EndIdx, {this, &SeasonPassTierHandler::OnSeasonPassResponse});
}

void SeasonPassTierHandler::OnSeasonPassResponse(bool isPurchased, const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    if (!isPurchased) return GlobalUI()->ShowToastMessageView(AnswerMessageKey(message), MessageType::Warning);
    GlobalUI()->ShowToastMessageView("Season Pass Tier Purchased", MessageType::Information);
    // The rows are not rebuilt: Preselect reads the unlocked flags again through the pointers that
    // the cells keep.
    Preselect();
}

void SeasonPassTierView::OnBackButtonClicked() {
    // Hides this panel before the season pass screen is shown in its place.
    Hide(false, false);
    ContextUIManager()->ShowView<SeasonPassView>();
}

}  // namespace NORV::Velkor
