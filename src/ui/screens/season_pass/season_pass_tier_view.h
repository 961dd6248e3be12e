#pragma once

// The panel that buys the next season pass tiers with keys: the rewards of every locked tier, seven to a row, and a
// range of tiers from the first locked one to a chosen one.

#include <map>

#include "economy/data/inventory_information.h"
#include "economy/data/season_pass_data.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class Icon;
class Image;
class LinearLayout;
class ScrollView;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class SeasonPassTierHandler;

/// One reward cell of a row.
class TierRewardItem final : public Component {
public:
    Ref<Text> amount, free, tierIndex;
    Ref<Image> reward;
    Ref<SceneObject> lockStatus, selected, deselected;

    const SeasonPassTierReward* TierReward() const { return m_TierReward; }
    const Velkor::SeasonPassTierConfig* SeasonPassTierConfig() const { return m_SeasonPassTierConfig; }
    bool IsSelected() const { return m_IsSelected; }

    void InitializeItem(const SeasonPassTierReward& tierReward, const Velkor::SeasonPassTierConfig& tier,
                        SeasonPassTierHandler& handler, bool isSeasonPassPurchased, int index);
    /// Chooses the cell when its tier is still to buy; gives back the number of its row.
    bool SetSelectedItem(int& row);
    void DeselectItem(int& row);
    void OnSelectItem();

protected:
    void OnDisable() override;

private:
    void SetLook(bool isSelected, bool isDeselected);

    const SeasonPassTierReward* m_TierReward = nullptr;
    const Velkor::SeasonPassTierConfig* m_SeasonPassTierConfig = nullptr;
    Ref<SeasonPassTierHandler> m_SeasonPassTierHandler;
    int m_Index = 0;
    bool m_IsSelected = false;
    InventoryInformationPtr m_InventoryInformation;
};

using TierRewardPairs = std::vector<std::pair<const SeasonPassTierReward*, const SeasonPassTierConfig*>>;

class SeasonPassTierRow final : public Component {
public:
    std::vector<Ref<TierRewardItem>> tierRewardItems;
    Ref<LinearLayout> horizontalLayoutGroup;

    int Index() const { return m_Index; }
    void Initialize(const TierRewardPairs& rewards, SeasonPassTierHandler& handler, bool isSeasonPassPurchased,
                    int index);

private:
    int m_Index = 0;
};

class SeasonPassTierHandler final : public Component {
public:
    Ref<Text> amount, selectedTierCount, climeTierCount;
    Ref<Button> add, subtract, buySeasonPass;
    Ref<SceneObject> buyButtonDisable, allTierUnlocked;
    Ref<SceneObject> tierRowPrefab, parent;
    Ref<ScrollView> scrollRect;
    /// Cells to a row.
    static constexpr int RowLength = 7;

    const std::map<int, std::vector<Ref<TierRewardItem>>>& TierRewardItems() const { return m_TierRewardItems; }
    int StartIndex() const { return m_StartIdx; }
    int EndIndex() const { return m_EndIdx; }

    void Init();
    void ClearItems();
    void OnAdd();
    void OnSubtract();
    void OnBuyClick();
    void SelectItems(int tierIndex);
    void OnSeasonPassResponse(bool isPurchased, const std::string& message);
    /// Called by each cell as it is filled.
    void Register(int tierIndex, Ref<TierRewardItem> item) { m_TierRewardItems[tierIndex].push_back(std::move(item)); }

protected:
    void OnEnable() override { Init(); }
    void OnDisable() override { ClearItems(); }

private:
    void Preselect();
    /// The tier that the player stands on, counted from one.
    int ReachedTier() const;
    void SetBuyButtonState();
    bool ChooseTier(int tierIndex, int& row);
    bool ReleaseTier(int tierIndex, int& row);
    void AddToTotals(int tierIndex, int sign);
    int TierPrice(int tierIndex) const;
    void ScrollToRow(int row);
    Routine ScrollRoutine(float target);

    std::vector<const SeasonPassTierConfig*> m_SeasonPassTierConfigs;
    std::vector<Ref<SeasonPassTierRow>> m_SeasonPassTierRows;
    std::map<int, std::vector<Ref<TierRewardItem>>> m_TierRewardItems;
    int m_StartIdx = -1, m_EndIdx = -1;
    const Velkor::SeasonPassTierConfig* m_SeasonPassTierConfig = nullptr;
    float m_ScrollDuration = 0.3f;
    RoutineHandle m_CurrentScrollCoroutine;
    Asset<SeasonPassData> m_SeasonPassData;
};

class SeasonPassTierView final : public VelkorBaseView {
public:
    void OnBackButtonClicked();
};

}  // namespace NORV::Velkor
