#include "ui/screens/hud/jail/jail_view.h"

#include "economy/data/inventory.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/hud/jail/mini_game_view.h"

namespace NORV::Velkor {

std::string JailCountdownText(TimeSpan left) {
    // Whole hours, so that a sentence of a day or more still reads right; in the form of the jail panel beside it.
    return LocalizedDynamic("Jail Countdown",
                            FormatTimeLeft(left, TimeFields::HoursMinutesSeconds, TimeForm::SpacedSmallLetters));
}

void JailView::OnViewShown() {
    m_Countdown.Stop();
    timerText->Object().SetActive(false);
    ShowPrice();
    if (!m_TimerManager->HasTimer(JailTimerId)) return;
    ScriptableTimer& timer = m_TimerManager->GetTimer(JailTimerId);
    if (timer.IsRunning()) m_Countdown = StartRoutine(Countdown(timer));
}

Routine JailView::Countdown(ScriptableTimer& timer) {
    timerText->Object().SetActive(true);
    // The timer steps once a second, at its own moment: read each frame, this clock turns with the jail panel
    // behind it, where a second of its own read one second off it for part of every second.
    for (std::optional<TimeSpan> shown;;) {
        const TimeSpan left = timer.GetTimeSpan();
        if (left != shown) timerText->SetText(JailCountdownText(left));
        shown = left;
        if (left <= TimeSpan::Zero()) co_return;
        co_await NextFrame();
    }
}

void JailView::ShowPrice() {
    const MiniGameConfigData& config = *Asset<MiniGameConfigData>();
    if (!config.getCurrencyPrice) return;
    config.getCurrencyPrice({this, [this](const InventoryItem& price) {
                                 priceText->SetText(std::to_string(price.Amount.value_or(0)));
                                 if (const std::optional<CurrencyType> currency = CurrencyTypeOf(price.Id))
                                     currencyImage->SetSprite(CurrencyIcon(*currency));
                             }});
}

void JailView::OnViewHiding() {
    m_Countdown.Stop();
}

void JailView::PlayMiniGame() {
    Hide(false, false);
    PlayPaidLockGame(m_Spinner);
}

}  // namespace NORV::Velkor
