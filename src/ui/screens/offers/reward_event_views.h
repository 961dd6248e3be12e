#pragma once

// The screens of the reward events: the mystery box of a new account, the falcon event with the view that celebrates
// its falcon, and the popup that lists several rewards.

#include "core/data/sound_assets.h"
#include "economy/data/reward_event_data.h"
#include "platform/scene/routine.h"
#include "platform/tween/tween.h"
#include "ui/data/interface_sounds.h"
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

    void SetMysteryBoxUI();
    void OnClaimBtn();
    void OnBackBtn();

protected:
    void OnViewShown() override;
    void OnViewHiding() override;
    void OnViewCreate() override;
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

    void OnOkay();

    int RowCount() const { return static_cast<int>(m_MultiRewardItems.size()); }

protected:
    void OnDataShown(const MultiRewardInformationViewData& data) override;

private:
    std::vector<Ref<MultiRewardInfoItem>> m_MultiRewardItems;
};

/// The falcon event: the drift points gathered toward its target and the time left of the event, or once the target
/// is reached, the time left to be granted its rewards.
class MysteriousFalconView final : public VelkorBaseView {
public:
    Ref<SceneObject> progressRow, timerImage;
    Ref<Text> remainingHoursText, timerText, expiresInTimerText, currentDriftPointsText, targetDriftPointsText;
    Ref<Image> progressBar;

    void SetMysteriousFalconUI();
    void OnBackBtn();

protected:
    void OnViewShown() override;
    void OnViewHiding() override;

private:
    Routine UpdateTimer(int64_t endTicks);

    TimeSpan m_RemainingTime;
    RoutineHandle m_Countdown;
};

/// Celebrates the falcon that the play's drift points unlocked, with a tune that plays while it is open.
class FalconUnlockedView final : public VelkorBaseView {
public:
    SoundEvent startEvent{InterfaceSounds::LevelUp};
    SoundEvent musicLoopEvent{InterfaceSounds::CelebrationLoop};
    SoundEvent endEvent{InterfaceSounds::SlideOut};

    void OnBackBtn();

protected:
    void OnViewShown() override;
    void OnViewHiding() override;
    void OnViewHidden() override;

private:
    /// Whether the hide under way closes it, rather than finding it closed.
    bool m_IsLeaving = false;
};

/// The falcon's two poses: a slow sway while it glides, quick beats while it flaps.
class FalconPoser final : public Component {
public:
    void SetTrigger(std::string_view trigger);

    std::string lastTrigger;
    int triggerCount = 0;

protected:
    void OnDisable() override;

private:
    Tween m_Pose;
};

/// Switches the falcon between gliding and flapping every five to ten seconds, gliding first.
class UiFalconVfxHandler final : public Component {
public:
    static constexpr std::string_view Glide = "Glide";
    static constexpr std::string_view Flap = "Flap";

    Ref<FalconPoser> falconAnimator;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Animate();

    bool m_IsGliding = false;
    RoutineHandle m_Routine;
};

}  // namespace NORV::Velkor
