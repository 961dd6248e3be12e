#pragma once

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

    /// Shows the balance less `amount` that is still to arrive, for UpdateCurrencyValue to count on from. With 0 it
    /// shows the balance as it stands, whatever changed it last. An amount that the balance does not hold yet (a
    /// reward shown before it is paid) is counted on from the balance instead.
    void AwaitAmount(int amount, bool isInBalance = true);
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
    /// Of the amount awaited, what the balance does not hold yet.
    int m_AheadOfBalance = 0;
    Color m_DefaultTextColor;
};

}  // namespace NORV::Velkor
