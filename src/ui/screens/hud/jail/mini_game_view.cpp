#include "ui/screens/hud/jail/mini_game_view.h"

#include "economy/data/currency_data.h"
#include "economy/data/inventory.h"
#include "ui/data/ui_events.h"
#include "ui/screens/hud/career/processing_hold.h"
#include "ui/screens/hud/jail/timing_wheel_controller.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

void PlayPaidLockGame(ProcessingHold& spinner) {
    const MiniGameConfigData& config = *Asset<MiniGameConfigData>();
    if (!config.getCurrencyPrice) return;
    config.getCurrencyPrice(
        {&spinner, [&spinner](const InventoryItem& price) {
             // Paid in Keys for the Key's id, and in coins for any other.
             const CurrencyType currency = price.Id == Constant::KeyItemId ? CurrencyType::Key : CurrencyType::Coin;
             if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(currency, price.Amount.value_or(0))) {
                 return GlobalUI()->ShowToastMessageView(
                     currency == CurrencyType::Key ? "Not enough Key" : "Not enough Coin", MessageType::Error);
             }
             spinner.Hold();
             const auto onPaid = [&spinner](bool isPaid, const std::string& refusal) {
                 spinner.Release();
                 if (!isPaid) {
                     return GlobalUI()->ShowToastMessageView(refusal.empty() ? "Something went wrong" : refusal,
                                                             MessageType::Error);
                 }
                 GlobalUI()->ShowView<MiniGameView>();
             };
             // Nobody to take the payment is a failed one; the spinner must not wait for it.
             const MiniGameConfigData& data = *Asset<MiniGameConfigData>();
             if (!data.deductCurrencyAction) return onPaid(false, {});
             data.deductCurrencyAction({&spinner, onPaid});
         }});
}

void MiniGameView::OnViewShowOver() {
    m_IsConfirming = false;
    const std::vector<MiniGame>& games = m_MiniGameConfigData->Value().miniGames;
    if (games.empty()) return Log::Error("TimingWheel config not loaded.");
    timingWheelController->StartGame(games.front().config);
}

void MiniGameView::OnTap() {
    timingWheelController->OnTap();
}

void MiniGameView::OnBack() {
    if (timingWheelController->IsRunning() || m_IsConfirming) return;
    Hide(false, true);
}

void MiniGameView::OnGameWon() {
    auto* drifter = m_CareerData->GetPlayerProgression<DrifterCareerProgression>();
    if (!drifter) return Hide(false, true);
    m_IsConfirming = true;
    Asset(Events::Processing)->Raise(true);
    const auto onAnswer = [this](bool isFree) {
        Asset(Events::Processing)->Raise(false);
        m_IsConfirming = false;
        // A win that the server refused spent the try like a lost one, and the next is priced so.
        m_MiniGameConfigData->onMiniGameUiResult(isFree);
        if (!isFree) GlobalUI()->ShowToastMessageView("SOMETHING_WENT_WRONG", MessageType::Error);
        Hide(false, true);
    };
    // With nobody to confirm the win, the answer would never come: that is a failed one.
    if (!drifter->onMiniGameWon) return onAnswer(false);
    drifter->onMiniGameWon({this, onAnswer});
}

void MiniGameView::OnGameLost() {
    m_MiniGameConfigData->onMiniGameUiResult(false);
    Hide(false, true);
}

}  // namespace NORV::Velkor
