/*
 * Fills and places the card that opens for the sender of a global chat message, and runs its
 * buttons. InitializeItem is the entry: it stores the message, which the other methods read, then
 * requests badges and links, shows what the message itself carries, and sets the buttons. The
 * badges and links arrive later through a callback, which has to check that the card still shows
 * the same sender. OnBack hides the card and forgets the last fetched sender, so the next opening
 * asks again.
 */
#include "ui/screens/chat/chat_player_card.h"

#include <algorithm>

#include "backend/data/friends.h"
#include "core/data/player_config.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/input/clipboard.h"
#include "platform/localization/localization.h"
#include "social/data/party_service.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

// Invitation changes are heard only while the card is active. Any that happen while it is hidden
// are caught up by InitializeItem, which calls SetInviteInteractable itself.
void GlobalChatPlayerProfile::OnEnable() {
    Asset<PartyServiceData>()->userInviteTrigger.Add(this, &GlobalChatPlayerProfile::SetInviteInteractable);
}

void GlobalChatPlayerProfile::OnDisable() {
    Asset<PartyServiceData>()->userInviteTrigger.RemoveAll(this);
}

void GlobalChatPlayerProfile::InitializeItem(const ChatMessagePtr& message, Ref<RectTransform> picture,
                                             Ref<RectTransform> words) {
    if (!message) return;
    Object().SetActive(true);
    // Has to be stored before the calls below, since fetching, button state and invitation state
    // all read the sender from it.
    m_ChatMessage = message;
    m_Picture = picture;
    m_Words = words;
    GetUserReadOnlyData();
    playerBackendId->SetText("#" + message->senderId);
    playerName->SetText(ShownPlayerName(message->senderName));

    m_HasPlayerTagData = false;
    m_PlayerTagData = {};
    if (!message->playerTagData.empty()) {
        try {
            m_PlayerTagData = FromJson<PlayerTagData>(message->playerTagData);
            // Set only after the parse has succeeded. With empty or unreadable tag data the flag
            // stays false, and the card opens without a career badge or an invite button.
            m_HasPlayerTagData = true;
        } catch (const JsonError& error) {
            Log::Warning("A chat message carries unreadable tag data: {0}", error.what());
        }
    }
    const PlayerTagData* tag = m_HasPlayerTagData ? &m_PlayerTagData : nullptr;
    if (const auto* text = dynamic_cast<const ChannelTextMessage*>(message.get())) {
        backgroundProfileModel->SetProfile(message->senderId, tag, text->avatarUrl);
    } else if (const auto* invite = dynamic_cast<const ChannelRoomInviteMessage*>(message.get())) {
        backgroundProfileModel->SetProfile(message->senderId, tag, invite->avatarUrl);
    } else {
        // Only text messages and room invitations have an avatar to show; for any other kind the
        // card closes again.
        return Object().SetActive(false);
    }
    careerBadgeUiItem->Object().SetActive(false);
    // A career type of 0 counts as no career, so the badge stays hidden.
    if (tag && tag->careerType != 0) {
        careerBadgeUiItem->SetBadgeItem(*tag);
        careerBadgeUiItem->Object().SetActive(true);
    }
    PlaceBesideLine();
    SetButtons();
    SetInviteInteractable();
}

void GlobalChatPlayerProfile::GetUserReadOnlyData() {
    const std::string senderId = m_ChatMessage->senderId;
    // Picking another line of the same sender while the card is open keeps the badges already
    // shown instead of asking again.
    if (senderId == m_LastFetchedFriendBackendId) return Log::Info("Returning as same profile is clicked");
    // Emptied before the request so that the previous sender's badges do not stand under the new
    // name while the answer is on its way.
    ClearPlayerBadges(badgeMapping);
    ClearPlayerLinks(socialMediaSlotItems);
    Log::Info("Getting Data For For " + m_ChatMessage->senderName);
    BackendClient::Instance().Send(
        GetReadOnlyDataRequest{.PlayerId = senderId, .Keys = {PlayerBadgeDataKey, SocialMediaLinksKey}},
        {this,
         [this, senderId](const DataResult& result) {
             // A later opening for someone else has the card by now.
             if (!m_ChatMessage || m_ChatMessage->senderId != senderId) return;
             // Recorded only on success, so a failed request does not count as fetched. If the
             // card opens for A and then for B before A's answer arrives, the check above drops
             // that answer and only B's is recorded.
             m_LastFetchedFriendBackendId = senderId;
             ShowPlayerBadges(badgeMapping, result.Data);
             ShowPlayerLinks(socialMediaSlotItems, result.Data);
         }},
        {this, [](const BackendError&) { Log::Error("Error in fetching badge data for player."); }});
}

void GlobalChatPlayerProfile::PlaceBesideLine() {
    content->SetSize(CardSize);
    beside->Place(m_Picture, m_Words);
}

// The friend button is for people who are neither the player nor already a contact. The invite
// button needs readable tag data with the player's own active career: a sender of type 2 can be
// invited while type 2 is active, but not while type 1 is.
void GlobalChatPlayerProfile::SetButtons() {
    const std::string& senderId = m_ChatMessage->senderId;
    const bool isMine = senderId == Asset<PlayerConfigScriptableData>()->Value().playerBackendId;
    const auto& contacts = Asset<FriendsData>()->Value();
    const bool isContact = std::ranges::any_of(
        contacts, [&](const FriendProfile& profile) { return profile.friendBackendId == senderId; });
    addFriendButton->SetActive(!isContact && !isMine);
    const int career = static_cast<int>(Asset<CareerData>()->GetActiveCareerType());
    inviteButton->Object().SetActive(!isMine && m_HasPlayerTagData && m_PlayerTagData.careerType == career);
}

void GlobalChatPlayerProfile::SetInviteInteractable() {
    // The card can be active before it has been given a message, and the trigger may fire then.
    if (!m_ChatMessage) return;
    inviteButton->SetInteractable(!Asset<PartyServiceData>()->AlreadySentPartyRequest(m_ChatMessage->senderId));
}

void GlobalChatPlayerProfile::OnBack() {
    m_LastFetchedFriendBackendId.clear();
    Object().SetActive(false);
}

void GlobalChatPlayerProfile::SendFriendRequest() {
    if (!m_ChatMessage) return;
    Log::Info("Sent Req");
    Asset(Events::Processing)->Raise(true);
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {.friendBackendId = m_ChatMessage->senderId,
         .responseAction = {this, [this](const std::string&, bool isSuccess, const std::string& errorMessage) {
                                // Lowered on success and failure alike, to match the raise before
                                // the request. The button is hidden only on success, so a refused
                                // request can be repeated.
                                Asset(Events::Processing)->Raise(false);
                                if (isSuccess) addFriendButton->SetActive(false);
                                GlobalUI()->ShowToastMessageView(isSuccess ? "Request sent successfully" : errorMessage,
                                                                 MessageType::Information);
                            }}});
}

void GlobalChatPlayerProfile::OnInvite() {
    if (!m_ChatMessage) return;
    Log::Info("Invite Here");
    // Copied because the answer comes later, when the card may hold another message; the wait must
    // be for the player who was invited.
    const std::string senderId = m_ChatMessage->senderId;
    Asset<PartyServiceData>()->Service().InviteUser(
        senderId, Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online),
        {this, [this, senderId](bool isSent, std::string message) {
             if (!isSent) return GlobalUI()->ShowToastMessageView(message, MessageType::Information);
             inviteButton->SetInteractable(false);
             Asset<PartyServiceData>()->WaitForInviteTrigger(senderId);
         }});
}

void GlobalChatPlayerProfile::OnCopyPlayerId() {
    if (!m_ChatMessage) return;
    // Copies the bare id, without the "#" the card's label puts before it.
    Clipboard::Write(m_ChatMessage->senderId);
    GlobalUI()->ShowToastMessageView("Player Id Copied", MessageType::Information);
}

void GlobalChatPlayerProfile::OnProfile() {
    GlobalUI()->ShowComingSoonToast();
}

}  // namespace NORV::Velkor
