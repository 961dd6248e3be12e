/*
 * Spins the prize wheel by moving a vertical scroll over repeated copies of the prizes. A spin is
 * a chain of tweens, each started when the one before completes: the start, linear loop rounds,
 * then the settle. A won answer arrives beside that chain and only writes the target position,
 * which the loop reads at the end of a round; a negative target means no answer yet. Settling,
 * skipping and disabling the view end in the same reset, which the spinning flag lets through once
 * for each spin.
 */
#include "ui/screens/spin_wheel/spin_wheel_view.h"

#include <algorithm>
#include <cmath>

#include "economy/data/currency_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/item_count.h"
#include "platform/base/log.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/store/shop_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

// With 8 prizes and 4 copies there are 32 steps: index 2 gives entry 2 + 24 = 26, at 1 - 26/32 =
// 0.1875. Index -1 gives entry 23, the last prize of the third copy.
float WheelPositions::Target(int prizeIndex) const {
    return std::clamp(Element(prizeIndex + prizes * (copies - 1)), 0.0f, 1.0f);
}

float WheelPositions::Resting(float position) const {
    if (prizes == 0 || position < 0) return Element(1);
    const int k = static_cast<int>(std::lround((1 - position) * static_cast<float>(Steps())));
    // Adding Steps keeps the remainder from going negative at entry 0, which becomes entry n.
    return Element((k - 1 + Steps()) % prizes + 1);
}

void SpinWheelItem::SetData(const Inventory& item, const std::shared_ptr<Sprite>& sprite) {
    const std::string& language = Localization::LanguageCode();
    for (const auto& [locale, title] : item.title) {
        // A substring match, so the code "en" also fits "en-US". The loop has no break: when
        // several locales fit, the last title stays.
        if (locale.find(language) != std::string::npos) itemText->SetText(title);
    }
    const std::string shownTitle = itemText->GetText();
    // Coins, keys, tokens and nitro are counted as every other screen counts them.
    const CatalogItem* prize = Asset<BackendCatalogItemsData>()->Value().Find(item.itemId);
    if (const std::optional<std::string> count = prize ? SingleContentCount(*prize) : std::nullopt)
        itemText->SetText(*count);
    if (sprite) itemImage->SetSprite(sprite);
    for (const AlternateId& alternate : item.alternateIds) {
        if (alternate.Type != "FriendlyId" && alternate.Type != "ar-SA") continue;
        for (const auto& [locale, title] : item.title) {
            if (locale.find(language) == std::string::npos) continue;
            itemWinText->SetText(title);
            break;
        }
    }
    // A caption that only repeats the title, or the count that stands for it, is not shown.
    const std::string& caption = itemWinText->GetText();
    itemWinText->Object().SetActive(!caption.empty() && caption != shownTitle && caption != itemText->GetText());
}

const std::vector<Inventory>& SpinWheelView::SpinItem() const {
    return m_SpinWheelData->Value().inventoriesToDisplay;
}

// The prize count must be set before the wheel is built or placed, since positions are fractions
// of it. Entries are built once and kept; a wheel that had no prizes is tried again at the next
// opening.
void SpinWheelView::OnEnable() {
    VelkorBaseView::OnEnable();
    m_Positions.prizes = static_cast<int>(SpinItem().size());
    if (m_SpinWheelItems.empty()) BuildWheel();
    StartRoutine(ResetAtEndOfFrame());
    SetWheelSpinCountAndPrice();
}

void SpinWheelView::OnDisable() {
    // A spin that is cut short still shows its prize, and gives the store its back button again.
    if (m_IsSpinning) ResetElementAndShowReward();
    // Comes after the reset above, which may itself ask for a new price picture.
    if (!m_LastCurrencyItemId.empty()) LetGoOfPicture(m_InventoryInformation);
    VelkorBaseView::OnDisable();
}

void SpinWheelView::OnDestroy() {
    StopTweens();
    for (const Ref<SpinWheelItem>& item : m_SpinWheelItems) {
        if (item) item->Object().Destroy();
    }
    m_SpinWheelItems.clear();
    VelkorBaseView::OnDestroy();
}

void SpinWheelView::BuildWheel() {
    const int n = m_Positions.prizes;
    if (n == 0 || !itemPrefab) return;
    // One entry more than there are steps: 8 prizes in 4 copies make 33 entries, the last showing
    // prize 0 again.
    for (int i = 0; i <= m_Positions.Steps(); ++i) {
        const Ref<SceneObject> entry = Copy(*itemPrefab, itemPrefab->Parent());
        const Ref<SpinWheelItem> item = entry->GetComponent<SpinWheelItem>();
        const Inventory& prize = SpinItem()[i % n];
        // The pictures stay held while the kept screen comes and goes.
        InventoryInformationPtr picture =
            m_GameInventoryData->GetInventoryInformation(prize.itemId, ImageType::Thumbnail);
        // Shows the texts at once. The callback below repeats the call with the picture, from its
        // own copy of the inventory.
        item->SetData(prize, nullptr);
        picture->GetInventoryImage(
            {item, [item, prize](const std::shared_ptr<Sprite>& sprite) { item->SetData(prize, sprite); }});
        m_EntryPictures.push_back(std::move(picture));
        entry->SetActive(true);
        m_SpinWheelItems.push_back(item);
    }
}

Routine SpinWheelView::ResetAtEndOfFrame() {
    co_await EndOfFrame();
    ResetToSecondElement();
}

void SpinWheelView::ResetToSecondElement() {
    SetPosition(m_Positions.Element(1));
}

void SpinWheelView::SetPosition(float position) {
    scrollRect->SetVerticalNormalizedPosition(position);
}

float SpinWheelView::Position() const {
    return scrollRect->NormalizedPosition().y;
}

void SpinWheelView::SetWheelSpinCountAndPrice() {
    const SpinWheelDataConfig& wheel = m_SpinWheelData->Value();
    remainingSpins->SetText(std::to_string(wheel.availableSpinCount));
    // Price and remaining spins exclude each other: a free spin or a reached maximum hides the
    // price.
    m_ShowCurrency = !wheel.isFreeSpin && !wheel.isMaxSpinReached;
    remainingSpinRect->SetActive(!m_ShowCurrency);
    currencyRect->SetActive(m_ShowCurrency);
    const std::vector<SpinPrice>& spins = wheel.spinWheelTitleData.spins;
    if (!m_ShowCurrency || wheel.currentWheelSpinCount >= std::ssize(spins)) return;

    const SpinPrice& price = spins[wheel.currentWheelSpinCount];
    if (!m_LastCurrencyItemId.empty()) LetGoOfPicture(m_InventoryInformation);
    m_LastCurrencyItemId = price.currencyItemId;
    m_InventoryInformation = m_GameInventoryData->GetInventoryInformation(price.currencyItemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](const std::shared_ptr<Sprite>& sprite) { currencyImage->SetSprite(sprite); }});
    currencyPrice->SetText(LocalizedDynamic(currencyPriceMessage, price.currencyValue));
}

// The checks that can refuse a spin come before the first change of state, so a refusal leaves
// button, counters and wheel as they were.
void SpinWheelView::StartSpin() {
    if (m_IsSpinning) return;
    const SpinWheelDataConfig& wheel = m_SpinWheelData->Value();
    if (wheel.isMaxSpinReached) {
        return GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"),
                                           Localized("Your Daily Max Spin Reached"));
    }
    // A ticket or a free step pays for itself: only a priced spin needs the balance.
    if (!wheel.isFreeSpin) {
        const std::vector<SpinPrice>& spins = wheel.spinWheelTitleData.spins;
        const SpinPrice* price =
            wheel.currentWheelSpinCount < std::ssize(spins) ? &spins[wheel.currentWheelSpinCount] : nullptr;
        const Currency* currency = price ? m_CurrencyData->GetCurrencyById(price->currencyItemId) : nullptr;
        // An unknown currency counts as too little balance and, not being coins, leads to the keys
        // popup.
        if (price && (!currency || !m_CurrencyData->HasEnoughCurrency(currency->currencyType, price->currencyValue))) {
            // The store sells keys but no coins, which come from the road.
            if (currency && currency->currencyType == CurrencyType::Coin) {
                const Ref<ShopView> store = ViewManagerOf(ViewLayer::Main)->GetView<ShopView>();
                return GlobalUI()->ShowNotEnoughCoinsPopup(store && store->IsOpen() ? Ref<VelkorBaseView>(store)
                                                                                    : Ref<VelkorBaseView>(this));
            }
            return GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store",
                                                          TypeId::Of<SpinWheelView>(), ShopTab::Keys);
        }
    }
    // With no listener no answer would come, the target would stay negative and the loop rounds
    // would restart without end.
    if (m_SpinRequest->ListenerCount() == 0) return GlobalUI()->ShowToastMessageView("Common Error Message");

    PauseCounters(true);
    spinButton->SetInteractable(false);
    m_SpinWheelButtonAudioEvent.PlayOneShot(Object().Position());
    // Must come before the request: it resets the target to -1, which would wipe an answer
    // delivered during Raise.
    StartInitialSpin();
    m_SpinRequest->Raise({this, &SpinWheelView::OnSpinWheelResponse});
}

void SpinWheelView::StartInitialSpin() {
    m_IsSpinning = true;
    if (shopView) shopView->IntractableBackButton(false);
    ResetToSecondElement();
    m_CurrentLoopRound = 0;
    m_TargetNormalizedPosition = -1;
    // The speed field is the tween's length in seconds. With 8 prizes the scroll goes from 0.96875
    // to 0.78125, where the loop takes over.
    m_StartTween = Tweens::Value(this, Position(), m_Positions.Element(m_Positions.prizes - 1), spinStartSpeed,
                                 [this](float position) { SetPosition(position); })
                       .SetEase(startAnimationCurve)
                       .OnComplete(this, &SpinWheelView::SpinContinue);
    m_SuperSpin = StartRoutine(StartSuperSpinAnimation());
    m_SpinWheelAudioEvent.Play(&Object());
}

// Starts where the start tween ended, so with 8 prizes a round goes from 0.78125 to 0.53125.
// Auto-kill is off so that OnLoopRoundComplete can restart the finished tween.
void SpinWheelView::SpinContinue() {
    const int n = m_Positions.prizes;
    // One round moves exactly one copy of the prizes, so its restart cannot be seen.
    m_ContinuesTween = Tweens::Value(this, m_Positions.Element(n - 1), m_Positions.Element(2 * n - 1), spinLoopSpeed,
                                     [this](float position) { SetPosition(position); })
                           .SetEase(Ease::Linear)
                           .SetAutoKill(false)
                           .OnComplete(this, &SpinWheelView::OnLoopRoundComplete);
}

// The counter starts at 0, so with totalLoopRound 5 the first five completions restart the round
// and the sixth may settle. A late answer adds rounds.
void SpinWheelView::OnLoopRoundComplete() {
    if (m_CurrentLoopRound < totalLoopRound || m_TargetNormalizedPosition < 0) {
        ++m_CurrentLoopRound;
        return m_ContinuesTween.Restart();
    }
    m_ContinuesTween.Kill();
    FinishSpin();
}

// After a loop round the settle starts at entry 2n - 1, and a won target lies at 3n - 1 or later,
// so the wheel keeps its direction. The clamp holds a curve that overshoots inside the scroll's
// range.
void SpinWheelView::FinishSpin() {
    m_SpinWheelAudioEvent.SetParameter("Scale", 1);
    m_FinishTween = Tweens::Value(this, Position(), m_TargetNormalizedPosition, spinEndSpeed,
                                  [this](float position) { SetPosition(std::clamp(position, 0.0f, 1.0f)); })
                        .SetEase(endAnimationCurve)
                        .OnComplete(this, &SpinWheelView::ResetElementAndShowReward);
}

void SpinWheelView::OnSpinWheelResponse(const SpinWheelAnswer& answer) {
    if (answer.result) return OnSpinResponse(*answer.result);
    // The spin failed: the wheel comes back to rest at once, with nothing won.
    m_StartTween.Kill();
    m_ContinuesTween.Kill();
    m_TargetNormalizedPosition = m_Positions.Element(1);
    FinishSpin();
    // Returns only after FinishSpin, so that a spin short of funds still settles and unlocks the
    // button, just without this message.
    if (answer.isShortOfFunds) return;
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Common Error Message"));
}

// Leaves the running tween alone: the target takes effect at the end of a loop round or through
// SkipSpin. The skip button appears only now, as there was no target to jump to before.
void SpinWheelView::OnSpinResponse(const SpinWheelResult& result) {
    const std::vector<std::string>& items = m_SpinWheelData->Value().spinWheelTitleData.items;
    // The index comes from the title data's items, but the entries were built from
    // inventoriesToDisplay. Both lists must share one order for the wheel to stop on the won
    // prize.
    const auto found = std::ranges::find(items, result.RewardItemId);
    const int index = found == items.end() ? -1 : static_cast<int>(found - items.begin());
    m_TargetNormalizedPosition = m_Positions.Target(index);
    skipButton->SetActive(true);
    spinButton->Object().SetActive(false);
}

void SpinWheelView::SkipSpin() {
    if (!m_IsSpinning || m_TargetNormalizedPosition < 0) return;
    m_SpinWheelAudioEvent.Stop(true);
    // The tweens stop before the jump, or the running one would move the scroll away again.
    StopTweens();
    SetPosition(m_TargetNormalizedPosition);
    ResetElementAndShowReward();
}

void SpinWheelView::StopTweens() {
    m_StartTween.Kill();
    m_ContinuesTween.Kill();
    m_FinishTween.Kill();
}

// The flag is cleared before anything else, so a second call for the same spin returns at once and
// the reward is raised only once.
void SpinWheelView::ResetElementAndShowReward() {
    if (!m_IsSpinning) return;
    m_IsSpinning = false;
    StopTweens();
    PauseCounters(false);
    m_SpinWheelAudioEvent.Stop(true);
    const std::vector<Inventory>& rewards = m_SpinWheelData->Value().rewardedInventories;
    if (!rewards.empty()) m_RewardClaimed->Raise({.rewards = rewards, .isPurchased = false});

    // Stopped before the frames are set, or its next flip would change them again.
    m_SuperSpin.Stop();
    wheelSpinSecond->SetActive(false);
    wheelSpinFirst->SetActive(false);
    wheelSpinDefault->SetActive(true);
    skipButton->SetActive(false);
    spinButton->Object().SetActive(true);
    spinButton->SetInteractable(true);
    if (shopView) shopView->IntractableBackButton(true);
    SetWheelSpinCountAndPrice();

    // The wheel stays on the prize: it steps to the same prize's entry in the first copy, which looks alike.
    CallAfter(1,
              {this,
               [this] {
                   // A new spin may have started within this second and must not be moved. With 8
                   // prizes a target of 0.1875 becomes entry 2, at 0.9375.
                   if (!m_IsSpinning) SetPosition(m_Positions.Resting(m_TargetNormalizedPosition));
               }},
              TimeKind::Real);
    CallAfter(1,
              {this,
               [this] {
                   if (!topBarView) return;
                   for (const Ref<CurrencyBinder>& counter : topBarView->CurrencyBinders()) {
                       if (counter) counter->OnRefresh();
                   }
               }},
              TimeKind::Real);
}

void SpinWheelView::PauseCounters(bool isPaused) {
    if (!topBarView) return;
    for (const Ref<CurrencyBinder>& counter : topBarView->CurrencyBinders()) {
        if (!counter) continue;
        if (isPaused) {
            counter->OnPause();
        } else {
            counter->OnResume();
        }
    }
}

// Loops until ResetElementAndShowReward stops it through m_SuperSpin. The two turning frames start
// opposite and flip together, so one of them shows at a time.
Routine SpinWheelView::StartSuperSpinAnimation() {
    wheelSpinDefault->SetActive(false);
    wheelSpinSecond->SetActive(false);
    wheelSpinFirst->SetActive(true);
    while (true) {
        co_await Seconds(wheelSpinAnimationTime);
        wheelSpinFirst->SetActive(!wheelSpinFirst->IsActiveSelf());
        wheelSpinSecond->SetActive(!wheelSpinSecond->IsActiveSelf());
    }
}

void SpinWheelView::OnBack() {
    ViewManagerOf(ViewLayer::Main)->ShowView<HomeView>();
    Hide(false, false);
    if (!m_LastCurrencyItemId.empty()) LetGoOfPicture(m_InventoryInformation);
}

}  // namespace NORV::Velkor
