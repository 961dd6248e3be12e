/*
 * Fetches the wanted drifters, fills the dialog's recycled rows and passes an officer's choice on
 * as a chase request. On showing, the view raises a request event and waits behind a loading sign;
 * the answer either fills the handler or turns on the empty message. The handler keeps the players
 * and writes one into a cell whenever the list asks for it. A tap goes from the row back to the
 * view, which holds a processing spinner until the answer arrives. The banner stands apart from
 * all this and closes on a timer.
 */
#include "ui/screens/hud/chase/most_wanted_views.h"

#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "online/data/wanted_system_events.h"
#include "platform/audio/audio.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/chase/drifter_chase_views.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// A chase is offered from the second star on.
constexpr int LeastStarsToChase = 2;

}  // namespace

// Cells are reused for other players, so every call sets the texts, the picture and the button's
// state afresh. The actor id and stars are kept because a later tap has nothing else to tell it
// whom the row shows.
void MostWantedPlayerItem::InitializeItem(const WantedPlayer& player, CareerType myCareer,
                                          Ref<MostWantedPlayersView> view) {
    m_MostWantedPlayersView = std::move(view);
    m_WantedActorId = player.actorId;
    m_WantedStars = player.hitPointData.stars;
    playerNameText->SetPlainText(ShownPlayerName(player.profile.playerName));
    const int stars = player.hitPointData.stars;
    if (stars > std::ssize(selectedStars->stars)) {
        Log::Error("Current wanted stars exceed the number of selected stars.");
    } else {
        selectedStars->SetLit(stars);
    }
    m_MyCareerType = myCareer;
    playerProfileModel->SetProfile(player.profile.userId, &player.profile.extraPayload.playerTagData, {});
    const bool isPolice = myCareer == CareerType::Police;
    acceptChaseBtn->Object().SetActive(isPolice);
    if (isPolice) {
        // Read when the row is filled, so the button does not follow later changes until the cell
        // is filled again. An officer with no chase sees it enabled at 2 stars and disabled at 1;
        // a drifter does not see it at all.
        const bool isChasing = Asset<WantedSystemData>()->Value().policeConfig.isPoliceAlreadyChasing;
        acceptChaseBtn->SetInteractable(!isChasing && stars >= LeastStarsToChase);
    }
}

void MostWantedPlayerItem::OnPoliceAcceptChase() {
    if (m_MyCareerType == CareerType::Drifter) return Log::Error("Only police players can accept chase.");
    if (m_MostWantedPlayersView) m_MostWantedPlayersView->OnPoliceAcceptToChaseDrifter(m_WantedActorId, m_WantedStars);
}

// The players are stored before the list is told their number, because refilling asks ProvideData
// for them by index. Activating the object undoes the hiding done in OnViewShown.
void MostWantedPlayerHandler::InitializeHandler(std::vector<WantedPlayer> players, CareerType career,
                                                Ref<MostWantedPlayersView> view) {
    Object().SetActive(true);
    m_WantedPlayers = std::move(players);
    m_CareerType = career;
    m_MostWantedPlayersView = std::move(view);
    List().SetTotalCount(static_cast<int>(m_WantedPlayers.size()));
    List().RefillCells();
}

void MostWantedPlayerHandler::ProvideData(SceneObject& cell, int index) {
    if (index < 0 || index >= std::ssize(m_WantedPlayers)) return;
    // The search includes inactive objects, so an item that is switched off in its cell is still
    // found.
    cell.GetComponentInChildren<MostWantedPlayerItem>(Search::IncludeInactive)
        ->InitializeItem(m_WantedPlayers[index], m_CareerType, m_MostWantedPlayersView);
}

void MostWantedPlayersView::OnViewShown() {
    // Every showing starts from the loading state, so a list or message left from the last time is
    // not seen while the new answer is awaited.
    engineLoader->SetActive(true);
    noPlayerFoundText->SetActive(false);
    mostWantedPlayerHandler->Object().SetActive(false);
    auto& request = Asset<WantedSystemEventCollection>()->OnGetWantedPlayerDataRequest;
    // A game without the chase, such as a room of drifters only, has nobody to ask: nobody is wanted there.
    if (request.ListenerCount() == 0) return OnWantedPlayers(nullptr);
    request.Raise({.responseCallback = {this, &MostWantedPlayersView::OnWantedPlayers}});
}

void MostWantedPlayersView::OnWantedPlayers(const std::vector<WantedPlayer>* players) {
    engineLoader->SetActive(false);
    // A null pointer and an empty list mean the same here. Otherwise the handler takes its own
    // copy, so the sender's vector need not outlive this call.
    if (!players || players->empty()) return noPlayerFoundText->SetActive(true);
    mostWantedPlayerHandler->InitializeHandler(*players, Asset<CareerData>()->GetActiveCareerType(), this);
}

void MostWantedPlayersView::OnBack() {
    Hide(false, false);
}

void MostWantedPlayersView::OnPoliceAcceptToChaseDrifter(uint8_t actorId, uint8_t stars) {
    // Held before the event is raised: a listener may answer during Raise, and a hold taken
    // afterwards would then have no release to follow it.
    m_Spinner.Hold();
    const auto onAnswer = [this](bool isAccepted) {
        m_Spinner.Release();
        // The officer may have closed the list while the answer was on its way; the toast is shown
        // either way.
        if (IsOpen()) Hide(false, false);
        if (isAccepted) return GlobalUI()->ShowToastMessageView("Chase Accepted Successfully");
        GlobalUI()->ShowToastMessageView("Max Police Joined", MessageType::Error);
    };
    Asset<WantedSystemEventCollection>()->OnPoliceAcceptToChaseDrifter.Raise(
        {.drifterActorId = actorId, .drifterWantedStars = stars, .responseCallback = {this, onAnswer}});
}

void MostWantedPlayersView::OnViewHiding() {
    // An answer that never comes, or comes after the list has gone, must not keep the spinner up.
    m_Spinner.Release();
}

void MostWantedNotificationView::OnDataShown(const MostWantedNotificationViewData& data) {
    Audio::PlayOneShot(InterfaceSounds::Notification);
    wantedPlayerNameText->SetPlainText(ShownPlayerName(data.wantedPlayerName));
    ShowStars(*selectedStars, data.wantedStars);
    // A second banner can arrive while the first is up. Stopping the old timer gives the new one
    // its full time.
    m_AutoHide.Stop();
    m_AutoHide = StartRoutine(AutoHideView(*this, autoHideTimeInSec, data.executeNextRequest));
}

}  // namespace NORV::Velkor
