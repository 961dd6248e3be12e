/*
 * Fills the chase views from the data they are shown with and from wanted-system events, and
 * closes the short-lived ones on a timer. The hit bar and the rank-up view each route the first
 * showing and later events through one Fill, so both paths draw alike. The timed views keep their
 * routine in m_AutoHide and stop it before starting another, so one countdown runs per view. Event
 * listeners are registered under the view and dropped in OnDestroy. The busted screen has no
 * timer: it unlocks its continue button once the player's character is on the ground.
 */
#include "ui/screens/hud/chase/drifter_chase_views.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "core/data/player_actor_data.h"
#include "online/data/wanted_system_events.h"
#include "platform/audio/audio.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/canvas/text/markup.h"
#include "platform/character/character_events.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {

// The view is held by reference, so it must stay alive until the routine ends or is stopped.
// afterHide is a by-value parameter kept in the coroutine's own frame, so it can still be called
// after the wait; an empty one is skipped.
Routine AutoHideView(VelkorBaseView& view, int seconds, Action<> afterHide) {
    co_await Seconds(seconds);
    view.Hide(false, false);
    if (afterHide) afterHide();
}

void RunFromPoliceView::OnViewShown() {
    Audio::PlayOneShot(InterfaceSounds::Error);
    // A second showing restarts the full wait. With 5 seconds, a view shown at 0 and again at 3
    // closes at 8; without the stop, the first routine would close it at 5.
    m_AutoHide.Stop();
    m_AutoHide = StartRoutine(AutoHideView(*this, autoHideTimeInSec, {}));
}

// The bar of police hits

void DrifterHitDataView::OnDataShown(const DrifterHitDataViewData& data) {
    Fill(data.currentHitPoints, data.totalHitPoints);
    // Every showing passes here, so the old listener goes first; otherwise one update would call
    // Fill once per past showing.
    Asset<WantedSystemEventCollection>()->OnWantedHealthStatusUpdate.RemoveListeners(this);
    Asset<WantedSystemEventCollection>()->OnWantedHealthStatusUpdate.AddListener(
        this, &DrifterHitDataView::OnWantedHealthStatusUpdate);
}

void DrifterHitDataView::Fill(int current, int total) {
    // The casts keep the fraction: 3 hits of 4 give 0.75, where integer division would give 0. A
    // total of 0 empties the bar instead of dividing by zero.
    hitPointsSlider->SetFillAmount(total > 0 ? float(current) / float(total) : 0);
    hitPointsText->SetText(fmt::format("{0} / {1}", current, total));
}

void DrifterHitDataView::OnWantedHealthStatusUpdate(const WantedHealthStatusUpdateArgs& update) {
    Fill(update.currentTotalPoliceHits, update.requiredTotalPoliceHits);
}

void DrifterHitDataView::OnDestroy() {
    Asset<WantedSystemEventCollection>()->OnWantedHealthStatusUpdate.RemoveListeners(this);
}

// The wanted level's rise

void DrifterWantedRankUpView::OnViewCreate() {
    Asset<WantedSystemEventCollection>()->OnDrifterWantedLevelChanged.AddListener(
        this, &DrifterWantedRankUpView::OnDrifterWantedLevelChanged);
}

void DrifterWantedRankUpView::OnDestroy() {
    Asset<WantedSystemEventCollection>()->OnDrifterWantedLevelChanged.RemoveListeners(this);
}

void DrifterWantedRankUpView::OnDataShown(const DrifterWantedRankUpViewData& data) {
    Fill(data);
}

void DrifterWantedRankUpView::OnDrifterWantedLevelChanged(const DrifterWantedLevelChangedEventArgs& level) {
    DrifterWantedRankUpViewData* data = ViewData();
    // The listener lives from creation to destruction, so level changes also arrive while the view
    // is closed; those are dropped. While it is open, the new numbers are written into the view's
    // own data, which leaves onViewHide in place for HideLater.
    if (!IsOpen() || !data) return;
    data->lastWantedStars = level.lastWantedStars;
    data->currentWantedStars = level.currentWantedStars;
    data->currentHitPoints = level.currentHitPoints;
    data->maxHitPoints = level.maxHitPoints;
    Fill(*data);
}

void DrifterWantedRankUpView::Fill(const DrifterWantedRankUpViewData& data) {
    m_AutoHide.Stop();
    // std::ssize is signed, so the comparison with an int has no unsigned conversion. With too
    // many stars the row keeps its former state, and the rest of the view is still filled.
    if (std::ssize(selectedStars->stars) < data.currentWantedStars) {
        Log::Error("Current wanted stars exceed the number of selected stars.");
    } else {
        selectedStars->SetLit(data.currentWantedStars);
    }
    // Going from 2 stars to 4 shows "+2"; an equal or lower level hides the text.
    const int rise = data.currentWantedStars - data.lastWantedStars;
    increasedWantedStarsText->Object().SetActive(rise >= 1);
    if (rise >= 1) increasedWantedStarsText->SetPlainText("+" + std::to_string(rise));
    // The clamp holds the bar at full when points pass the maximum, as 120 of 100 would; the texts
    // below still show the raw numbers.
    progressBarFillImage->SetFillAmount(
        data.maxHitPoints > 0 ? std::clamp(float(data.currentHitPoints) / float(data.maxHitPoints), 0.f, 1.f) : 0);
    currentHitPoints->SetText(Localized("Wanted Current Points", data.currentHitPoints));
    maxHitPoints->SetText(Localized("Wanted Max Points", data.maxHitPoints));
    m_AutoHide = StartRoutine(HideLater());
}

Routine DrifterWantedRankUpView::HideLater() {
    co_await Seconds(autoHideTimeInSec);
    // The data is read after the wait, so the callback is the one held at that moment. It runs
    // before the hide, the reverse of AutoHideView.
    if (const DrifterWantedRankUpViewData* data = ViewData(); data && data->onViewHide) data->onViewHide();
    Hide(false, false);
}

// Busted

void DrifterBustedView::OnDataShown(const DrifterBustedViewData& data) {
    Audio::PlayOneShot(InterfaceSounds::Lose);
    policeName->SetPlainText(ShownPlayerName(data.policeProfile.playerName));
    drifterName->SetPlainText(ShownPlayerName(data.drifterProfile.playerName));
    policeBaseProfileModel->SetProfile(data.policeProfile.userId, &data.policeProfile.extraPayload.playerTagData, {});
    drifterBaseProfileModel->SetProfile(data.drifterProfile.userId, &data.drifterProfile.extraPayload.playerTagData,
                                        {});
    policeCareerBadge->SetBadgeItem(data.policeProfile.extraPayload.playerTagData);
    drifterCareerBadge->SetBadgeItem(data.drifterProfile.extraPayload.playerTagData);
    ShowStars(*selectedStars, data.drifterHitPointData.stars);

    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    // Without a character there is no landing to wait for, so a null one unlocks the button at
    // once, just as a grounded one does.
    if (!character || character->IsGrounded()) {
        Log::Info("Player already grounded.");
        return EnableContinue();
    }
    Log::Info("Waiting for ground.");
    // The exchange sets the flag and tells whether a wait was already on, so showing the data
    // again during a wait adds no second handler.
    if (!std::exchange(m_IsWaitingForGround, true))
        CharacterEvents::Of(character->Object()).Register(CharacterEvent::Grounded, {this, [this](const auto& event) {
                                                                                         OnGrounded(event.state);
                                                                                     }});
}

void DrifterBustedView::EnableContinue() {
    tabToContinueTxt->SetActive(true);
    tabToContinueBtn->SetInteractable(true);
}

void DrifterBustedView::OnGrounded(bool isGrounded) {
    // The handler stays registered after the first landing, so the flag is what makes later events
    // do nothing. OnDisable clears it too, which ends a wait when the view is disabled.
    if (!m_IsWaitingForGround) return;
    Log::Info("Player grounded: {0}", isGrounded);
    EnableContinue();
    m_IsWaitingForGround = false;
    // Its owner is this view: dropping the wait is enough, and the registry lets go with the view.
}

void DrifterBustedView::OnDisable() {
    m_IsWaitingForGround = false;
}

void DrifterBustedView::OnViewHiding() {
    if (const Ref<UIManager> manager = ContextUIManager(); manager && manager->IsShowing<DrifterHitDataView>())
        manager->HideView<DrifterHitDataView>();
}

// The notices

void BustedNotificationView::OnDataShown(const BustedNotificationViewData& data) {
    Audio::PlayOneShot(InterfaceSounds::Notification);
    // The name becomes part of a sentence given to SetText, so it is escaped first to keep markup
    // characters in it from being read as formatting.
    wantedPlayerNameText->SetText(LocalizedDynamic("Busted Notification Player Name",
                                                   LocalizedCount(data.starsAtTimeOfBusted, "Count Star"),
                                                   EscapeMarkup(ShownPlayerName(data.bustedPlayerName))));
    ShowStars(*selectedStars, data.starsAtTimeOfBusted);
    m_AutoHide.Stop();
    m_AutoHide = StartRoutine(AutoHideView(*this, autoHideTimeInSec, data.onHideView));
}

void DrifterEscapeNotificationView::OnDataShown(const DrifterEscapeNotificationViewData& data) {
    wantedPlayerNameText->SetText(
        LocalizedDynamic("Drifter Escape Name", EscapeMarkup(ShownPlayerName(data.bustedPlayerName))));
    m_AutoHide.Stop();
    m_AutoHide = StartRoutine(AutoHideView(*this, autoHideTimeInSec, data.onHideView));
}

}  // namespace NORV::Velkor
