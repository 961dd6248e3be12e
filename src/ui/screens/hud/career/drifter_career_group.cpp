// The drifter side of the career group: being stopped, busted, seated and escorted, the bribe, and the jail time.

#include "economy/data/currency_data.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/physics/collider.h"
#include "services/data/ad_events.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/career/three_d_button_animator.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/common_game_play_group.h"
#include "ui/screens/hud/game_play_character_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/jail/jail_views.h"
#include "ui/screens/hud/jail/mini_game_view.h"
#include "ui/screens/hud/xp_progress_handler.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

namespace {

/// The bribe is paid in Keys for the Key's id, and in coins for any other.
CurrencyType PaidIn(const std::string& currencyId) {
    return currencyId == Constant::KeyItemId ? CurrencyType::Key : CurrencyType::Coin;
}

}  // namespace

// Whole days are taken off before formatting, as the fields cover hours, minutes and seconds. A
// time of 1 day, 2 hours and 5 minutes is thus shown as 2 hours and 5 minutes.
std::string JailClock(TimeSpan left) {
    return FormatTimeLeft(left - TimeSpan::FromDays(left.Days()), TimeFields::HoursMinutesSeconds,
                          TimeForm::SpacedSmallLetters);
}

// Subscribes the group to the drifter's progression, the wanted events and the lock game's result.
// OnCreate must have set the career and the progression first, since Drifter() reads both. Each
// hook is added under `this`, and RemoveDrifterHooks has to name the same events: one forgotten
// there could still call a group that is gone.
void GamePlayCareerGroup::AddDrifterHooks() {
    DrifterCareerProgression* drifter = Drifter();
    if (!drifter) return;
    drifter->onUnfreezeDrifter.Add(this, &GamePlayCareerGroup::OnUnfreezeDrifter);
    drifter->drifterSitInCar.Add(this, &GamePlayCareerGroup::DrifterSitInCar);
    drifter->onReleaseFromJail.Add(this, &GamePlayCareerGroup::OnReleaseFromJail);
    // The arrest record is dropped on the way, because the handler needs nothing but the flag.
    drifter->onEscortDrifterToJail.Add(
        this, [this](bool isEscorted, const DrifterArrestRecord&) { OnEscortDrifterToJail(isEscorted); });
    drifter->onPlayerArreseted.Add(this, [this](const DrifterArrestRecord&, int) { SetPlayerInJail(); });
    drifter->onDrifterStopped.Add(this, &GamePlayCareerGroup::OnDrifterStopped);
    drifter->onDisableDrifterControls.Add(this, [this] { gamePlayView->DisableAllControls(); });
    m_Wanted->OnWantedDrifterBusted.AddListener(this, &GamePlayCareerGroup::OnWantedDrifterBusted);
    m_Wanted->OnWantedDrifterReleased.AddListener(this, &GamePlayCareerGroup::OnWantedDrifterReleased);
    // A chase that ends with no word of the server's, as the drifter is sent off the game, ends its freeze with it.
    m_Wanted->OnDrifterWantedLevelChanged.AddListener(this, [this](const DrifterWantedLevelChangedEventArgs& level) {
        if (level.currentWantedStars == 0) frozenNotice->SetActive(false);
    });
    Asset<MiniGameConfigData>()->onMiniGameUiResult.Add(this, &GamePlayCareerGroup::OnMiniGameUiResult);
    // A drifter who is already in jail when the HUD is built gets no new arrest event, so the jail
    // state is put up from here.
    if (drifter->isInJail) SetPlayerInJail();
}

// Drifter() is null for any other career, so OnDestroy can call this without asking which side the
// player is on.
void GamePlayCareerGroup::RemoveDrifterHooks() {
    DrifterCareerProgression* drifter = Drifter();
    if (!drifter) return;
    drifter->onUnfreezeDrifter.RemoveAll(this);
    drifter->drifterSitInCar.RemoveAll(this);
    drifter->onReleaseFromJail.RemoveAll(this);
    drifter->onEscortDrifterToJail.RemoveAll(this);
    drifter->onPlayerArreseted.RemoveAll(this);
    drifter->onDrifterStopped.RemoveAll(this);
    drifter->onDisableDrifterControls.RemoveAll(this);
    m_Wanted->OnWantedDrifterBusted.RemoveListeners(this);
    m_Wanted->OnWantedDrifterReleased.RemoveListeners(this);
    m_Wanted->OnDrifterWantedLevelChanged.RemoveListeners(this);
    Asset<MiniGameConfigData>()->onMiniGameUiResult.RemoveAll(this);
    // The door listener is added by SetPlayerInJail and not with the hooks above. The exchange
    // reads and clears the flag in one step, so the listener is removed only if it was added.
    if (std::exchange(m_AlreadySetTriggerDoorEvent, false))
        Asset<GamePlayDoorEventCollection>()->OnDoorInteraction.RemoveListeners(this);
}

// Reactions

void GamePlayCareerGroup::OnDrifterStopped() {
    GlobalUI()->ShowToastMessageView("Stopped by police Message", MessageType::Error);
    gamePlayView->DisableAllControls();
}

// The toast passes, but the notice stays until the drifter is released, unfrozen, seated, escorted
// or jailed, or until his stars fall to zero.
void GamePlayCareerGroup::OnWantedDrifterBusted() {
    GlobalUI()->ShowToastMessageView("You Are Busted By Police", MessageType::Error);
    gamePlayView->DisableAllControls();
    frozenNotice->SetActive(true);
}

void GamePlayCareerGroup::OnWantedDrifterReleased() {
    frozenNotice->SetActive(false);
    GlobalUI()->ShowToastMessageView("Wanted Released Message", MessageType::Information);
    // The bust disabled all controls, so they have to be set up again for where the drifter now
    // is, on foot or in a car.
    gamePlayView->OnEnterOrExitFromCar();
    gamePlayView->commonGamePlayGroup->ManageEnterOrExitButton(true);
}

// Also the way a paid bribe ends: PayBribe does nothing on success but release its spinner, and
// leaves the message, the controls and the hiding of the bribe button to this.
void GamePlayCareerGroup::OnUnfreezeDrifter() {
    frozenNotice->SetActive(false);
    GlobalUI()->ShowToastMessageView("Drifter Free Message", MessageType::Information);
    gamePlayView->OnEnterOrExitFromCar();
    gamePlayView->commonGamePlayGroup->ManageEnterOrExitButton(true);
    bribeButton->SetActive(false);
}

// Handles both outcomes of the escort. Either way the notice and the bribe go; a successful escort
// leaves the controls as they are, and a failed one gives them back through the last call.
void GamePlayCareerGroup::OnEscortDrifterToJail(bool isEscorted) {
    frozenNotice->SetActive(false);
    bribeButton->SetActive(false);
    if (isEscorted) {
        // Once he is in his cell the arrest is over, and the jail's clock tells him where he is.
        const DrifterCareerProgression* drifter = Drifter();
        if (!drifter || !drifter->isInJail)
            GlobalUI()->ShowToastMessageView("Arrested by police Message", MessageType::Error);
        return;
    }
    gamePlayView->OnEnterOrExitFromCar();
}

// The bribe

void GamePlayCareerGroup::DrifterSitInCar() {
    frozenNotice->SetActive(false);
    const BribeConfig& bribe = m_CareerData->Value().gameCareerConfig.drifterCareer.bribeConfig;
    bribeCurrencyImage->SetSprite(currencyIcons[PaidIn(bribe.currencyId)]);
    bribeAmount->SetText(std::to_string(bribe.amount));
    bribeButton->SetActive(true);
}

void GamePlayCareerGroup::OnBribe() {
    const BribeConfig& bribe = m_CareerData->Value().gameCareerConfig.drifterCareer.bribeConfig;
    // The balance is checked before the prompt opens, so a drifter who cannot pay is told at once
    // and never asked to confirm.
    if (!m_Currencies->HasEnoughCurrency(PaidIn(bribe.currencyId), bribe.amount))
        return GlobalUI()->ShowToastMessageView("Not enough currency to pay bribe Message", MessageType::Error);
    // Only the positive answer has an action. Declining changes nothing here, and the bribe button
    // stays up for another press.
    GlobalUI()->ShowMessageView({.promptType = PromptType::ConfirmationPrompt,
                                 .messageType = MessageType::Notification,
                                 .titleText = Localized("Bribe Confirmation Message Title"),
                                 .descriptionText = Localized("Bribe Confirmation Message Description"),
                                 .positiveAction = {this, &GamePlayCareerGroup::PayBribe}});
}

void GamePlayCareerGroup::PayBribe() {
    // Held before anything can answer. Both ways out below go through onAnswer, which releases it,
    // so a new early return would have to do the same or the spinner would stay.
    m_BribeSpinner.Hold();
    DrifterCareerProgression* drifter = Drifter();
    const auto onAnswer = [this](bool isPaid) {
        m_BribeSpinner.Release();
        if (isPaid) return;  // The release comes as the unfreeze.
        GlobalUI()->ShowToastMessageView("Payment Fail Message", MessageType::Error);
        bribeButton->SetActive(true);
    };
    // With nobody to pay, the answer never comes: that is a failed payment.
    if (!drifter || !drifter->onPayMoneyToGetReleased) return onAnswer(false);
    drifter->onPayMoneyToGetReleased({this, onAnswer});
}

// Jail

void GamePlayCareerGroup::SetPlayerInJail() {
    frozenNotice->SetActive(false);
    if (!std::exchange(m_AlreadySetTriggerDoorEvent, true))
        Asset<GamePlayDoorEventCollection>()->OnDoorInteraction.AddListener(this,
                                                                            &GamePlayCareerGroup::OnDoorInteraction);
    // Both OnJailTimerComplete and OnReleaseFromJail set the pointer back to null, so that a later
    // sentence fetches its timer and subscribes again.
    if (!m_JailTimer) {
        m_JailTimer = &m_Timers->GetTimer(JailTimerId);
        m_JailTimer->TimerCompleteEvent().Add(this, &GamePlayCareerGroup::OnJailTimerComplete);
    }
    PrepareMiniGameButton();
    if (gamePlayView->xpProgress) gamePlayView->xpProgress->PutAway();
    gamePlayView->ManageControlGroups(true);
    gamePlayView->commonGamePlayGroup->ManageEnterOrExitButton(false);
    gamePlayView->gamePlayCharacterItemGroup->SetPlayerArrestedUI(true);
    // Without a running timer the door, the lock game and the arrested controls are still set up;
    // only the clock stays hidden.
    if (!m_JailTimer->IsRunning()) return;
    jailTimerParent->SetActive(true);
    // An earlier countdown has to end first, or two routines would write to the same text.
    m_JailReleaseTimerRoutine.Stop();
    m_JailReleaseTimerRoutine = StartRoutine(JailCountdown());
}

Routine GamePlayCareerGroup::JailCountdown() {
    // Read each frame, as the jail screen's clock over it is, so that the two always read the timer's same step.
    for (std::optional<TimeSpan> shown; m_JailTimer;) {
        const TimeSpan left = m_JailTimer->GetTimeSpan();
        if (left != shown) jailTimerText->SetText(JailClock(left));
        shown = left;
        // Comes after the text is set, so the clock shows its last value before the loop ends.
        if (left <= TimeSpan::Zero()) break;
        co_await NextFrame();
    }
}

// Takes down the clock and nothing else. The arrested controls, the door listener and the two
// buttons wait for OnReleaseFromJail.
void GamePlayCareerGroup::OnJailTimerComplete() {
    jailTimerParent->SetActive(false);
    if (m_JailTimer) m_JailTimer->TimerCompleteEvent().RemoveAll(this);
    m_JailTimer = nullptr;
}

// Undoes SetPlayerInJail. It may come while the timer still runs, as after a won lock game, so it
// stops the countdown and takes its handler off the timer instead of counting on the completion to
// have done so.
void GamePlayCareerGroup::OnReleaseFromJail() {
    if (std::exchange(m_AlreadySetTriggerDoorEvent, false))
        Asset<GamePlayDoorEventCollection>()->OnDoorInteraction.RemoveListeners(this);
    m_JailReleaseTimerRoutine.Stop();
    jailTimerParent->SetActive(false);
    playMiniGameAnimator->Object().SetActive(false);
    prisonCellWatchAdAnimator->Object().SetActive(false);
    if (m_JailTimer) m_JailTimer->TimerCompleteEvent().RemoveAll(this);
    m_JailTimer = nullptr;
    gamePlayView->ManageControlGroups(true);
    gamePlayView->gamePlayCharacterItemGroup->SetPlayerArrestedUI(false);
}

// The cell door

void GamePlayCareerGroup::OnDoorInteraction(const OnTriggerDoorArg& door) {
    // Coming to a drifter's door offers the button, and leaving the remembered door closes it
    // again. Doors of another type are passed over on the way in, so their exits match nothing
    // below.
    if (!door.isTriggerExit) {
        if (door.targetedDoor.doorType != DoorType::DrifterOnly || !prisonCellWatchAdAnimator) return;
        // The first door is kept until the player leaves that same door. The id is needed later,
        // when the ad's answer arrives and when the door is to close.
        if (!m_CachedDoor) m_CachedDoor = door.targetedDoor;
        // The button stands over whoever came to the door, which is where the player looks.
        if (door.itemCollider) prisonCellWatchAdAnimator->SetTransform(&door.itemCollider->Object());
        prisonCellWatchAdAnimator->Object().SetActive(true);
        return;
    }
    // An exit from some other door must not close the remembered one, hence the comparison of ids.
    if (m_CachedDoor && m_CachedDoor->doorId == door.targetedDoor.doorId) {
        Asset<GamePlayDoorEventCollection>()->OpenDrifterCellDoor.Raise(
            {.doorId = m_CachedDoor->doorId, .isDoorClosed = true});
        m_CachedDoor.reset();
    }
}

void GamePlayCareerGroup::OpenCellDoor() {
    // Hidden before the ad is asked for, so that a second press cannot ask for another. The door
    // itself opens in OnCellDoorAd.
    prisonCellWatchAdAnimator->Object().SetActive(false);
    Asset<ShowRewardedAdsEvent>()->Raise(
        {.adServiceType = AdServiceType::AdNetwork,
         .adResponse = {this, [this](bool isShown, bool isRewarded,
                                     const std::string&) { OnCellDoorAd(isShown, isRewarded); }},
         .placement = "open_cell_door"});
}

// Whether the ad was shown does not matter; the reward alone opens the door.
void GamePlayCareerGroup::OnCellDoorAd(bool, bool isRewarded) {
    // The player may have left the door meanwhile: then nothing opens.
    if (!isRewarded || !m_CachedDoor) return;
    m_CareerData->playActivitySound(ActivitySoundType::Jail_Gate_Open);
    // The door stays remembered after opening, because the exit needs its id to raise the matching
    // close.
    Asset<GamePlayDoorEventCollection>()->OpenDrifterCellDoor.Raise(
        {.doorId = m_CachedDoor->doorId, .isDoorClosed = false});
    ReportMissionActions<OpenJailDoorMissionAction>();
}

// The lock game

void GamePlayCareerGroup::PrepareMiniGameButton() {
    // The place of the lock game is asked for by an event and kept, so a second sentence under the
    // same HUD reuses it. The answer comes through a callback, which sets both the cache and the
    // button's target.
    if (!m_PlayMiniGameTransform) {
        Asset<GetMiniGameTransform>()->Raise({this, [this](Ref<SceneObject> place) {
                                                  m_PlayMiniGameTransform = place;
                                                  playMiniGameAnimator->SetTransform(place);
                                              }});
    } else {
        playMiniGameAnimator->SetTransform(m_PlayMiniGameTransform);
    }
    const MiniGameConfigData& config = *Asset<MiniGameConfigData>();
    // With nobody to name a price the button is not shown, as it would stand there without its
    // cost.
    if (!config.getCurrencyPrice) return;
    config.getCurrencyPrice({this, [this](const InventoryItem& price) {
                                 ShowMiniGamePrice(price);
                                 playMiniGameAnimator->Object().SetActive(true);
                             }});
}

// A price with no amount reads as 0. A currency that is unknown or has no icon leaves the picture
// as it was.
void GamePlayCareerGroup::ShowMiniGamePrice(const InventoryItem& price) {
    playMiniGameText->SetText(std::to_string(price.Amount.value_or(0)));
    const std::optional<CurrencyType> currency = CurrencyTypeOf(price.Id);
    // An unknown currency is turned into the map's end, so one comparison covers both a currency
    // that was not recognised and one without an icon.
    if (const auto icon = currency ? currencyIcons.find(*currency) : currencyIcons.end(); icon != currencyIcons.end())
        currencyIconImage->SetSprite(icon->second);
}

// Asked by the two pinned buttons through `waitsWhile`. A view that exists is judged by whether
// its object is active; before there is one, the manager is asked whether it is showing.
bool GamePlayCareerGroup::IsBustedPanelUp() const {
    const Ref<UIManager> play = ViewManagerOf(ViewLayer::Gameplay);
    if (!play) return false;
    // Until its going is over too, so that the button never stands behind the fading cards.
    const Ref<BaseView> busted = play->GetView(TypeId::Of<DrifterBustedView>());
    return busted ? busted->Object().IsActive() : play->IsShowing<DrifterBustedView>();
}

void GamePlayCareerGroup::OnJailTimerClick() {
    if (const Ref<UIManager> play = ViewManagerOf(ViewLayer::Gameplay)) play->ShowView<JailView>();
}

void GamePlayCareerGroup::PlayMiniGame() {
    PlayPaidLockGame(m_MiniGameSpinner);
}

void GamePlayCareerGroup::OnMiniGameUiResult(bool isWon) {
    // The price rises with each lost try; a won one ends the sentence, which the release tells.
    if (isWon) return;
    const MiniGameConfigData& config = *Asset<MiniGameConfigData>();
    // Only the figures are refreshed here. Unlike PrepareMiniGameButton, this leaves the button's
    // visibility alone.
    if (config.getCurrencyPrice)
        config.getCurrencyPrice({this, [this](const InventoryItem& price) { ShowMiniGamePrice(price); }});
}

}  // namespace NORV::Velkor
