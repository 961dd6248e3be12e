/*
 * Writes one currency's balance into a text, either at once or as a count with a swell, a shake, a
 * tint and a sound. Balance updates arrive through an event while the counter listens. A popup can
 * instead take over: it announces an amount, which stops the listening and lowers the number
 * shown, and later has that amount counted in. A new count first stops the one that is running, so
 * that two never write to the same text.
 */
#include "ui/framework/widgets/currency_binder.h"

#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/text.h"
#include "platform/tween/transform_tweens.h"
#include "ui/data/reward_animation_data.h"

namespace NORV::Velkor {
namespace {

constexpr float SwellScale = 1.4f;
constexpr float SwellSeconds = 0.25f;
constexpr ShakeSettings IconShake{.strength = Vector3(0.5f), .vibrato = 20, .randomness = 0, .fadeOut = false};

}  // namespace

void CurrencyBinder::OnCreate() {
    // Read before any count can tint the text, as each count returns to this colour.
    m_DefaultTextColor = currencyCount->GetColor();
}

void CurrencyBinder::AddListeners() {
    Listen();
    // An amount announced before this point is dropped, and the counter starts from the real
    // balance.
    m_Awaited = 0;
    m_AwaitedBalance.reset();
    if (const Currency* balance = Balance()) UpdateCurrencyText(balance->count);
    // The entry is shared by currency, so the last counter to get here is the one that rewards fly
    // to.
    Asset<UIRewardAnimationData>()->Value().currencyTargetTransformData[currencyType] = currencyImageRectTransform;
}

void CurrencyBinder::RemoveListeners() {
    StopListening();
    StopAnimation();
}

void CurrencyBinder::Listen() {
    m_CurrencyUpdateEvent->AddListener(this, &CurrencyBinder::OnCurrencyUpdateEvent);
}

void CurrencyBinder::StopListening() {
    m_CurrencyUpdateEvent->RemoveListener(this, &CurrencyBinder::OnCurrencyUpdateEvent);
}

void CurrencyBinder::OnResume() {
    // Removing first keeps a resume without an earlier pause from registering the listener twice.
    StopListening();
    if (IsActiveAndEnabled()) Listen();
}

void CurrencyBinder::OnRefresh() {
    StopAnimation();
    UpdateCurrencyText(m_CurrencyData->Balance(currencyType));
}

void CurrencyBinder::AwaitAmount(int amount, bool isInBalance, int heldBack) {
    StopAnimation();
    // Grants that reach the balance meanwhile have popups of their own, which count them in after this one.
    StopListening();
    m_Awaited = amount;
    // With a balance of 500 that already holds the 100 awaited, and 50 held back, the count ends
    // on 450 and the text shows 350 until then. If the 100 is not in the balance yet and nothing
    // is held back, it ends on 600 and the text shows 500.
    m_AwaitedBalance = m_CurrencyData->Balance(currencyType) - heldBack + (isInBalance ? 0 : amount);
    UpdateCurrencyText(*m_AwaitedBalance - amount);
}

void CurrencyBinder::UpdateCurrencyValue(CurrencyType type, float duration, float delay) {
    if (type != currencyType || !Balance()) return;
    m_AnimationDuration = duration;
    m_AnimationDelay = delay;
    // The awaited amount is taken only once: a repeated call has a difference of 0 and leaves the
    // number where it is.
    DoCurrencyUpdateAnimation(m_AwaitedBalance.value_or(Balance()->count), std::exchange(m_Awaited, 0));
}

void CurrencyBinder::OnCurrencyUpdateEvent(const CurrencyUpdate& update) {
    if (update.currencyType != currencyType) return;
    // A change of 0 also lands on subtraction here, but the next condition keeps it from being
    // animated.
    const AnimationType direction =
        update.deltaAmount > 0 ? AnimationType::AdditionOnly : AnimationType::SubtractionOnly;
    if (update.deltaAmount != 0 && (animationType == AnimationType::All || animationType == direction)) {
        return DoCurrencyUpdateAnimation(update.amount, update.deltaAmount);
    }
    // Each change is confirmed at once by its exact balance, which must not cut short the count towards it.
    if (m_TweenSequence.IsActive() && update.amount == m_CountingTo) return;
    StopAnimation();
    UpdateCurrencyText(update.amount);
}

void CurrencyBinder::UpdateCurrencyText(int amount) {
    currencyCount->SetText(std::to_string(amount));
}

void CurrencyBinder::DoCurrencyUpdateAnimation(int amount, int delta) {
    StopAnimation();
    m_CountingTo = amount;
    const float seconds = m_AnimationDuration;
    const auto write = [this](int value) { UpdateCurrencyText(value); };
    const auto swell = [&](float scale) {
        return Tweens::Scale(scaleAnimationRectTransform, scale, SwellSeconds).SetEase(Ease::OutSine);
    };
    const auto tint = [&](Color color) {
        return Tweens::Tint(currencyCount, color, SwellSeconds).SetEase(Ease::OutSine);
    };

    m_TweenSequence = Sequence(this);
    // An amount of 120 with a delta of 20 counts from 100 to 120. Over one second, the swell and
    // tint take the first quarter and reverse from 1 to 1.25, so the sequence outlasts the count.
    m_TweenSequence.Insert(0, Tweens::Value(this, amount - delta, amount, seconds, write).SetEase(Ease::Linear))
        .Insert(0, swell(SwellScale))
        .Insert(seconds, swell(1))
        .Insert(0, Tweens::ShakeScale(shakeAnimationRectTransform, seconds, IconShake).SetEase(Ease::Linear))
        .Insert(0, tint(delta < 0 ? Colors::Red : Colors::Green))
        .Insert(seconds, tint(m_DefaultTextColor))
        .InsertCallback(0, {this, [this] { m_CurrencyCountAudioEvent.Play(ObjectRef()); }})
        .InsertCallback(seconds, {this, [this] { m_CurrencyCountAudioEvent.Stop(true); }})
        .SetDelay(m_AnimationDelay)
        .SetUnscaledTime();
}

void CurrencyBinder::StopAnimation() {
    // With no sequence running, the sound, colour and scales are already at rest.
    if (!m_TweenSequence.IsActive()) return;
    m_TweenSequence.Kill();
    // The killed sequence no longer reaches its own closing steps, so their work is done here. The
    // number is left as it stands, for the caller to write.
    m_CurrencyCountAudioEvent.Stop(true);
    currencyCount->SetColor(m_DefaultTextColor);
    scaleAnimationRectTransform->SetLocalScale(Vector3(1));
    shakeAnimationRectTransform->SetLocalScale(Vector3(1));
}

}  // namespace NORV::Velkor
