#pragma once

// The reward popup: cards that land one after another, and copies of a currency's icon that fly from its card to
// the counter of that currency.

#include "core/data/sound_assets.h"
#include "economy/data/inventory_information.h"
#include "platform/render/render_types.h"
#include "platform/tween/tween.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/store/store_views.h"

namespace NORV {
class CanvasGroup;
class Image;
class RectTransform;
class ScrollView;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class CurrencyBinder;

/// Shown without rewards, a popup has nothing to celebrate: it says so and goes again.
void RefuseWithoutRewards(BaseView& popup);
/// How much of each currency the rewards bring.
std::map<CurrencyType, int> CurrenciesIn(const std::vector<Inventory>& rewards);

/// When the cards of a popup land: one every half second.
inline constexpr float RewardCardInterval = 0.5f;

/// One card of the reward popup.
class RewardItem final : public Component {
public:
    Ref<Text> rewardCount, rewardName;
    Ref<SceneObject> rewardCountParent, engineProcessing, textProcessing;
    Ref<Image> rewardIcon;
    /// The part that flies in and out, and its offsets from its place on arriving and on leaving.
    Ref<RectTransform> tweenRectTransform;
    Vector2 startOffset, endOffset;
    /// Degrees, counter-clockwise.
    float startRotation = 0, endRotation = 0;
    Ref<CanvasGroup> tweenCanvasGroup, disableItemBackgroundCanvasGroup, glowImageCanvasGroup;
    /// The popup's own counters, which count up as the icons arrive.
    std::map<CurrencyType, Ref<CurrencyBinder>> currencyBinders;
    /// Shows the flying icons: the manager of the popup's own layer.
    Ref<UIManager> vfxManager;

    void Initialize(const Inventory& item, int count);
    void ShowItem(int index);
    /// Card i leaves i × 0.025 s after the first, for a factor of i × 0.25.
    void HideItem(float delayFactor);

protected:
    void OnDisable() override;

private:
    void ShowEntry(const Inventory& entry, int count);
    void Land();
    void KillTweens();

    Inventory m_RewardInventoryItem;
    std::vector<Tween> m_RewardItemTweens;
    InventoryInformationPtr m_InventoryInformation;
};

class RewardView final : public VelkorDataView<RewardViewData> {
public:
    Ref<SceneObject> rewardItem, itemParent;
    Ref<UITweenPreset> tapButton;
    Ref<ScrollView> itemScrollRect;
    Ref<Text> title;
    std::map<CurrencyType, Ref<CurrencyBinder>> currencyBinders;

    /// The cards' entrance, once the popup is on the screen.
    void ShowItems();
    void OnBack();

    const std::vector<Ref<RewardItem>>& Items() const { return m_RewardItems; }

protected:
    void OnViewShown() override;
    void OnDataShown(const RewardViewData& data) override;
    void OnViewShowOver() override;
    void OnViewHiding() override;
    void OnViewHidden() override;

private:
    void CreateAndUpdateItems(const RewardViewData& data);

    std::vector<Ref<RewardItem>> m_RewardItems;
    Action<> m_HideCallBack;
    SoundEvent m_LowPassSnapshot{InterfaceSounds::LowPassSnapshot};
    std::vector<Tween> m_Tweens;
    bool m_IsLeaving = false;
};

struct RewardVFXViewData : ViewDataContext {
    std::string itemId;
    SpritePtr itemIconSprite;
    Ref<RectTransform> startPointRectTransform, endPointRectTransform;
    EventReference audioEvent;
};

/// One flying icon.
class RewardVFXItem final : public Component {
public:
    Ref<Image> itemImage;
    Ref<RectTransform> animatedRectTransform;
    Ref<CanvasGroup> canvasGroup;

    /// Points on the screen; sizes in the overlay's units.
    void Initialize(SpritePtr sprite, Vector2 startPoint, Vector2 endPoint, Vector2 startSize, Vector2 endSize);
    void SetSprite(SpritePtr sprite);
    void AnimateItem(float duration, float delay);

private:
    Vector2 m_StartPoint, m_EndPoint, m_StartSize, m_EndSize;
    std::vector<Tween> m_RewardItemTweens;
};

/// An overlay on which copies of an icon fly from one rectangle to another, and which then hides itself.
class RewardVFXView final : public VelkorDataView<RewardVFXViewData> {
public:
    std::vector<Ref<RewardVFXItem>> rewardVfxItems;

protected:
    void OnDataShown(const RewardVFXViewData& data) override;
    void OnDisable() override;

private:
    float m_TweenDuration = 1;
    float m_DelayBetweenEachItem = 0.1f;
    float m_TweenDelay = 0.5f;
    std::string m_ItemId;
    InventoryInformationPtr m_InventoryInformation;
};

/// A card of the reward popup, which the level-up popup shows too.
void BuildRewardCard(Kit::Box cell);
void BuildRewardView(RewardView& view, Kit::Screen screen);
void BuildRewardVFXView(RewardVFXView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
