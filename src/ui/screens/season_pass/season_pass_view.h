#pragma once

// The season pass screen: the season's name, time left and points, and a track with one item per tier, each with a
// free row and a premium row of reward cells. The screen changes nothing itself: it asks `SeasonPassManager` through
// `SeasonPassData`, and the reward popup shows what a claim granted.

#include "economy/data/inventory_information.h"
#include "economy/data/season_pass_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class CanvasGroup;
class DateTimeVariable;
class Icon;
class Image;
class RectTransform;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class SeasonPassHandler;
class SeasonPassItem;

/// Keeps one rectangle over another, after every frame's layout; hides itself while it follows nothing.
class FollowUIRect final : public Component {
public:
    Ref<RectTransform> followerRectTransform;

    Ref<RectTransform> TargetRect() const { return m_TargetRect; }
    void SetTargetRect(Ref<RectTransform> target) { m_TargetRect = std::move(target); }

protected:
    void OnLateFrame() override;

private:
    Ref<RectTransform> m_TargetRect;
};

/// One reward cell of a tier's row.
class SeasonPassReward final : public Component {
public:
    Ref<Text> amount;
    Ref<Image> reward;
    Ref<Icon> lockStatus;
    Ref<SceneObject> disableItem, selected, selectedRect, seasonPassClaimIndicator;
    Ref<CanvasGroup> disabledCanvasGroup;
    /// The lock image's two looks.
    std::string lockIcon = "lock", unlockIcon = "check_circle";

    const SeasonPassTierReward* TierReward() const { return m_TierReward; }
    void InitializeItem(const SeasonPassTierReward& tierReward, SeasonPassHandler& handler, SeasonPassItem& item);
    void Select(bool isSelected);
    void OnSelect();

protected:
    void OnDisable() override;

private:
    const SeasonPassTierReward* m_TierReward = nullptr;
    Ref<SeasonPassItem> m_SeasonPassItem;
    Ref<SeasonPassHandler> m_SeasonPassHandler;
    InventoryInformationPtr m_InventoryInformation;
};

/// The item of one tier in the track.
class SeasonPassItem final : public Component {
public:
    Ref<SceneObject> slider, selectedRectItem, unlockedRectItem;
    Ref<Image> fillSlider;
    Ref<Text> itemNumber;
    Ref<FollowUIRect> buyTierButton;
    std::function<void(SceneObject& row)> seasonPassReward;
    Ref<SceneObject> freeRewardContainer, paidRewardContainer;
    Ref<RectTransform> itemRectTransform;
    /// A reward cell's width, and the space between two.
    float rewardWidth = 112, rewardSpacing = 8;

    const SeasonPassTierConfig* SeasonPassTierConfig() const { return m_SeasonPassTierConfig; }
    void InitializeItem(const Velkor::SeasonPassTierConfig& tier, SeasonPassHandler& handler, bool isLastIdx);
    void Select();

protected:
    void OnDisable() override;

private:
    void FillRow(std::vector<Ref<SeasonPassReward>>& cells, SceneObject& container,
                 const std::vector<const SeasonPassTierReward*>& rewards);
    void SetProgress(int tierIndex);
    void ReleaseBuyTier();

    std::vector<Ref<SeasonPassReward>> m_FreeRewards, m_PaidRewards;
    const Velkor::SeasonPassTierConfig* m_SeasonPassTierConfig = nullptr;
    Ref<SeasonPassHandler> m_SeasonPassHandler;
    bool m_IsItemTierItemShown = false;
};

/// Feeds the track's list, keeps the selection and claims everything at once.
class SeasonPassHandler final : public RecyclingListHelper {
public:
    Ref<Image> reward;
    Ref<Text> amount, noRewards, selectedSeasonPassIndex;
    Ref<SceneObject> loader, claimAll;

    SeasonPassItem* SelectedPassItem() const { return m_SelectedSeasonPassItem.Get(); }
    const SeasonPassTierReward* SelectedTierReward() const { return m_SelectedSeasonPassTierReward; }
    int TierCount() const { return static_cast<int>(m_SeasonPassTierConfigs ? m_SeasonPassTierConfigs->size() : 0); }

    void ProvideData(SceneObject& cell, int index) override;
    void SelectTier(SeasonPassItem& item, const SeasonPassTierReward& tierReward);
    void ClaimAllTier();
    void OnSeasonPassResponse(bool isPurchased, const std::string& message);

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUp();
    void SetClaimAllVisibility();
    void SelectDefault();

    OrderedMap<const SceneObject*, Ref<SeasonPassItem>> m_CachedItems;
    std::vector<Ref<SeasonPassItem>> m_SeasonPassTierItems;
    const std::vector<SeasonPassTierConfig>* m_SeasonPassTierConfigs = nullptr;
    Ref<SeasonPassItem> m_SelectedSeasonPassItem;
    const SeasonPassTierReward* m_SelectedSeasonPassTierReward = nullptr;
    bool m_IsSeasonPassCompleted = true;
    bool m_IsSetUp = false;
    InventoryInformationPtr m_InventoryInformation;
    Asset<SeasonPassData> m_SeasonPassData;
};

class SeasonPassView final : public VelkorBaseView {
public:
    Ref<Text> seasonPassName, seasonPassTime, seasonPassPoint;
    Ref<Image> fillSlider;
    Ref<SceneObject> buySeasonPass;

    void OnBackButtonClicked();
    void OnBuySeasonPass();
    void OnTire();

protected:
    void OnViewShown() override;

private:
    Asset<SeasonPassData> m_SeasonPassData;
    RoutineHandle m_Countdown;
};

/// The colours of a tier's number: unlocked, and locked.
inline constexpr Color UnlockedTierNumber{0.06f, 0.09f, 0.16f, 1};
inline constexpr Color LockedTierNumber{0.7f, 0.8f, 1.0f, 1};
/// The group alpha of a claimed reward.
inline constexpr float ClaimedRewardAlpha = 0.7f;

/// Whether the player may take the reward now.
bool IsClaimable(const SeasonPassTierConfig& tier, const SeasonPassTierReward& reward, bool isPassOwned);

}  // namespace NORV::Velkor
