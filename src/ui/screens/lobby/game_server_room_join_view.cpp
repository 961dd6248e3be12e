/*
 * Sends a join request with the typed password and reacts to the answer. Showing the view stores
 * the room, joining builds a request from it and listens on that request, and the answer either
 * closes the view or explains the refusal. One request at most is listened to at a time. The party
 * subscription lasts from the first enabling to destruction, whereas the join listener goes with
 * its request.
 */
#include "ui/screens/lobby/game_server_room_join_view.h"

#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "platform/localization/localization.h"
#include "social/data/party_service.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/lobby/game_server_room_list_items.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

void GameServerRoomJoinView::OnEnable() {
    // Kept from the first showing to the end, so that a party change also ends a pending join.
    if (m_PartyService) return;
    m_PartyService = &Asset<PartyServiceData>()->Service();
    m_PartyService->partyUpdateAction.Add(this, &GameServerRoomJoinView::OnPartyUpdated);
}

void GameServerRoomJoinView::OnDataShown(const GameServerRoomJoinViewData& data) {
    m_GameRoomBasicData = data.gameRoomBasicData;
    roomNameText->SetText(m_GameRoomBasicData.gameName.View());
}

void GameServerRoomJoinView::OnJoinRoom() {
    // Spaces around the password are dropped, so one of spaces alone counts as empty and is never
    // sent.
    const std::string password = Trim(roomPassword->GetText());
    if (password.empty()) {
        return GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Enter Password message"));
    }
    Asset(Events::Processing)->Raise(true);
    // The listener must leave the old request before it is replaced; afterwards nothing here could
    // reach that request.
    if (m_JoinRoomEventArg) m_JoinRoomEventArg->OnJoinRoomResponse->RemoveListeners(this);
    m_JoinRoomEventArg = JoinRoomEventArg{.gameId = m_GameRoomBasicData.gameId.ToString(), .password = password};
    m_JoinRoomEventArg->OnJoinRoomResponse->AddListener(this, &GameServerRoomJoinView::OnRoomJoinedResponse);
    Asset<GameServerEventCollection>()->JoinRoom.Raise(Sent(*m_JoinRoomEventArg));
}

void GameServerRoomJoinView::OnRoomJoinedResponse(const JoinRoomEventResponse& response) {
    // Lowered first, so that neither outcome leaves the processing state on.
    Asset(Events::Processing)->Raise(false);
    if (response.isJoinedRoom) {
        Hide(false, false);
    } else {
        // The view stays open, so the player can correct the password and try again.
        GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized(JoinErrorKey(response.errorCode)));
    }
    if (m_JoinRoomEventArg) m_JoinRoomEventArg->OnJoinRoomResponse->RemoveListeners(this);
    m_JoinRoomEventArg.reset();
}

void GameServerRoomJoinView::OnBack() {
    Hide(false, false);
}

void GameServerRoomJoinView::OnPartyUpdated() {
    // Once hidden, the player may be anywhere, in play too.
    if (!IsOpen()) return;
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void GameServerRoomJoinView::OnDestroy() {
    // The subscription was not dropped on hiding, so it has to be dropped here, before the base
    // class cleans up.
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &GameServerRoomJoinView::OnPartyUpdated);
    if (m_JoinRoomEventArg) m_JoinRoomEventArg->OnJoinRoomResponse->RemoveListeners(this);
    VelkorDataView::OnDestroy();
}

}  // namespace NORV::Velkor
