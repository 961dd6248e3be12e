/*
 * Runs the reward popup from the first card's flight to the exit, together with the icons that fly
 * to the currency counters. RewardView matches its cards to the rewards when data arrives,
 * prepares the counters, and starts the cards only once its own entry is over. Each card flies in
 * on its turn and, on landing, shakes the camera; if it holds a currency, it also opens a
 * RewardVFXView and starts that currency's counter. Hiding takes two steps: OnViewHiding records
 * whether the popup was open, and OnViewHidden plays the exit only if it was.
 */
#include "ui/screens/store/reward_view.h"

#include "platform/base/random.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "platform/tween/transform_tweens.h"
#include "ui/data/garage_events.h"
#include "ui/data/reward_animation_data.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/currency_binder.h"

namespace NORV::Velkor {
namespace {

// Also sets when Land runs, so flight and landing stay in step.
constexpr float CardFlight = 0.5f;
constexpr float ExitSeconds = 0.35f;
/// The list waits this long before it scrolls back to its first card.
constexpr float ScrollBackAt = 2;
// Counted from a card's landing: its counter starts 1.2 seconds after and runs until 2.2, which
// leaves time for the icons to fly first.
constexpr float CounterDelay = 1.2f;
constexpr float CounterSeconds = 1;

}  // namespace

void RefuseWithoutRewards(BaseView& popup) {
    Log::Error("Rewards not found or args is empty");
    popup.Hide(false, false);
}

// Adds up repeats and skips whatever is not a currency: 100 coins, a car and 50 coins give one
// entry, Coin with 150. A currency that isn't among the rewards has no entry at all. RewardPopups
// uses the same sums for the amounts it holds back.
std::map<CurrencyType, int> CurrenciesIn(const std::vector<Inventory>& rewards) {
    std::map<CurrencyType, int> amounts;
    for (const Inventory& reward : rewards) {
        if (const std::optional<Currency> currency = reward.AsCurrency())
            amounts[currency->currencyType] += currency->count;
    }
    return amounts;
}

// Cards are reused for later rewards, so the picture of the previous item is released first. A
// count of 0 means the item's own count.
void RewardItem::Initialize(const Inventory& item, int count) {
    if (m_InventoryInformation) m_InventoryInformation->ReleaseInventoryImage();
    m_RewardInventoryItem = item;
    // The placeholders go up before the two requests below. Set afterwards, they would cover an
    // answer that had come at once.
    textProcessing->SetActive(true);
    rewardCount->Object().SetActive(false);
    engineProcessing->SetActive(true);
    rewardIcon->Object().SetActive(false);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(item.itemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventory({this, [this, count](const Inventory& entry) { ShowEntry(entry, count); }});
    m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                   rewardIcon->SetSprite(std::move(sprite));
                                                   rewardIcon->Object().SetActive(true);
                                                   engineProcessing->SetActive(false);
                                               }});
    // Active but transparent: the card takes its place in the row, yet stays unseen until ShowItem
    // brings it in.
    tweenCanvasGroup->SetAlpha(0);
    Object().SetActive(true);
}

void RewardItem::ShowEntry(const Inventory& entry, int count) {
    // With a count of 0 and an item count of 5 the card reads "X 5"; if both are 0 the pill is
    // hidden.
    const int shown = count != 0 ? count : m_RewardInventoryItem.count;
    rewardCountParent->SetActive(shown != 0);
    if (shown != 0) rewardCount->SetText("X " + std::to_string(shown));
    const std::string name =
        entry.title.empty() ? entry.itemName : CatalogTitle(entry.title, Localization::LanguageCode());
    // The item name steps in twice: when the entry has no title, and when the title yields no text
    // for the current language.
    rewardName->SetText(name.empty() ? entry.itemName : name);
    textProcessing->SetActive(false);
    rewardCount->Object().SetActive(true);
}

void RewardItem::KillTweens() {
    // The list is emptied before the first Kill, so the member never holds tweens that are already
    // being killed.
    for (const Tween& tween : std::exchange(m_RewardItemTweens, {})) tween.Kill();
}

// Puts the card back at its start pose, then queues its whole entry, shifted by its index. The old
// tweens must go first, or they would pull against the new ones and an earlier Land could still
// fire.
void RewardItem::ShowItem(int index) {
    Object().SetActive(true);
    KillTweens();
    const float delay = index * RewardCardInterval;
    tweenCanvasGroup->SetAlpha(0);
    tweenRectTransform->SetAnchoredPosition(startOffset);
    tweenRectTransform->SetRotation(startRotation);
    tweenRectTransform->SetScale(0.25f);
    disableItemBackgroundCanvasGroup->SetAlpha(1);
    glowImageCanvasGroup->SetAlpha(0);

    // The first card lands without a slam. After it the pitch climbs by a tenth per card: 1.1 for
    // index 1, 1.5 for index 5. The sound comes halfway through the flight.
    if (index >= 1) {
        const float pitch = 1 + 0.1f * index;
        m_RewardItemTweens.push_back(Tweens::DelayedCall(
            delay + 0.25f,
            {this, [this, pitch] { SoundEvent(InterfaceSounds::Slam).PlayOneShot(Object().Position(), 1, pitch); }}));
    }
    const Ref<RectTransform> card = tweenRectTransform;
    m_RewardItemTweens.push_back(
        Tweens::AnchoredMove(card, {}, CardFlight).SetDelay(delay).SetEase(Ease::OutBack).SetSnapping());
    m_RewardItemTweens.push_back(Tweens::Rotate(card, 0, CardFlight).SetDelay(delay).SetEase(Ease::InQuad));
    m_RewardItemTweens.push_back(
        Tweens::Scale(&card->Object(), 1.0f, CardFlight).SetDelay(delay).SetEase(Ease::InCirc));
    m_RewardItemTweens.push_back(Tweens::Fade(tweenCanvasGroup, 1, 0.7f).SetDelay(delay).SetEase(Ease::InSine));
    // The dark cover starts to clear as the card lands, 0.5 seconds into its turn, and is gone at
    // 1.0.
    m_RewardItemTweens.push_back(
        Tweens::Fade(disableItemBackgroundCanvasGroup, 0, 0.5f).SetDelay(delay + 0.5f).SetEase(Ease::InExpo));
    m_RewardItemTweens.push_back(Tweens::Fade(glowImageCanvasGroup, 1, 1).SetDelay(delay).SetEase(Ease::OutQuad));
    m_RewardItemTweens.push_back(Tweens::DelayedCall(delay + CardFlight, {this, &RewardItem::Land}));
}

// Every reward shakes the camera, in a random direction with a strength of 2; only currencies go
// on to the icons and the counter.
void RewardItem::Land() {
    const Vector3 push = Random::OnUnitSphere() * 2.0f;
    Asset<UiCameraRigCameraImpulseEvent>()->Raise({.position = {}, .velocity = push});
    const std::optional<Currency> currency = m_RewardInventoryItem.AsCurrency();
    if (!currency) return;

    const CurrencyType type = currency->currencyType;
    const auto& targets = Asset<UIRewardAnimationData>()->Value().currencyTargetTransformData;
    const auto target = targets.find(type);
    // The icons need a place to fly to and a manager to show them. Without either the flight is
    // skipped, but the counter below still counts.
    if (target != targets.end() && target->second && vfxManager) {
        vfxManager->ShowView<RewardVFXView>(
            RewardVFXViewData{.itemId = m_RewardInventoryItem.itemId,
                              .itemIconSprite = rewardIcon->GetSprite(),
                              .startPointRectTransform = &RectTransform::Of(rewardIcon->Object()),
                              .endPointRectTransform = target->second,
                              .audioEvent = InterfaceSounds::Coin});
    }
    if (const auto binder = currencyBinders.find(type); binder != currencyBinders.end()) {
        binder->second->UpdateCurrencyValue(type, CounterSeconds, CounterDelay);
    }
}

// OnViewHidden passes a quarter of the card's index, so neighbours leave 0.025 seconds apart: the
// card at index 4 waits 0.1 seconds and is gone at 0.45.
void RewardItem::HideItem(float delayFactor) {
    const float delay = delayFactor * 0.1f;
    const Ref<RectTransform> card = tweenRectTransform;
    m_RewardItemTweens.push_back(
        Tweens::AnchoredMove(card, endOffset, ExitSeconds).SetDelay(delay).SetEase(Ease::InSine).SetSnapping());
    m_RewardItemTweens.push_back(Tweens::Rotate(card, endRotation, ExitSeconds).SetDelay(delay).SetEase(Ease::OutSine));
    m_RewardItemTweens.push_back(
        Tweens::Scale(&card->Object(), 0.35f, ExitSeconds).SetDelay(delay).SetEase(Ease::OutCirc));
    m_RewardItemTweens.push_back(Tweens::Fade(tweenCanvasGroup, 0, ExitSeconds).SetDelay(delay).SetEase(Ease::InSine));
}

void RewardItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void RewardView::OnViewShown() {
    RefuseWithoutRewards(*this);
}

void RewardView::OnDataShown(const RewardViewData& data) {
    m_LowPassSnapshot.Play(&Object());
    SoundEvent(InterfaceSounds::Reward).PlayOneShot(Object().Position());
    // Kept until OnViewHidden, which runs it once the exit has been started.
    m_HideCallBack = HideCallback();
    // Puts the button in its out state, from which ShowItems brings it in after the cards.
    tapButton->SetStateOut();
    CreateAndUpdateItems(data);
}

void RewardView::CreateAndUpdateItems(const RewardViewData& data) {
    const std::vector<Inventory>& rewards = data.rewardClaimedArg.rewards;
    title->SetText(Localized(data.rewardClaimedArg.isPurchased ? "Purchased" : "Game Reward"));
    // Existing cards are kept and only the difference is made or destroyed: going from three cards
    // to five rewards adds Reward3 and Reward4. Counters and manager are handed over only when a
    // card is made. Afterwards there are exactly as many cards as rewards, which the loop over
    // both relies on.
    while (m_RewardItems.size() < rewards.size()) {
        const Ref<SceneObject> card = Copy(*rewardItem, itemParent);
        card->SetName("Reward" + std::to_string(m_RewardItems.size()));
        m_RewardItems.push_back(card->GetComponent<RewardItem>());
        m_RewardItems.back()->currencyBinders = currencyBinders;
        m_RewardItems.back()->vfxManager = ContextUIManager();
    }
    while (m_RewardItems.size() > rewards.size()) {
        m_RewardItems.back()->Object().Destroy();
        m_RewardItems.pop_back();
    }
    for (size_t i = 0; i < rewards.size(); ++i) m_RewardItems[i]->Initialize(rewards[i], 0);

    // Each counter starts from the balance before these rewards and counts them in as their cards land; a currency
    // that they do not hold shows its balance as it stands. Rewards that are paid later are counted on from the
    // balance as it stands. What the popups after this one bring is theirs to count, so no counter shows it yet.
    std::map<CurrencyType, int> arriving = CurrenciesIn(rewards);
    for (const auto& [type, binder] : currencyBinders) {
        const auto held = data.heldBack.find(type);
        // Looking up a currency that these rewards lack adds it with 0, so every counter gets a
        // call. With 100 coins here and 50 in a later popup, the coin counter is given 100
        // arriving and 50 held back.
        binder->AwaitAmount(arriving[type], !data.rewardClaimedArg.isPaidLater,
                            held != data.heldBack.end() ? held->second : 0);
    }
}

void RewardView::OnViewShowOver() {
    // A popup closed during its entry must not start its cards.
    if (IsOpen()) ShowItems();
}

void RewardView::ShowItems() {
    for (const Tween& tween : std::exchange(m_Tweens, {})) tween.Kill();
    const int count = static_cast<int>(m_RewardItems.size());
    for (int i = 0; i < count; ++i) m_RewardItems[i]->ShowItem(i);
    // The row starts at its far end and scrolls back from there.
    itemScrollRect->SetHorizontalNormalizedPosition(1);
    tapButton->Object().SetActive(true);
    // The button comes in when the turns of all cards have passed, which for a long row is also
    // when the scroll ends.
    tapButton->PlayTweenIn(count * RewardCardInterval);

    // A long row scrolls back to its first card; a short one has all its cards in view and just settles.
    const float scrollSeconds = count * RewardCardInterval - ScrollBackAt;
    const Ref<ScrollView> scroll = itemScrollRect;
    // The wait and the scroll together last as long as the cards' turns: if these took 3 seconds,
    // the scroll would wait 2 and run for 1. For turns of under 2 seconds the length is held at 0
    // rather than going negative.
    m_Tweens.push_back(Tweens::Value(this, 1.0f, 0.0f, std::max(scrollSeconds, 0.0f),
                                     [scroll](float position) { scroll->SetHorizontalNormalizedPosition(position); })
                           .SetDelay(ScrollBackAt)
                           .SetEase(Ease::InOutSine));
}

void RewardView::OnBack() {
    Hide(false, false);
}

void RewardView::OnViewHiding() {
    // A popup that is not open goes without its exit.
    m_IsLeaving = IsOpen();
    if (!m_IsLeaving) return;
    // Stops the scroll, which would otherwise go on moving the row during the exit.
    for (const Tween& tween : std::exchange(m_Tweens, {})) tween.Kill();
}

void RewardView::OnViewHidden() {
    // Reading the flag also clears it, so one hide plays one exit.
    if (!std::exchange(m_IsLeaving, false)) return;
    SoundEvent(InterfaceSounds::SlideOut).PlayOneShot(Object().Position());
    // The muffled sound lasts half a second into the exit. This call sits in m_Tweens, so
    // ShowItems cancels it if the cards are shown again before then.
    m_Tweens.push_back(Tweens::DelayedCall(0.5f, {this, [this] { m_LowPassSnapshot.Stop(true); }}));
    tapButton->PlayTweenOut();
    for (size_t i = 0; i < m_RewardItems.size(); ++i) m_RewardItems[i]->HideItem(i * 0.25f);
    // The callback is taken out of the member before it runs, so it can't run twice, and one that
    // is set during the call isn't lost.
    std::exchange(m_HideCallBack, {})();
}

// Only stores the flight; AnimateItem applies it. Points are in world space, sizes in the
// overlay's own units.
void RewardVFXItem::Initialize(SpritePtr sprite, Vector2 startPoint, Vector2 endPoint, Vector2 startSize,
                               Vector2 endSize) {
    SetSprite(std::move(sprite));
    m_StartPoint = startPoint;
    m_EndPoint = endPoint;
    m_StartSize = startSize;
    m_EndSize = endSize;
}

void RewardVFXItem::SetSprite(SpritePtr sprite) {
    itemImage->SetSprite(std::move(sprite));
}

// The two fades share one canvas group and must not overlap. With a duration of 1 and a delay of
// 0.2 the icon fades in from 0.2 to 0.7, stays, and fades out from 0.95 to 1.2, just as it
// arrives.
void RewardVFXItem::AnimateItem(float duration, float delay) {
    for (const Tween& tween : std::exchange(m_RewardItemTweens, {})) tween.Kill();
    Object().SetActive(true);
    canvasGroup->SetAlpha(0);
    animatedRectTransform->SetWorldPosition(m_StartPoint);
    animatedRectTransform->SetSize(m_StartSize);
    m_RewardItemTweens = {
        Tweens::WorldMove(animatedRectTransform, m_EndPoint, duration).SetDelay(delay).SetEase(Ease::InOutFlash),
        Tweens::Resize(animatedRectTransform, m_EndSize, duration).SetDelay(delay).SetEase(Ease::InOutCubic),
        Tweens::Fade(canvasGroup, 1, duration * 0.5f).SetDelay(delay).SetEase(Ease::InCubic),
        Tweens::Fade(canvasGroup, 0, duration * 0.25f).SetDelay(delay + duration * 0.75f).SetEase(Ease::OutCubic),
    };
}

void RewardVFXView::OnDataShown(const RewardVFXViewData& data) {
    m_ItemId = data.itemId;
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(data.itemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                   for (const Ref<RewardVFXItem>& item : rewardVfxItems)
                                                       item->SetSprite(sprite);
                                               }});
    // With either end missing there is no path to fly, so the view closes before it sets up any
    // icon.
    if (!data.startPointRectTransform || !data.endPointRectTransform) return Hide(false, false);

    // Both ends are measured once, so a card or counter that moves later doesn't bend the flight.
    const Rect start = data.startPointRectTransform->WorldRect();
    const Rect end = data.endPointRectTransform->WorldRect();
    RectTransform& overlay = RectTransform::Of(Object());
    const float scale = overlay.LocalToWorld().xAxis.x;
    // World sizes are divided by the overlay's scale, as Resize works in its local units: 120 at a
    // scale of 2 becomes 60. A scale of 0 leaves the size as it is instead of dividing by it.
    const auto toOverlay = [scale](Vector2 size) { return scale > 0 ? size / scale : size; };
    for (size_t k = 0; k < rewardVfxItems.size(); ++k) {
        rewardVfxItems[k]->Initialize(data.itemIconSprite, start.Center(), end.Center(), toOverlay(start.Size()),
                                      toOverlay(end.Size()));
        rewardVfxItems[k]->AnimateItem(m_TweenDuration, m_TweenDelay + k * m_DelayBetweenEachItem);
    }
    // Copied, because the delayed call runs after this method has returned and must not depend on
    // the data reference.
    const EventReference sound = data.audioEvent;
    CallAfter(m_TweenDelay, {this, [this, sound] { SoundEvent(sound).PlayOneShot(Object().Position()); }},
              TimeKind::Real);
    // One step more than the last icon needs. With a duration of 0.8, a delay of 0.2, steps of 0.1
    // and six icons, the last arrives at 1.5 and the view hides at 1.6.
    const float hideAt = m_TweenDuration + m_TweenDelay + rewardVfxItems.size() * m_DelayBetweenEachItem;
    CallAfter(hideAt, {this, [this] { Hide(false, false); }}, TimeKind::Real);
}

void RewardVFXView::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

}  // namespace NORV::Velkor
