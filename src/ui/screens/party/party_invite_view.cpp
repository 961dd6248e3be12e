/*
 * Runs two timed popups: an invitation that declines itself when its count ends, and the count
 * shown before a party's game. The invitation's tap handlers and its timer both end in Answer,
 * which empties m_PartyId before anything is sent, so one invitation gets one reply. The timers
 * run on unscaled time and are stopped when their view goes away.
 */
#include "ui/screens/party/party_invite_view.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/time.h"
#include "social/data/party_service.h"
#include "social/data/profile_events.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/main_ui_manager.h"

#include "online/data/user_custom_properties.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/framework/widgets/time_left.h"

namespace NORV::Velkor {

std::string PartyInviteView::TimerText(double secondsLeft) {
    return FormatSecondsLeft(secondsLeft);
}

void PartyInviteView::OnDataShown(const PartyInviteViewData& data) {
    if (data.partyId.empty()) return Hide(false, false);
    // A new invitation takes the place of one still shown: that one is declined now, as its count would, so that it
    // no longer waits on the server for an answer that cannot come.
    const std::string replaced = std::exchange(m_PartyId, data.partyId);
    // An update of the same invitation is not declined; it just starts the 30 seconds again.
    if (!replaced.empty() && replaced != data.partyId)
        Asset<PartyServiceData>()->Service().RespondInvitation(replaced, "", PartyService::DeclineInvitation);
    m_Invitee = data.invitee;
    SetInvitationData();
    m_TimerTween.Stop();
    m_TimerTween = StartRoutine(AutoDeActivate());
}

void PartyInviteView::SetInvitationData() {
    playerNameText->SetText(ShownPlayerName(m_Invitee.playerName));
    baseProfileModel->SetProfile(m_Invitee.userId, &m_Invitee.extraPayload.playerTagData,
                                 m_Invitee.extraPayload.avatarUrl);
}

Routine PartyInviteView::AutoDeActivate() {
    for (double left = InviteSeconds; left > 0; left -= Time::UnscaledDelta()) {
        popupTimerText->SetText(TimerText(left));
        co_await NextFrame();
    }
    popupTimerText->SetText(TimerText(0));
    OnNegativeClicked();
}

void PartyInviteView::OnEnable() {
    VelkorDataView::OnEnable();
    Asset<ViewNavigation>()->onViewGenerationComplete.Add(this, [this](Ref<BaseView>, Ref<UIManager> manager) {
        // This popup lives on the main layer, so views built by other managers cannot cover it
        // within that layer and are ignored.
        if (manager != MainUI().As<UIManager>()) return;
        m_StayOnTop.Stop();
        m_StayOnTop = StartRoutine(StayOnTop());
    });
}

Routine PartyInviteView::StayOnTop() {
    // The wait of a frame lets the new view take its place among the siblings first; moving at
    // once could leave the popup beneath it.
    co_await NextFrame();
    Object().SetAsLastSibling();
}

void PartyInviteView::OnDisable() {
    m_StayOnTop.Stop();
    Asset<ViewNavigation>()->onViewGenerationComplete.RemoveAll(this);
    m_TimerTween.Stop();
    VelkorDataView::OnDisable();
}

void PartyInviteView::OnAffirmativeClicked() {
    Answer(PartyService::AcceptInvitation);
}

void PartyInviteView::OnNegativeClicked() {
    Answer(PartyService::DeclineInvitation);
}

// Also reached from the timer's last step. When the id is already empty, the popup still hides but
// nothing is sent. An acceptance carries the player's own properties with the Online status, a
// refusal an empty string.
void PartyInviteView::Answer(uint8_t responseCode) {
    // One answer for each invitation, whichever comes first: a tap or the end of the count.
    const std::string partyId = std::exchange(m_PartyId, "");
    m_TimerTween.Stop();
    Hide(false, false);
    if (partyId.empty()) return;
    const std::string properties =
        responseCode == PartyService::AcceptInvitation
            ? Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online)
            : "";
    Asset<PartyServiceData>()->Service().RespondInvitation(partyId, properties, responseCode);
}

void PartyMatchingView::OnViewShown() {
    m_TimerTween.Stop();
    countDownTimerText->SetText(std::to_string(CountFrom));
    m_TimerTween = StartRoutine(CountDown());
}

Routine PartyMatchingView::CountDown() {
    co_await RealSeconds(StartDelaySeconds);
    for (double elapsed = 0; elapsed < CountFrom; elapsed += Time::UnscaledDelta()) {
        // Rounds the elapsed time down: 0.9 s still shows 5, 1.0 s shows 4 and 4.2 s shows 1. With
        // the start delay, the 5 stands for about 1.5 seconds.
        countDownTimerText->SetText(std::to_string(CountFrom - static_cast<int>(std::floor(elapsed))));
        co_await NextFrame();
    }
    countDownTimerText->SetText("0");
    Hide(false, false);
}

void PartyMatchingView::OnViewHiding() {
    m_TimerTween.Stop();
}

}  // namespace NORV::Velkor
