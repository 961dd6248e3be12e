/*
 * Splits the screen into a view with the texts and button handlers, a list helper that keeps the
 * selection, and the tier cells it fills. The handler is given a cell's object and an index
 * through ProvideData. A cell is bound by InitializeItem, which also takes the handler, so the
 * cell can pass itself to SelectTier. The view and the handler each hold their own SeasonPassData
 * asset, so neither has to hand the season to the other.
 */
#pragma once

// A simpler layout of the season pass over the same data: one reward per tier, a details panel, claim-all, and the
// ways to the tier purchase panel and the store.

#include "economy/data/inventory_information.h"
#include "economy/data/season_pass_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class OldSeasonPassHandler;

class OldSeasonPassTierItem final : public Component {
public:
    Ref<Text> amount, itemNumber;
    Ref<Image> reward, fillSlider, lockStatus, disableItem;
    Ref<SceneObject> selectedRectItem, selected, deselected, slider;
    Ref<CanvasGroup> disabledCanvasGroup;

    const SeasonPassTierReward* TierReward() const { return m_TierReward; }
    const Velkor::SeasonPassTierConfig* SeasonPassTierConfig() const { return m_SeasonPassTierConfig; }
    void InitializeItem(const Velkor::SeasonPassTierConfig& tier, OldSeasonPassHandler& handler, bool isLastIdx);
    void Select();
    void OnSelect();
    void TierClaimed(bool isClaimed);
    void OnClaimTier() {}

protected:
    void OnDisable() override;

private:
    // Both pointers are borrowed and start null, so the two getters can return null before a tier
    // is bound. The tier data must outlive the cell's use of it.
    const SeasonPassTierReward* m_TierReward = nullptr;
    const Velkor::SeasonPassTierConfig* m_SeasonPassTierConfig = nullptr;
    Ref<OldSeasonPassHandler> m_OldSeasonPassHandler;
    bool m_IsSelected = false;
    InventoryInformationPtr m_InventoryInformation;
};

class OldSeasonPassHandler final : public RecyclingListHelper {
public:
    Ref<Image> reward;
    Ref<Text> amount, seasonPassPoint, selectedSeasonPassIndex;
    Ref<Button> buySeasonPass;
    Ref<SceneObject> loader, claimAll;

    OldSeasonPassTierItem* SelectedOldPassItem() const { return _mSelectedOldSeasonPassItem.Get(); }
    int SelectedItemIndex() const { return m_SelectedItemIndex; }
    // Gives 0 while no tier vector is bound, so callers need no null check of their own.
    int TierCount() const { return static_cast<int>(m_SeasonPassTierConfigs ? m_SeasonPassTierConfigs->size() : 0); }

    void ProvideData(SceneObject& cell, int index) override;
    void SelectTier(OldSeasonPassTierItem& item);
    void ClaimAllTier();
    void OnClaimAll() {}
    void OnSeasonPassResponse(bool isPurchased, const std::string& message);

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    // The key is the bare address of a cell's object and keeps nothing alive.
    OrderedMap<const SceneObject*, Ref<OldSeasonPassTierItem>> m_CachedItems;
    std::vector<Ref<OldSeasonPassTierItem>> m_SeasonPassTierItems;
    // Borrowed, not copied: the vector has to stay in place while the handler points at it.
    const std::vector<SeasonPassTierConfig>* m_SeasonPassTierConfigs = nullptr;
    Ref<OldSeasonPassTierItem> _mSelectedOldSeasonPassItem;
    // Starts at -1, which is no list index, because 0 is the first tier.
    int m_SelectedItemIndex = -1;
    bool m_IsSetUp = false;
    InventoryInformationPtr m_InventoryInformation;
    Asset<SeasonPassData> m_SeasonPassData;
};

class OldSeasonPassView final : public VelkorBaseView {
public:
    Ref<Text> seasonPassName, seasonPassTime;
    Ref<Button> seasonPassTier;

    void OnBackButtonClicked();
    void OnBuySeasonPass();
    void OnTire();

protected:
    void OnViewShown() override;

private:
    Asset<SeasonPassData> m_SeasonPassData;
    RoutineHandle m_Countdown;
};

}  // namespace NORV::Velkor
