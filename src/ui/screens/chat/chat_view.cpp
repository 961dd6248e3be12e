/*
 * Ties the chat screen to the chat and party services while it is on show. Showing the view joins
 * the global channel, and the message list starts only when the subscription is confirmed; a
 * refused join or a disconnection closes the screen with an error. Party events are followed from
 * enable to disable and decide whether the party tab is visible.
 */
#include "ui/screens/chat/chat_view.h"

#include "social/data/chat_messages.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/party_service.h"
#include "ui/data/ui_events.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/chat/chat_player_card.h"
#include "ui/screens/chat/global_chat.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

class HomeView;

namespace {

InAppChatService& Chat() {
    return Asset<InAppChatServiceData>()->Service();
}

// Null while there is no party service, so callers must check it; the value is tested before
// Service() is called.
PartyService* Party() {
    const Asset<PartyServiceData> party;
    return party->Value() ? &party->Service() : nullptr;
}

}  // namespace

void ChatView::OnViewShown() {
    // Subscribed before joining, so that an answer raised during JoinChannel is not missed.
    Chat().onChannelSubscribed.Add(this, &ChatView::OnChannelJoin);
    Chat().onDisConnectedToInAppChat.Add(this, &ChatView::OnDisconnectedToChat);
    const bool isJoining =
        Chat().JoinChannel(Constant::GlobalChannel, {.isRoomChannel = false, .historyToRetrieve = retrieveGlobalChat});
    if (!isJoining) HideGlobalChat();
}

void ChatView::OnViewHidden() {
    // Handlers go before the channel is left, so that nothing raised by leaving can reach
    // HideGlobalChat and show an error.
    Chat().onChannelSubscribed.RemoveAll(this);
    Chat().onDisConnectedToInAppChat.RemoveAll(this);
    Chat().LeaveChannel(Constant::GlobalChannel);
    Asset<SetViewVirtualCameraEvent>()->Raise({TypeId::Of<HomeView>(), true});
}

void ChatView::OnChannelJoin(const std::string& channelName) {
    if (channelName == Constant::GlobalChannel) globalChatHandler->InitializeHandler();
}

void ChatView::HideGlobalChat() {
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowToastMessageView("Error In Global Chat", MessageType::Error);
    if (IsOpen()) Hide(false, false);
}

void ChatView::OnEnable() {
    VelkorBaseView::OnEnable();
    if (PartyService* party = Party()) {
        party->partyUpdateAction.Add(this, &ChatView::OnPartyUpdate);
        party->partyLeftAction.Add(this, &ChatView::OnPartyLeft);
    }
    // Catches up with party changes made while the view was disabled, and hides the tab if there
    // is no service.
    OnPartyUpdate();
}

void ChatView::OnDisable() {
    if (PartyService* party = Party()) {
        party->partyUpdateAction.RemoveAll(this);
        party->partyLeftAction.RemoveAll(this);
    }
    VelkorBaseView::OnDisable();
}

void ChatView::OnPartyUpdate() {
    const PartyService* party = Party();
    // A party of one has nobody to chat with; the tab appears from the second member on.
    partyTabObject->SetActive(party && party->members.size() > 1);
}

void ChatView::OnPartyLeft(const std::string&) {
    // Moves to the global page before the tab disappears, so the player is not left on a page
    // without a tab.
    if (tabGroupHandler->SelectedIndex() == PartyTab) tabGroupHandler->OnSelectTab(GlobalTab);
    partyTabObject->SetActive(false);
}

void ChatView::OnBack() {
    if (playerProfile->Object().IsActive()) return playerProfile->OnBack();
    Hide(false, false);
}

}  // namespace NORV::Velkor
