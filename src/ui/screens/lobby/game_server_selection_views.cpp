/*
 * Takes the player from choosing a mode to a game that starts. The mode view opens the map view,
 * with a record for solo play or without one for online play, or opens the room list once an ad
 * has answered. The map view stores the chosen map in the shared SelectedMapTypeData, then raises
 * PlayGame for solo play or sends a QuickJoinRoom request, whose answer lowers the spinner again.
 */
#include "ui/screens/lobby/game_server_selection_views.h"

#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/localization/localization.h"
#include "services/data/ad_events.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/lobby/lobby_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

void GameServerModeSelectionView::OnEnable() {
    m_PartyService = &Asset<PartyServiceData>()->Service();
    m_PartyService->partyUpdateAction.Add(this, &GameServerModeSelectionView::OnPartyUpdated);
}

void GameServerModeSelectionView::OnDisable() {
    // The pointer is empty until OnEnable has run, and it names the very service the listener was
    // added to.
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &GameServerModeSelectionView::OnPartyUpdated);
}

void GameServerModeSelectionView::OnPartyUpdated() {
    // The listener stays for as long as the component is enabled, so a party change must not lead
    // home from a view that is not open.
    if (IsOpen()) OnBack();
}

void GameServerModeSelectionView::OnSoloModeSelected() {
    Log::Info("OnSoloModeSelected");
    Hide(false, false);
    ContextUIManager()->ShowView<GameServerMapSelectionView>(
        GameServerMapSelectionViewData{.isSoloModeSelected = true});
}

void GameServerModeSelectionView::OnQuickMultiPlayerModeSelected() {
    Hide(false, false);
    ContextUIManager()->ShowView<GameServerMapSelectionView>();
}

void GameServerModeSelectionView::OnCreateJoinSelected() {
    Log::Info("OnCreateJoinSelected");
    // The view stays up until the ad answers. The answer's values are ignored, so the room list
    // opens whether or not an ad was shown.
    Asset<ShowInterstitialAdsEvent>()->Raise({.adResponse = {this,
                                                             [this](bool, bool, const std::string&) {
                                                                 Hide(false, false);
                                                                 ContextUIManager()->ShowView<GameServerRoomListView>();
                                                             }},
                                              .placement = "multiplayer_game_play"});
}

void GameServerModeSelectionView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void GameServerMapSelectionView::OnViewShown() {
    // Online play is the default and has to be set before OnDataShown applies a record, or it
    // would overwrite a solo choice.
    OfferMaps(false);
    m_GameServerEventCollection->ConnectToMasterServer.Raise({});
}

void GameServerMapSelectionView::OnDataShown(const GameServerMapSelectionViewData& data) {
    OfferMaps(data.isSoloModeSelected);
}

void GameServerMapSelectionView::OfferMaps(bool isSolo) {
    m_IsSoloModeSelected = isSolo;
    // The lite map needs online play and a career other than police. A police player online is
    // left with the other maps, as is anyone playing solo.
    const bool offersLite = !isSolo && Asset<CareerData>()->GetActiveCareerType() != CareerType::Police;
    for (const auto& [map, button] : mappingOfMapTypeAgainstButtons) {
        button->SetActive(map != GameplayMapType::HighwayLite || offersLite);
    }
}

void GameServerMapSelectionView::OnMapSelected(GameplayMapType map) {
    // Stored before the paths part, because QuickJoin reads the map back from here instead of
    // taking it as an argument.
    m_SelectedMapTypeData->SetSelectedMap(map);
    if (m_PartyServiceData->Service().HasCompany()) return StartWithParty();
    Asset<ShowInterstitialAdsEvent>()->Raise(
        {.adResponse = {this, [this](bool, bool, const std::string&) { StartAfterAd(); }},
         .placement = m_IsSoloModeSelected ? "solo_game_play" : "multiplayer_game_play"});
}

void GameServerMapSelectionView::StartAfterAd() {
    // The online path leaves this view open while the join request is pending; only solo play
    // hides it here.
    if (!m_IsSoloModeSelected) return QuickJoin();
    Hide(false, false);
    Asset(Events::PlayGame)->Raise();
}

void GameServerMapSelectionView::StartWithParty() {
    const PartyService& party = m_PartyServiceData->Service();
    // For a member who does not lead the party, the tap stores the map and starts nothing.
    if (!party.IsImLeader()) return;
    for (const OnlineUserModel& member : party.members) {
        // One member who is not Online stops the start: if the second of three is not, the third
        // is not looked at, the toast appears and no request goes out.
        if (UserCustomProperties::GetCustomProperties(member.userCustomProperties).playerStatus !=
            PlayerStatus::Online) {
            return GlobalUI()->ShowToastMessageView("Not all members are ready in party.", MessageType::Error);
        }
    }
    Log::Info("Party Leader starting the game.");
    QuickJoin();
}

void GameServerMapSelectionView::QuickJoin() {
    Asset(Events::Processing)->Raise(true);
    // With nobody to answer, the spinner would stay for ever.
    if (m_GameServerEventCollection->QuickJoinRoom.ListenerCount() == 0) return OnQuickJoinRoomResponse(false);
    const QuickJoinRoomEventArg request{.environment = std::string(EnumName(m_SelectedMapTypeData->SelectedMap()))};
    // Added before the raise, since a listener may answer while Raise is still running and that
    // answer would be lost.
    request.OnQuickJoinRoomResponse->AddListener(this, &GameServerMapSelectionView::OnQuickJoinRoomResponse);
    m_GameServerEventCollection->QuickJoinRoom.Raise(request);
}

void GameServerMapSelectionView::OnQuickJoinRoomResponse(bool isJoined) {
    // Balances the true raised in QuickJoin, on success and failure alike. A success does nothing
    // more here.
    Asset(Events::Processing)->Raise(false);
    if (!isJoined)
        GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Room Creation Failed"));
}

void GameServerMapSelectionView::OnBack() {
    Hide(false, false);
    // With company in the party the way back skips the mode choice and ends at home.
    if (m_PartyServiceData->Service().HasCompany()) return ContextUIManager()->ShowView<HomeView>();
    ContextUIManager()->ShowView<GameServerModeSelectionView>();
}

}  // namespace NORV::Velkor
