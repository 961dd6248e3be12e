#pragma once

// The popups that celebrate: a gift that was sent, a new player level, and a new career rank.

#include "core/data/sound_assets.h"
#include "economy/data/inventory_information.h"
#include "platform/tween/tween.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/store/store_views.h"

namespace NORV {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollView;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class RewardItem;

/// One reward that drops out of the gift box.
class GiftFeedbackItem final : public Component {
public:
    Ref<Text> rewardCount, rewardName;
    Ref<Image> rewardIcon;
    /// The part that turns, and the part that falls, into place.
    Ref<RectTransform> tweenRectParentTransform, tweenRectTransform;
    Ref<CanvasGroup> tweenCanvasGroup;

    void Initialize(const Inventory& item);
    /// `delay` in seconds.
    void ShowItem(float delay);

protected:
    void OnDisable() override;

private:
    void KillTweens();

    Inventory m_RewardInventoryItem;
    std::vector<Tween> m_GiftItemTweens;
    InventoryInformationPtr m_InventoryInformation;
};

/// A gift box opens, its rewards drop out one by one, and it flies off; the popup then closes by itself.
class GiftFeedbackView final : public VelkorDataView<GiftFeedbackViewData> {
public:
    Ref<SceneObject> giftItem, itemParent;
    Ref<RectTransform> giftCapRect, boxEndPointTargetRect, giftBoxAnimationRect;
    Ref<CanvasGroup> giftBoxCanvasGroup;

protected:
    void OnViewShown() override;
    void OnDataShown(const GiftFeedbackViewData& data) override;
    void OnViewHidden() override;
    void OnViewHideOver() override;

private:
    void ShowItems();

    std::vector<Ref<GiftFeedbackItem>> m_GiftItems;
    std::vector<Tween> m_GiftItemTweens;
    SoundEvent m_LowPassSnapshot{InterfaceSounds::LowPassSnapshot};
};

/// The reward list of a level, with each item once and the counts of its repeats added up, in first-seen order.
std::vector<std::pair<Inventory, int>> MergeRewards(const std::vector<Inventory>& rewards);
/// "Level Up congratulation Message", or the new cars by name, all on its line; nothing when cars have no names to
/// give.
std::optional<std::string> LevelUpTitle(const std::vector<Inventory>& rewards);

class LevelUpView final : public VelkorDataView<LevelUpViewData> {
public:
    Ref<Text> oldLevelText, newLevelText, rewardTitleText;
    Ref<SceneObject> levelRewardParent, levelRewardItem;
    Ref<ScrollView> itemScrollRect;
    Ref<UITweenPreset> tapButton;

    void ShowRewardItems();
    void OnBack() { Hide(false, false); }

    const std::vector<Ref<RewardItem>>& Items() const { return m_RewardItems; }

protected:
    void OnDataShown(const LevelUpViewData& data) override;
    void OnViewShowOver() override;
    void OnViewHiding() override;
    void OnViewHidden() override;

private:
    void CreateAndUpdateItems(const std::vector<std::pair<Inventory, int>>& rewards);

    Action<> m_HideCallBack;
    std::vector<Ref<RewardItem>> m_RewardItems;
    std::vector<Tween> m_Tweens;
    bool m_IsLeaving = false;
    SoundEvent m_LowPassSnapshot{InterfaceSounds::LowPassSnapshot};
};

/// The rank just reached, among the badges around it.
class RankUpView final : public VelkorBaseView {
public:
    Ref<Image> priorPreviousRankImage, previousRankImage, currentRankImage, nextRankImage;
    Ref<Text> oldRankText, newRankText;
    Ref<SceneObject> rankUpVfxObject, rankUpBackUpObject, loadingEngineAnimationObject;
    Ref<Button> tapToContinueBtn;

    void OnTapButton() { Hide(false, false); }

protected:
    void OnViewShown() override;

private:
    void PlayTimeline();

    std::vector<Tween> m_Timeline;
};

void BuildGiftFeedbackView(GiftFeedbackView& view, Kit::Screen screen);
void BuildLevelUpView(LevelUpView& view, Kit::Screen screen);
void BuildRankUpView(RankUpView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
