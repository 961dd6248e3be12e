// The class, its police side and the interaction timer. The drifter side is in drifter_career_group.cpp.

#include "ui/screens/hud/career/game_play_career_group.h"

#include <cmath>

#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "core/data/variables.h"
#include "economy/data/currency_data.h"
#include "economy/data/item_count.h"
#include "gameplay/career/abilities/police_stop_ability.h"
#include "gameplay/career/police_ability_controller.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/data/career_hud_events.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/hud/career/ask_for_id_camera_ui_item.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The names are found by the numeric value of the type, so their order must follow the enum's. A
// value past the end, or a negative one made huge by the cast, gives "Unknown" instead of reading
// outside the table.
const char* TimerTypeName(InteractionTimerType type) {
    constexpr const char* Names[] = {"None",
                                     "StopDrifterTimer",
                                     "AskForIdTimer",
                                     "ShowIdTimer",
                                     "ArrestOrReleaseDrifterTimer",
                                     "MakeDrifterSitInCarTimer",
                                     "EscortToJailTimer",
                                     "PostJailCooldown"};
    const auto index = static_cast<size_t>(type);
    return index < std::size(Names) ? Names[index] : "Unknown";
}

}  // namespace

// Decides what the next stop costs. One held stop is enough to make it free, whatever the currency
// says; only with none left is the currency looked at. With 0 stops, a Coin id and an amount of
// 50, the offer is Priced at 50 coins. Whether the player can afford it is left to StopDrifter.
StopOffer OfferStop(int allowedStops, const std::string& currencyId, int currencyAmount) {
    if (allowedStops >= 1) return {};
    if (currencyId.empty()) return {.kind = StopOffer::Kind::Unpriced};
    const std::optional<CurrencyType> currency = CurrencyTypeOf(currencyId);
    if (currency == CurrencyType::Key || currency == CurrencyType::Coin)
        return {.kind = StopOffer::Kind::Priced, .currency = *currency, .price = currencyAmount};
    return {.kind = StopOffer::Kind::OtherCurrency};
}

// Moves the bar a part of the way to its true level, so that it glides. From 1, with 5 of 10
// seconds left and a frame of 0.02 s, the target is 0.5 and the step 10 * 0.02 = 0.2, giving 1 -
// 0.5 * 0.2 = 0.9. A frame of 0.1 s or longer goes straight to the target.
float DrainTowards(float value, float secondsLeft, float duration, float frameSeconds) {
    // A duration of zero counts as run out, which also avoids dividing by it.
    const float target = duration > 0 ? Clamp01(std::max(secondsLeft, 0.0f) / duration) : 0;
    return value + (target - value) * Clamp01(10 * frameSeconds);
}

// The time left may be less than the duration when a countdown is resumed: 15 of 60 seconds starts
// the bar at 0.25 and not at full.
Routine CountDownSeconds(Ref<Text> secondsText, Ref<Image> bar, float durationSeconds, float secondsLeft) {
    float fill = durationSeconds > 0 ? Clamp01(secondsLeft / durationSeconds) : 0;
    bar->SetFillAmount(fill);
    // Game time falls behind real time in a long frame and in slow motion.
    const double endsAt = Time::UnscaledNow() + secondsLeft;
    // The time left is taken from the fixed end each frame and not summed from frame lengths, so
    // errors do not build up. With nothing left at the start the body never runs.
    for (float left = secondsLeft; left > 0; left = float(endsAt - Time::UnscaledNow())) {
        // The fraction is cut off, so 9.9 seconds reads as 9, and the final second reads as 0.
        secondsText->SetText(LocalizedDynamic("Seconds", int(left)));
        fill = DrainTowards(fill, left, durationSeconds, Time::UnscaledDelta());
        bar->SetFillAmount(fill);
        co_await NextFrame();
    }
}

// Null when the career noted in OnCreate is another one, or when the progression is of another
// type. Callers have to test the result.
PoliceCareerProgression* GamePlayCareerGroup::Police() const {
    return m_Career == CareerType::Police ? dynamic_cast<PoliceCareerProgression*>(m_Progression.get()) : nullptr;
}

DrifterCareerProgression* GamePlayCareerGroup::Drifter() const {
    return m_Career == CareerType::Drifter ? dynamic_cast<DrifterCareerProgression*>(m_Progression.get()) : nullptr;
}

void GamePlayCareerGroup::OnCreate() {
    Asset(Events::OtherPlayerChallengeViewOpen)
        ->AddListener(this, &GamePlayCareerGroup::OnOtherPlayerChallengeViewOpen);
    // Career and progression are noted before any hook is added, because Police() and Drifter()
    // answer from these two fields, and the removal in OnDestroy must reach the same objects.
    m_Career = m_CareerData->GetActiveCareerType();
    m_Progression = m_CareerData->Value().playerCareerConfig.playerCareerProgression;
    if (m_Career == CareerType::Police) AddPoliceHooks();
    if (m_Career == CareerType::Drifter) AddDrifterHooks();
}

// Starts the visible countdowns again after the group was switched off. The interaction panel
// resumes from the end time noted by StartInteractionTimer, so the time spent hidden counts: 20
// seconds started and 8 hidden leave 12.
void GamePlayCareerGroup::OnEnable() {
    if (IsInteractionTimerRunning()) {
        // An end already past gives 0, with which the panel's routine closes it without counting.
        const float left = std::max(float(m_TimerPanelEndsAt - Time::UnscaledNow()), 0.0f);
        m_TimerRoutine = StartRoutine(TimerPanel(m_TimerPanelSeconds, left, m_CachedInteractionMessage));
    }
    if (m_JailTimer && m_JailTimer->IsRunning()) {
        jailTimerParent->SetActive(true);
        m_JailReleaseTimerRoutine = StartRoutine(JailCountdown());
    }
}

void GamePlayCareerGroup::OnDestroy() {
    Asset(Events::OtherPlayerChallengeViewOpen)->RemoveListeners(this);
    // Both removals are called whatever the career is; the one that does not apply finds no
    // progression and returns.
    RemovePoliceHooks();
    RemoveDrifterHooks();
    // The timers outlive the scene: a countdown left behind would keep its name, and refuse every later start.
    if (m_InteractionTimer) {
        // The handler goes before the timer, so that disposing of it cannot reach a group that is
        // being destroyed.
        m_InteractionTimer->TimerCompleteEvent().RemoveAll(this);
        m_Timers->DisposeTimer(InteractionTimerId);
        m_InteractionTimer = nullptr;
    }
    // The jail timer is let go but not disposed of. The sentence goes on without the HUD, and the
    // next group finds it again by its id in SetPlayerInJail.
    if (m_JailTimer) m_JailTimer->TimerCompleteEvent().RemoveAll(this);
    m_JailTimer = nullptr;
    if (m_StopSpinner.IsHeld() || m_BribeSpinner.IsHeld()) Log::Info("The career group goes while a spinner waits.");
}

// The police counterpart of AddDrifterHooks. Whatever is added here under `this` has to be listed
// in RemovePoliceHooks too.
void GamePlayCareerGroup::AddPoliceHooks() {
    PoliceCareerProgression* police = Police();
    if (!police) return;
    police->onNotifyPoliceAboutCanStopDrifter.Add(this, &GamePlayCareerGroup::NotifyPoliceAboutCanStopDrifter);
    police->onDrifterArrested.Add(this, &GamePlayCareerGroup::OnDrifterArrested);
    police->onStopTimer.Add(this, &GamePlayCareerGroup::OnStopTimer);
    police->onBribeSuccess.Add(this, &GamePlayCareerGroup::OnBribeSuccess);
    police->onInteractionTimerExpire.Add(this, &GamePlayCareerGroup::OnInteractionTimerExpire);
    police->onReachAtPoliceStation.Add(this, &GamePlayCareerGroup::OnPoliceReachAtPoliceStation);
    police->investigationOverForPolice.Add(this, &GamePlayCareerGroup::OnInvestigationOverForPolice);
    police->showCooldownMessageForPolice.Add(
        this, [] { GlobalUI()->ShowToastMessageView("Drifter in cooldown Message", MessageType::Information); });
    m_CareerData->nearbyDetectedPlayers.Add(this, &GamePlayCareerGroup::OnNearbyDetectedPlayers);
}

void GamePlayCareerGroup::RemovePoliceHooks() {
    PoliceCareerProgression* police = Police();
    if (!police) return;
    police->onNotifyPoliceAboutCanStopDrifter.RemoveAll(this);
    police->onDrifterArrested.RemoveAll(this);
    police->onStopTimer.RemoveAll(this);
    police->onBribeSuccess.RemoveAll(this);
    police->onInteractionTimerExpire.RemoveAll(this);
    police->onReachAtPoliceStation.RemoveAll(this);
    police->investigationOverForPolice.RemoveAll(this);
    police->showCooldownMessageForPolice.RemoveAll(this);
    m_CareerData->nearbyDetectedPlayers.RemoveAll(this);
}

// Showing the button and letting it be pressed are separate: an unpriced stop is shown with its
// counter but takes no press. Hiding passes `true` for the press, so the button does not stay
// blocked for its next showing.
void GamePlayCareerGroup::ManageCareerInteractionButtonState(bool status, bool isInteractable,
                                                             bool showAbilityCounter) {
    careerInteractionButton->SetInteractable(isInteractable);
    abilityCounterText->Object().SetActive(showAbilityCounter);
    careerInteractionButton->Object().SetActive(status);
}

// The stop

void GamePlayCareerGroup::NotifyPoliceAboutCanStopDrifter(const std::string&, uint16_t durationSeconds) {
    const auto* stop = m_CareerData->GetCareerAbility<PoliceStopAbility>();
    // Without the ability the count is 0 and the currency empty, which OfferStop turns into
    // Unpriced: a button that cannot be pressed.
    const int allowed = stop ? stop->Held() : 0;
    const int most = stop ? stop->GetMaxAllowedStops() : 0;
    const StopOffer offer = OfferStop(allowed, stop ? stop->GameAbilityData().currencyId : std::string(),
                                      stop ? stop->GameAbilityData().currencyAmount : 0);
    const auto showAllowance = [&] {
        careerInteractionHighlightedImage->SetSprite(stopDrifterSprite);
        m_ShouldUseForceStopDrifter = false;
        abilityCounterText->SetText(fmt::format("{0}/{1}", allowed, most));
    };
    switch (offer.kind) {
        case StopOffer::Kind::Free:
            showAllowance();
            break;
        case StopOffer::Kind::Unpriced:
            Log::Error("Currency ID is null or empty for Force Stop Drifter Ability");
            showAllowance();
            // Returns before the countdown, since there is no stop to be made in time.
            return ManageCareerInteractionButtonState(true, false, true);
        case StopOffer::Kind::Priced:
            careerInteractionHighlightedImage->SetSprite(currencyIcons[offer.currency]);
            // Currency and price are kept for the press, so that the balance is checked against
            // the very price on the button.
            m_ForceStopDrifterCurrencyType = offer.currency;
            m_ForceStopDrifterCurrencyAmount = offer.price;
            abilityCounterText->SetText(CurrencyCount(offer.currency, offer.price));
            m_ShouldUseForceStopDrifter = true;
            break;
        case StopOffer::Kind::OtherCurrency:
            m_ShouldUseForceStopDrifter = true;
            break;
    }
    ManageCareerInteractionButtonState(true, true, true);
    StartInteractionTimer(durationSeconds, Localized("Stop Drifter Message"));
}

void GamePlayCareerGroup::OnCareerInteractionBtnClick() {
    if (m_CareerData->GetActiveCareerType() != CareerType::Police) return Log::Info("Career type is not police");
    PoliceCareerProgression* police = Police();
    if (!police) return;
    // The stop is tested first, so it wins even while the tutorial is running. In the tutorial a
    // press at any other step counts as seating the drifter.
    if (police->currentInteractionTimerType == InteractionTimerType::StopDrifterTimer) return StopDrifter();
    if (police->currentInteractionTimerType == InteractionTimerType::MakeDrifterSitInCarTimer ||
        police->isTutorialRunning) {
        ManageCareerInteractionButtonState(false, true, false);
        InvokeDrifterSitInCarAction();
    }
}

// Checks the money for a forced stop, then hides the button and holds the spinner until the
// answer. Hiding comes before the request, so the same stop cannot be sent twice.
void GamePlayCareerGroup::StopDrifter() {
    if (m_ShouldUseForceStopDrifter &&
        !m_Currencies->HasEnoughCurrency(m_ForceStopDrifterCurrencyType, m_ForceStopDrifterCurrencyAmount)) {
        return GlobalUI()->ShowToastMessageView("Not Enough Currency Stop Drifter", MessageType::Error);
    }
    ManageCareerInteractionButtonState(false, true, false);
    m_StopSpinner.Hold();
    PoliceCareerProgression* police = Police();
    // Nobody to ask is a refusal: waiting for an answer that cannot come would leave the spinner up for good.
    if (!police || !police->onStopDrifter) return OnStopDrifterAnswer(false, 0);
    police->onStopDrifter(m_ShouldUseForceStopDrifter, {this, &GamePlayCareerGroup::OnStopDrifterAnswer});
}

void GamePlayCareerGroup::OnStopDrifterAnswer(bool isSent, uint16_t durationSeconds) {
    m_StopSpinner.Release();
    // The panel is left open, because on success the next countdown takes it over without a
    // flicker. A refusal has no next countdown and closes it itself.
    StopTimer(false);
    if (!isSent) {
        CloseTimerPanel();
        return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Error);
    }
    FollowWithTimer(durationSeconds, Localized("Ask for ID Message"),
                    "Starting new ask for id timer as there is no existing one");
}

// Replaces the running countdown by the next step's. Since the timers go by one shared id, the new
// one can start only when the old one is disposed of; with none running it starts at once.
void GamePlayCareerGroup::FollowWithTimer(float durationSeconds, std::string message, const char* logWithoutTimer) {
    if (!IsInteractionTimerRunning()) {
        Log::Info("{0}", logWithoutTimer);
        return StartInteractionTimer(durationSeconds, std::move(message));
    }
    // The old countdown is gone only at its next second: a stop before then cancels the one that follows it too.
    const int follow = ++m_TimerFollows;
    StopInteractionTimer({this, [this, durationSeconds, message, follow] {
                              if (follow == m_TimerFollows) StartInteractionTimer(durationSeconds, message);
                          }});
}

// Asking for the ID

void GamePlayCareerGroup::OnNearbyDetectedPlayers(const std::vector<NearbyPlayerData>& players) {
    PoliceCareerProgression* police = Police();
    if (m_CareerData->GetActiveCareerType() != CareerType::Police || !police) return;
    // Both vehicle abilities must be there before the player counts as on foot; until they are,
    // the marker stays hidden.
    const bool isOnFoot = gamePlayView->GetVehicleDrive() && gamePlayView->GetVehicleHangOut() &&
                          !gamePlayView->IsDriving() && !gamePlayView->IsPassenger();
    if (police->disableAskForId || !isOnFoot) return askForIdObject->SetActive(false);

    m_NearbyDetectedPlayers = players;
    if (players.empty()) {
        askForIdObject->SetActive(false);
        // During the stop step the button belongs to the chase, so having nobody nearby must not
        // take it away.
        if (police->currentInteractionTimerType != InteractionTimerType::StopDrifterTimer)
            ManageCareerInteractionButtonState(false, true, false);
        return;
    }
    // The marker follows the first player of the list, while OnAskForId sends the ids of them all.
    askForIdCameraUiItem->SeCameraItem(players.front().playerTransform);
    askForIdObject->SetActive(true);
}

void GamePlayCareerGroup::OnAskForId() {
    askForIdObject->SetActive(false);
    // Two things end here: the visible panel with its routine, and the named timer behind it.
    // Stopping only the first would leave the timer to expire later.
    StopTimer(true);
    StopInteractionTimer();
    PoliceCareerProgression* police = Police();
    if (!police || !police->onAskForId) return;
    std::vector<std::string> ids;
    for (const NearbyPlayerData& player : m_NearbyDetectedPlayers) ids.push_back(player.playerId);
    // The reply only picks a toast. A request that was not sent is told to the player as a drifter
    // in cooldown.
    police->onAskForId(ids, {this, [](bool isSent) {
                                 GlobalUI()->ShowToastMessageView(
                                     isSent ? "Wait Drifter Response Message" : "Drifter in cooldown Message",
                                     MessageType::Information);
                             }});
}

// Seating the arrested drifter

void GamePlayCareerGroup::OnDrifterArrested() {
    PoliceCareerProgression* police = Police();
    if (police && police->currentInteractionTimerType == InteractionTimerType::MakeDrifterSitInCarTimer) {
        StartInteractionTimer(float(m_CareerData->Value().gameCareerConfig.policeCareer.makeDrifterSitInCarTimer),
                              Localized("Suit In Car Message"));
    }
    makeDrifterSitInCarObject->SetActive(true);
    gamePlayView->ManageEnterExitIcons(false);
}

void GamePlayCareerGroup::MakeDrifterSitInCar() {
    ManageCareerInteractionButtonState(false, true, false);
    InvokeDrifterSitInCarAction();
}

// Shared by the seat button and the interaction button. Without a listener it returns quietly and
// leaves the seat button up.
void GamePlayCareerGroup::InvokeDrifterSitInCarAction() {
    PoliceCareerProgression* police = Police();
    if (!police || !police->onMakeDrifterSitInCar) return;
    police->onMakeDrifterSitInCar({this, &GamePlayCareerGroup::OnDrifterSitInCarAnswer});
}

void GamePlayCareerGroup::OnDrifterSitInCarAnswer(bool isSent, int durationSeconds) {
    StopTimer(false);
    // A request that was not sent keeps the seat button, so the police player can try again.
    if (!isSent) return;
    makeDrifterSitInCarObject->SetActive(false);
    ManageCareerInteractionButtonState(false, true, false);
    gamePlayView->OnEnterOrExitFromCar();
    gamePlayView->ManageEnterExitIcons(true);
    const PoliceCareerProgression* police = Police();
    // The escort's countdown starts only if the progression has moved on to that step by the time
    // the answer arrives.
    if (police && police->currentInteractionTimerType == InteractionTimerType::EscortToJailTimer) {
        FollowWithTimer(float(durationSeconds), Localized("ESCORT DRIFTER TO JAIL"),
                        "Starting new escort to jail timer as there is no existing one");
    }
}

// Other police hooks

void GamePlayCareerGroup::OnStopTimer() {
    // Cancels a follow still waiting for its old timer to be disposed of. Without this, the next
    // step's countdown would appear after the stop.
    ++m_TimerFollows;
    StopTimer(true);
    StopInteractionTimer();
}

void GamePlayCareerGroup::OnPoliceReachAtPoliceStation() {
    gamePlayView->OnEnterOrExitFromCar();
}

void GamePlayCareerGroup::OnInvestigationOverForPolice() {
    makeDrifterSitInCarObject->SetActive(false);
    gamePlayView->ManageEnterExitIcons(true);
}

void GamePlayCareerGroup::OnBribeSuccess() {
    OnStopTimer();
    GlobalUI()->ShowToastMessageView("Drifter Bribe And Released Message", MessageType::Error);
}

// The progression announces that a step ran out, and the controls of that step are taken down.
// Disposing of the named timer is not done here but in OnLocalInteractionTimerExpire, which hears
// from the timer itself.
void GamePlayCareerGroup::OnInteractionTimerExpire(InteractionTimerType type) {
    switch (type) {
        case InteractionTimerType::StopDrifterTimer:
            Log::Info("Stop drifter timer expired in gameplay view.");
            ManageCareerInteractionButtonState(false, true, false);
            return StopTimer(true);
        case InteractionTimerType::AskForIdTimer:
            Log::Info("Ask for id timer expired in gameplay view.");
            askForIdObject->SetActive(false);
            ManageCareerInteractionButtonState(false, true, false);
            return StopTimer(true);
        case InteractionTimerType::MakeDrifterSitInCarTimer:
            Log::Info("Make drifter sit in car timer expired in gameplay view.");
            ManageCareerInteractionButtonState(false, true, false);
            return StopTimer(true);
        case InteractionTimerType::EscortToJailTimer:
            return StopTimer(true);
        default:
            Log::Info("Unhandled interaction timer type: {0}", TimerTypeName(type));
    }
}

// The interaction timer

void GamePlayCareerGroup::StartInteractionTimer(float durationSeconds, std::string message) {
    m_CachedInteractionMessage = message;
    const DateTime now = Asset<DateTimeVariable>()->Value();
    // A negative duration is raised to 0, so the end never lies before the start.
    ScriptableTimer& timer =
        m_Timers->StartTimer(InteractionTimerId, now, now.AddSeconds(std::max(durationSeconds, 0.0f)));
    // The start can be refused, for one while an older timer still holds the id. Nothing is stored
    // or subscribed then, and the panel is not opened.
    if (!timer.IsRunning()) return Log::Info("Else part called, timer is not running");
    m_InteractionTimer = &timer;
    timer.TimerCompleteEvent().Add(this, &GamePlayCareerGroup::OnLocalInteractionTimerExpire);
    // The previous routine must end before the new one starts, or both would write the seconds and
    // the bar.
    m_TimerRoutine.Stop();
    m_TimerPanelSeconds = durationSeconds;
    m_TimerPanelEndsAt = Time::UnscaledNow() + durationSeconds;
    m_TimerRoutine = StartRoutine(TimerPanel(durationSeconds, durationSeconds, std::move(message)));
}

Routine GamePlayCareerGroup::TimerPanel(float durationSeconds, float secondsLeft, std::string message) {
    OpenTimerPanel();
    timerMessage->SetText(message);
    co_await CountDownSeconds(timerText, timerSlider, durationSeconds, secondsLeft);
    // The gliding bar trails behind the time and would stop a little above empty, so it is set to
    // 0 by hand.
    timerSlider->SetFillAmount(0);
    CloseTimerPanel();
}

void GamePlayCareerGroup::OpenTimerPanel() {
    timerParent->SetActive(true);
    onCareerTimerOpen->Raise(true);
    timerUITweenPreset->PlayTweenIn();
}

void GamePlayCareerGroup::CloseTimerPanel() {
    timerParent->SetActive(false);
    onCareerTimerOpen->Raise(false);
    timerUITweenPreset->PlayTweenOut();
}

// Ends the display only; the named timer goes on until StopInteractionTimer. Passing `false` keeps
// the panel for a countdown that is about to follow.
void GamePlayCareerGroup::StopTimer(bool disableTimerUI) {
    if (m_TimerRoutine) {
        m_TimerRoutine.Stop();
        m_TimerRoutine = {};
    }
    // The panel also stands, with nothing counting, while one countdown hands over to the next.
    if (disableTimerUI && timerParent->IsActive()) CloseTimerPanel();
}

// With no timer running it returns without calling `afterDisposal`, which is why FollowWithTimer
// tests for that case itself.
void GamePlayCareerGroup::StopInteractionTimer(Action<> afterDisposal) {
    if (!IsInteractionTimerRunning()) return;
    // Taken off first, so that a timer being stopped is not also handled as one that ran out.
    m_InteractionTimer->TimerCompleteEvent().RemoveAll(this);
    m_Timers->DisposeTimer(InteractionTimerId, {this, [this, afterDisposal](const std::string&) {
                                                    Log::Info("Disposed interaction timer");
                                                    // Cleared in the callback and not right after the
                                                    // request, since disposal may finish later. The
                                                    // follow-up runs last, so that the timer and message
                                                    // it stores are not wiped by these lines.
                                                    m_InteractionTimer = nullptr;
                                                    m_CachedInteractionMessage.clear();
                                                    if (afterDisposal) afterDisposal();
                                                }});
}

// Frees the id once the time is up, so that the next step can start a timer under it. The panel is
// not touched, as its own routine closes it.
void GamePlayCareerGroup::OnLocalInteractionTimerExpire() {
    Log::Info("Interaction timer expired locally.");
    if (m_InteractionTimer) m_Timers->DisposeTimer(InteractionTimerId);
    m_InteractionTimer = nullptr;
    m_CachedInteractionMessage.clear();
}

void GamePlayCareerGroup::OnOtherPlayerChallengeViewOpen(bool isOpen) {
    // Only the holder's alpha changes, so the countdown inside keeps running and is at the right
    // second when the other view closes.
    timerCanvasGroup->SetAlpha(isOpen ? 0 : 1);
}

}  // namespace NORV::Velkor
