/*
 * Shows the mystery box in one of three states, locked, open to claim or expired, worked out from
 * the time of the player's first login. A countdown runs to the next change of state and then has
 * the whole screen worked out again. A claim raises the processing spinner and signals the box's
 * data, whose granted or failed event later takes the spinner down and leads the player on.
 */
#include "backend/data/backend_player.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/data/message_data.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/offers/reward_event_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

std::string FormatMysteryBoxTime(TimeSpan left) {
    left = std::max(left, TimeSpan());
    return LocalizedDynamic("Mystery Box Timer", left.Hours(), left.Minutes(), left.Seconds());
}

// Listens from creation to destruction, not just while shown, so an answer to a claim still
// arrives if the view has been hidden meanwhile. OnDestroy must take both listeners off again.
void MysteryBoxView::OnViewCreate() {
    m_MysteryBoxData->mysteryBoxRewardsGranted.Add(this, &MysteryBoxView::MysteryBoxRewardsGranted);
    m_MysteryBoxData->mysteryBoxGrantFailed.Add(this, &MysteryBoxView::MysteryBoxGrantFailed);
}

void MysteryBoxView::OnDestroy() {
    m_MysteryBoxData->mysteryBoxRewardsGranted.RemoveAll(this);
    m_MysteryBoxData->mysteryBoxGrantFailed.RemoveAll(this);
    VelkorBaseView::OnDestroy();
}

void MysteryBoxView::OnViewShown() {
    SetMysteryBoxUI();
}

void MysteryBoxView::OnViewHiding() {
    m_Countdown.Stop();
}

// With a first login on Monday at 08:00, 24 hours until the box is available and 48 until it
// expires, it unlocks on Tuesday at 08:00 and expires on Thursday at 08:00. The result is also
// kept in canClaimMysteryBoxReward, which OnClaimBtn goes by.
void MysteryBoxView::SetMysteryBoxUI() {
    const DateTime firstLogin = Asset<BackendPlayerScriptableData>()->Login().Account.FirstLogin;
    // A default date means that no first login is known, so there is nothing to count from and the
    // screen stays as it is.
    if (firstLogin == DateTime()) return;
    MysteryBox& box = m_MysteryBoxData->Value();
    const DateTime unlock = firstLogin.AddHours(box.mysteryBoxConfig.availableTimeInHour);
    const DateTime expiry = unlock.AddHours(box.mysteryBoxConfig.expiryTimeInHour);
    const DateTime now = Asset<DateTimeVariable>()->Value();
    // At most one countdown may write the timer text, so the old one ends before a state is
    // chosen.
    m_Countdown.Stop();
    claimButton->SetInteractable(true);

    if (unlock > now) {
        timerTextTitle->SetText(Localized("unlocks in"));
        messageTextTitle->SetText(Trim(Localized("Come back later")));
        claimButtonText->SetText(Localized("Okay"));
        box.canClaimMysteryBoxReward = false;
        m_Countdown = StartRoutine(UpdateTimer(unlock));
        return;
    }
    if (now > expiry || now == expiry) {
        m_MysteryBoxData->mysteryBoxExpired();
        claimButton->SetInteractable(false);
        box.canClaimMysteryBoxReward = false;
        GlobalUI()->ShowMessageView(MessageContent{.promptType = PromptType::SimpleMessage,
                                                   .messageType = MessageType::Information,
                                                   .titleText = Localized("Mystery Box Expired"),
                                                   .descriptionText = Localized("Your Mystery Box is Expired"),
                                                   .positiveAction = {this, &MysteryBoxView::OnBackBtn}});
        return;
    }
    timerTextTitle->SetText(Localized("Expires in"));
    messageTextTitle->SetText(Localized("Mystery Box Price Claim Message"));
    const bool isClaimable = unlock < now && now < expiry;
    claimButtonText->SetText(Localized(isClaimable ? "Claim" : "Okay"));
    box.canClaimMysteryBoxReward = isClaimable;
    m_Countdown = StartRoutine(UpdateTimer(expiry));
}

Routine MysteryBoxView::UpdateTimer(DateTime end) {
    const Asset<DateTimeVariable> now;
    while (true) {
        const TimeSpan remaining = end - now->Value();
        if (remaining <= TimeSpan()) {
            // This call stops the running countdown, which is this routine, and may start the next
            // one, so the routine has to return right after it.
            SetMysteryBoxUI();
            co_return;
        }
        timerText->SetText(FormatMysteryBoxTime(remaining));
        co_await Seconds(1);
    }
}

// The button serves two purposes: "Okay" leaves the screen while there is nothing to claim, and
// "Claim" sends the request. A second tap is ignored until an answer clears m_IsClaiming.
void MysteryBoxView::OnClaimBtn() {
    const MysteryBox& box = m_MysteryBoxData->Value();
    if (!box.canClaimMysteryBoxReward) return OnBackBtn();
    if (box.playerMysteryBoxData.isRewardClaimed || m_IsClaiming) return;
    // The flag and the spinner are set before the signal, so an answer that comes within the call
    // finds them set and clears them.
    m_IsClaiming = true;
    Asset(Events::Processing)->Raise(true);
    m_MysteryBoxData->onClaimBtnClick();
}

void MysteryBoxView::OnBackBtn() {
    Hide(false, false);
    ViewManagerOf(ViewLayer::Main)->ShowView<HomeView>();
}

void MysteryBoxView::MysteryBoxRewardsGranted(const std::vector<Inventory>& rewards) {
    m_IsClaiming = false;
    Asset(Events::Processing)->Raise(false);
    // Back home first, and the box's popup over it in its turn: a purchase that the back-end answers as it opens the
    // box has a popup of its own, and the one must not take the other's place.
    OnBackBtn();
    Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = rewards, .isPurchased = false});
}

void MysteryBoxView::MysteryBoxGrantFailed(bool isError) {
    // A failure that belongs to no claim made here is ignored. An error keeps the player on the
    // box with a message, and a failure without one goes back home.
    if (!std::exchange(m_IsClaiming, false)) return;
    // Nothing else would take the spinner down.
    Asset(Events::Processing)->Raise(false);
    if (isError) return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
    OnBackBtn();
}

}  // namespace NORV::Velkor
