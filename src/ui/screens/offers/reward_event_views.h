#pragma once

// The screens of the reward events: the mystery box of a new account, the falcon event with the view that celebrates
// its falcon, and the popup that lists several rewards.

#include "core/data/sound_assets.h"
#include "economy/data/reward_event_data.h"
#include "platform/scene/routine.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/offers/offer_views.h"

namespace NORV {
class Button;
class Image;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class InventoryInformation;

/// "05H : 07M : 09S": the hours of the day, minutes and seconds left; whole days are not shown.
std::string FormatMysteryBoxTime(TimeSpan left);
/// "01D : 05H : 07M : 09": days, hours, minutes and seconds left, and all zeros once the end has passed.
std::string FormatFalconTime(TimeSpan left);

/// Counts down to the box's unlock, then to its expiry; claims it once it is open.
class MysteryBoxView final : public VelkorBaseView {
public:
    Ref<Text> timerText, timerTextTitle, messageTextTitle, claimButtonText;
    Ref<Button> claimButton;

    void Show() override;
    void Hide(bool addInStack, bool executeStack) override;
    void SetMysteryBoxUI();
    void OnClaimBtn();
    void OnBackBtn();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void MysteryBoxRewardsGranted(const std::vector<Inventory>& rewards);
    void MysteryBoxGrantFailed(bool isError);
    Routine UpdateTimer(DateTime end);

    Asset<MysteryBoxData> m_MysteryBoxData;
    RoutineHandle m_Countdown;
    bool m_IsClaiming = false;
};

/// One row of the multi-reward popup: the item's icon, its name in the game's language and its amount.
class MultiRewardInfoItem final : public Component {
public:
    Ref<Text> rewardCount, rewardName;
    Ref<Image> rewardIcon;

    /// A count of 0 shows the item's own amount.
    void Initialize(const InventoryItem& item, int count);

protected:
    void OnDisable() override;

private:
    std::optional<InventoryItem> m_RewardInventoryItem;
    std::shared_ptr<InventoryInformation> m_InventoryInformation;
};

class MultiRewardInformationView final : public VelkorDataView<MultiRewardInformationViewData> {
public:
    Ref<SceneObject> rewardItem, itemParent;

    void Show(const MultiRewardInformationViewData& data) override;
    void OnOkay();

    int RowCount() const { return static_cast<int>(m_MultiRewardItems.size()); }

private:
    std::vector<Ref<MultiRewardInfoItem>> m_MultiRewardItems;
};

}  // namespace NORV::Velkor
