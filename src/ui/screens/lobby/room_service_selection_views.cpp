/*
 * Takes the player from the mode to the map and on to a game, each screen hiding itself before it
 * asks the UI manager for the next one. The chosen map is stored in SelectedMapTypeData first;
 * then a party gets a matching message, solo play raises PlayGame, and quick multiplayer asks the
 * network service for a random room. For that last way the map screen puts its own handlers on the
 * shared room service, and m_IsJoining tells whether a failure is still its to answer.
 */
#include "ui/screens/lobby/room_service_selection_views.h"

#include "core/data/scene_flow.h"
#include "online/data/user_custom_properties.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "platform/localization/localization.h"
#include "services/data/ad_events.h"
#include "ui/screens/challenge/challenge_selection_views.h"
#include "ui/screens/home/home_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

RelayRoomService* Rooms() {
    return Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
}

// Ends the Processing state that OnMapSelected raised. A failed random join, creation or join all
// come here through OnRoomJoinFail, so they share one text.
void ShowRoomFailure() {
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Room Creation Failed"));
}

}  // namespace

// Mode

void GameModeSelectionView::OnEnable() {
    m_PartyService = &Asset<PartyServiceData>()->Service();
    m_PartyService->partyUpdateAction.Add(this, &GameModeSelectionView::OnPartyUpdated);
}

void GameModeSelectionView::OnDisable() {
    // The service was kept in OnEnable, so the handler comes off the same object it was added to.
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &GameModeSelectionView::OnPartyUpdated);
}

void GameModeSelectionView::OnPartyUpdated() {
    // An update that arrives while the screen is enabled but not open must not bring up the home
    // screen.
    if (IsOpen()) OnBack();
}

void GameModeSelectionView::OnSoloModeSelected() {
    Hide(false, false);
    ContextUIManager()->ShowView<MapSelectionView>(MapSelectionViewData{.isSoloModeSelected = true});
}

void GameModeSelectionView::OnQuickMultiPlayerModeSelected() {
    Hide(false, false);
    ContextUIManager()->ShowView<MapSelectionView>();
}

void GameModeSelectionView::OnCreateJoinSelected() {
    // The room list opens from the ad's callback, so this screen stays until the ad event answers.
    // The callback ignores its arguments: the list opens whatever the outcome.
    Asset<ShowInterstitialAdsEvent>()->Raise({.adResponse = {this,
                                                             [this](bool, bool, const std::string&) {
                                                                 Hide(false, false);
                                                                 ContextUIManager()->ShowView<RoomListView>();
                                                             }},
                                              .placement = "multiplayer_game_play"});
}

void GameModeSelectionView::OnChallengesSelected() {
    Hide(true, false);
    ContextUIManager()->ShowView<ChallengeSelectionView>();
}

void GameModeSelectionView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

// Map

void MapSelectionView::OnEnable() {}

void MapSelectionView::OnDisable() {
    // A failure that arrives after the screen is gone then finds no pending join and shows
    // nothing.
    m_IsJoining = false;
}

void MapSelectionView::OnViewShown() {
    // The solo flag outlives a showing, so it is set back to false here rather than left from last
    // time.
    OfferMaps(false);
}

void MapSelectionView::OnDataShown(const MapSelectionViewData& data) {
    OfferMaps(data.isSoloModeSelected);
}

void MapSelectionView::OfferMaps(bool isSolo) {
    // Solo play offers only the full highway and the city.
    m_IsSoloModeSelected = isSolo;
    for (const auto& [map, button] : mappingOfMapTypeAgainstButtons) {
        // Only HighwayLite depends on the mode: in solo play both halves are false and its button
        // is hidden. Buttons hidden earlier come back on the next multiplayer showing.
        button->SetActive(map != GameplayMapType::HighwayLite || !isSolo);
    }
}

void MapSelectionView::OnMapSelected(GameplayMapType map) {
    m_SelectedMapTypeData->SetSelectedMap(map);
    // A party leaves here, before the ad and before any room is asked for.
    if (m_PartyServiceData->Service().HasCompany()) return StartWithParty();
    Asset<ShowInterstitialAdsEvent>()->Raise(
        {.adResponse = {this,
                        [this](bool, bool, const std::string&) {
                            if (m_IsSoloModeSelected) {
                                Hide(false, false);
                                return Asset(Events::PlayGame)->Raise();
                            }
                            // Processing, the flag and the handlers all come before
                            // JoinRandomRoom, so even an immediate answer finds them in place.
                            Asset(Events::Processing)->Raise(true);
                            m_IsJoining = true;
                            // This screen asked, so it alone answers.
                            if (RelayRoomService* rooms = Rooms()) {
                                // The first of the three failures to arrive clears m_IsJoining, so
                                // a second one shows no further message.
                                rooms->onRandomRoomJoinFail = {this, &MapSelectionView::OnRoomJoinFail};
                                rooms->onRoomCreateFail = {this, &MapSelectionView::OnRoomJoinFail};
                                rooms->onRoomJoinFail = {this, &MapSelectionView::OnRoomJoinFail};
                                rooms->onRoomJoined = {this, &MapSelectionView::OnRoomJoined};
                            }
                            Asset<RelayNetworkService>()->JoinRandomRoom();
                        }},
         .placement = m_IsSoloModeSelected ? "solo_game_play" : "multiplayer_game_play"});
}

void MapSelectionView::StartWithParty() {
    PartyService& party = m_PartyServiceData->Service();
    // For a member who is not the leader, the tap stores the map and nothing else happens.
    if (!party.IsImLeader()) return;
    for (const OnlineUserModel& member : party.members) {
        // A member's description may be anything; one that cannot be read is not ready.
        PlayerStatus status = PlayerStatus::Offline;
        try {
            status = UserCustomProperties::GetCustomProperties(member.userCustomProperties).playerStatus;
        } catch (const std::exception& error) {
            Log::Error("The state of party member {0} cannot be read: {1}", member.userId, error.what());
        }
        // One member who is not Online stops the whole start: with Online, Offline, Online the
        // toast appears at the second and the third is not looked at.
        if (status != PlayerStatus::Online) {
            return GlobalUI()->ShowToastMessageView("Not all members are ready in party.", MessageType::Error);
        }
    }
    party.SendPartyMessage(
        PartyServiceData::GetPartyGameMatchingMessage(Asset<RelayNetworkService>()->BestRegionToJoin()));
}

void MapSelectionView::OnRoomJoinFail() {
    if (!m_IsJoining) return;
    m_IsJoining = false;
    ShowRoomFailure();
}

void MapSelectionView::OnRoomJoined(bool isStarted) {
    m_IsJoining = false;
    Asset(Events::Processing)->Raise(false);
}

void MapSelectionView::OnBack() {
    Hide(false, false);
    // A party goes straight home, past the choice of mode.
    if (m_PartyServiceData->Service().HasCompany()) return ContextUIManager()->ShowView<HomeView>();
    ContextUIManager()->ShowView<GameModeSelectionView>();
}

}  // namespace NORV::Velkor
