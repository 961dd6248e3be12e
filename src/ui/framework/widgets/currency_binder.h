#pragma once

#include <optional>

#include "core/base/velkor_behaviour.h"
#include "core/data/sound_assets.h"
#include "economy/data/currency_data.h"
#include "platform/tween/tween.h"
#include "ui/data/interface_sounds.h"

namespace NORV {
class RectTransform;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// A counter that follows the balance of one currency.
class CurrencyBinder final : public VelkorBehaviour {
public:
    /// Which changes are counted through rather than written at once.
    enum class AnimationType { None, AdditionOnly, SubtractionOnly, All };

    CurrencyType currencyType = CurrencyType::Key;
    AnimationType animationType = AnimationType::All;
    Ref<Text> currencyCount;
    /// The icon, to which rewards fly.
    Ref<RectTransform> currencyImageRectTransform;
    Ref<SceneObject> scaleAnimationRectTransform, shakeAnimationRectTransform;

    /// Shows the balance less `amount` that is still to arrive, for UpdateCurrencyValue to count on from, and less
    /// `heldBack`, which a popup after this one counts in. With 0 it shows the balance as it stands. An amount that
    /// the balance does not hold yet (a reward shown before it is paid) is counted on from the balance instead. Until
    /// it is enabled again, the counter shows its own count rather than the balance's later changes, which the popups
    /// that bring them count in.
    void AwaitAmount(int amount, bool isInBalance = true, int heldBack = 0);
    /// Counts through the amount awaited, if it is this counter's currency. The times hold for later changes too.
    void UpdateCurrencyValue(CurrencyType type, float duration, float delay);
    void OnPause() { StopListening(); }
    void OnResume();
    void OnRefresh();

protected:
    void OnCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Listen();
    void StopListening();
    void OnCurrencyUpdateEvent(const CurrencyUpdate& update);
    void UpdateCurrencyText(int amount);
    void DoCurrencyUpdateAnimation(int amount, int delta);
    void StopAnimation();
    const Currency* Balance() const { return m_CurrencyData->Value().Find(currencyType); }

    Asset<CurrencyScriptableData> m_CurrencyData;
    Asset<CurrencyUpdateEvent> m_CurrencyUpdateEvent;
    SoundEvent m_CurrencyCountAudioEvent{InterfaceSounds::Counting};
    float m_AnimationDelay = 0;
    float m_AnimationDuration = 1;
    Sequence m_TweenSequence;
    /// What the running count ends on.
    int m_CountingTo = 0;
    /// Shown as not yet arrived, until UpdateCurrencyValue counts it in.
    int m_Awaited = 0;
    /// What the count of the amount awaited ends on, from AwaitAmount until the counter is enabled again.
    std::optional<int> m_AwaitedBalance;
    Color m_DefaultTextColor;
};

}  // namespace NORV::Velkor
