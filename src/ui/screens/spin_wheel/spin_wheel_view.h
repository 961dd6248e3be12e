#pragma once

// The daily prize wheel: prize entries scroll behind a fixed window, speed up, turn until the back-end has drawn the
// prize and enough rounds have passed, then settle on it. The view asks `SpinWheelManager` for each spin and shows
// what it granted through the reward popup.

#include "core/data/sound_assets.h"
#include "economy/data/inventory_information.h"
#include "economy/data/reward_event_data.h"
#include "economy/data/spin_wheel_functions.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class Image;
class ScrollView;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class CurrencyScriptableData;
class GameInventoryData;
class RewardClaimedScriptableEvent;
class ShopView;

/// One prize entry of the wheel.
class SpinWheelItem final : public Component {
public:
    Ref<Image> itemImage, itemBackgroundImage;
    Ref<Text> itemText, itemWinText;

    void SetData(const Inventory& item, const std::shared_ptr<Sprite>& sprite);
};

/// Where the entries stand, as vertical normalised positions of the wheel's scroll: 1 is the top, and entry k stands
/// at 1 - k / N for N = n × copies, n being the number of prizes.
struct WheelPositions {
    int prizes = 0;
    int copies = 4;

    int Steps() const { return prizes * copies; }
    float Step() const { return Steps() > 0 ? 1.0f / static_cast<float>(Steps()) : 0; }
    float Element(int k) const { return 1 - static_cast<float>(k) * Step(); }
    /// The won prize's entry in the last copy; a prize that is not on the wheel counts as index -1.
    float Target(int prizeIndex) const;
    /// The entry between 1 and n that shows what `position` shows, where the wheel rests after a spin; element 1
    /// while no prize is known.
    float Resting(float position) const;
};

class SpinWheelView final : public VelkorBaseView {
public:
    /// The frame at rest, and the two that alternate while the wheel turns.
    Ref<SceneObject> wheelSpinDefault, wheelSpinFirst, wheelSpinSecond;
    /// Seconds between two changes of the turning frames.
    float wheelSpinAnimationTime = 0.5f;
    Ref<SceneObject> remainingSpinRect, currencyRect;
    Ref<Text> remainingSpins, currencyPrice;
    Ref<Image> currencyImage;
    Ref<ScrollView> scrollRect;
    /// The hidden entry that the wheel's entries are copied from.
    Ref<SceneObject> itemPrefab;
    /// Only while the wheel is a page of the store.
    Ref<ShopView> shopView;
    /// Seconds of the start, of each loop round and of the settle.
    float spinStartSpeed = 2, spinLoopSpeed = 2, spinEndSpeed = 2;
    Ease startAnimationCurve = Ease::InSine, endAnimationCurve = Ease::OutCubic;
    /// Loop rounds that must pass before the wheel may settle.
    int totalLoopRound = 5;
    Ref<Button> spinButton;
    Ref<SceneObject> skipButton;
    /// The price text, with one argument.
    std::string currencyPriceMessage = "Spin Wheel Price";

    void StartSpin();
    void SkipSpin();
    void OnBack();

    const std::vector<Inventory>& SpinItem() const;
    int TotalItems() const { return m_Positions.Steps(); }
    float TargetNormalizedPosition() const { return m_TargetNormalizedPosition; }
    bool IsSpinning() const { return m_IsSpinning; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildWheel();
    Routine ResetAtEndOfFrame();
    void ResetToSecondElement();
    void SetWheelSpinCountAndPrice();
    void SetPosition(float position);
    float Position() const;

    void StartInitialSpin();
    void SpinContinue();
    void OnLoopRoundComplete();
    void FinishSpin();
    void OnSpinWheelResponse(const SpinWheelAnswer& answer);
    void OnSpinResponse(const SpinWheelResult& result);
    void ResetElementAndShowReward();
    Routine StartSuperSpinAnimation();
    void StopTweens();
    void PauseCounters(bool isPaused);

    Asset<SpinWheelData> m_SpinWheelData;
    Asset<GameInventoryData> m_GameInventoryData;
    Asset<CurrencyScriptableData> m_CurrencyData;
    Asset<SpinRequestEvent> m_SpinRequest;
    Asset<RewardClaimedScriptableEvent> m_RewardClaimed;
    SoundEvent m_SpinWheelButtonAudioEvent{"event:/UI/Tap"};
    SoundEvent m_SpinWheelAudioEvent{"event:/UI/Counting"};

    std::vector<Ref<SpinWheelItem>> m_SpinWheelItems;
    WheelPositions m_Positions;
    int m_CurrentLoopRound = 0;
    Tween m_StartTween, m_ContinuesTween, m_FinishTween;
    float m_TargetNormalizedPosition = -1;
    std::string m_LastCurrencyItemId;
    bool m_ShowCurrency = false;
    bool m_IsSpinning = false;
    InventoryInformationPtr m_InventoryInformation;
    std::vector<InventoryInformationPtr> m_EntryPictures;
    RoutineHandle m_SuperSpin;
};

}  // namespace NORV::Velkor
