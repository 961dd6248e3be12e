/*
 * Keeps the player's party state in step with the server and reports changes through
 * partyCallbacks. Invitations and join answers enter at ChatParty; a successful join creates the
 * TeamParty, which from then on receives the messages named after the party id. Requests made on
 * TeamParty only send, and its data changes when a message from the server arrives. Leaving runs
 * the other way: TeamParty sees the message and calls ChatParty, which destroys it.
 */
#include "chat_service/client/chat_party.h"

#include "chat_service/client/chat_client.h"

namespace NORV::Chat {

TeamParty::TeamParty(ChatParty& chatParty, std::string partyId)
    : NamedEndpoint(chatParty.Network(), std::move(partyId)), m_ChatParty(chatParty) {}

void TeamParty::UpdateUserCustomProperties(std::string properties) {
    Send(ServerClientId, UpdateUserCustomPropertiesPartyMessage{std::move(properties)});
}

void TeamParty::OnNamedMessage(ClientId, BufferReader& reader) {
    const Ref<IParty> callbacks = m_ChatParty.partyCallbacks;
    switch (const auto type = Decode<PartyMessageType>(reader)) {
        case PartyDataMessage::Type:
            // Replaces the whole record, so members missing from the new data are gone.
            partyData = Decode<PartyDataMessage>(reader);
            if (callbacks) callbacks->OnPartyUpdate();
            return;
        case UpdateUserCustomPropertiesPartyMessage::Type:
            // The update is applied even when no callbacks are set. A user who is not among the
            // members causes no report.
            if (ApplyProperties(Decode<UpdateUserCustomPropertiesPartyMessage>(reader)) && callbacks)
                callbacks->OnPartyUpdate();
            return;
        case OnMemberLeftPartyMessage::Type:
            // Only the player's own departure ends the party here. When another member leaves,
            // partyData stays as it is until the next PartyDataMessage.
            if (Decode<OnMemberLeftPartyMessage>(reader).chatUser.userId ==
                m_ChatParty.Sibling<ChatClient>().GetChatUser().userId) {
                // Destroys this object, so no member may be used after the call.
                m_ChatParty.OnPartyLeft();
            }
            return;
        case PartyTextMessage::Type: {
            // A copy, because a reference into the vector would dangle if the callback led to
            // another message being appended or to the party being dropped.
            const PartyTextMessage message = partyTextMessages.emplace_back(Decode<PartyTextMessage>(reader));
            if (callbacks) callbacks->OnPartyTextMessage(message);
            return;
        }
        // Listed so that they are ignored; otherwise they would reach the default case and be
        // treated as unknown.
        case PartyMessageType::LeavePartyMessage:
        case PartyMessageType::KickFromPartyMessage:
        case PartyMessageType::RequestedToJoinInPartyMessage:
        case PartyMessageType::MakeLeaderMessage:
        case PartyMessageType::SendTextMessageInParty:
            return;
        default:
            ThrowOutOfRange("party message", type);
    }
}

bool TeamParty::ApplyProperties(const UpdateUserCustomPropertiesPartyMessage& update) {
    for (PartyMember& member : partyData.members) {
        if (member.user.userId != update.userId) continue;
        member.userCustomProperties = update.customProperties;
        return true;
    }
    return false;
}

void ChatParty::InviteUser(std::string inviteeUserId, std::string customProperties, uint8_t maxCapacity) {
    SendUnnamedMessage(ServerClientId, InviteToPartyFromClientRequest{maxCapacity, inviteeUserId, customProperties},
                       NetworkUtility::ChannelBufferSize);
}

void ChatParty::RespondInvitation(const std::string& partyId, std::string customProperties, uint8_t responseCode) {
    SendUnnamedMessage(ServerClientId, JoinParty{responseCode, partyId, customProperties},
                       NetworkUtility::ChannelBufferSize);
    // From now on a new invitation to this party is reported again.
    m_ReceivedInvitation.erase(partyId);
}

void ChatParty::RespondInvitation(std::string customProperties, uint8_t responseCode) {
    // Before the first invitation there is no party id to answer with, so nothing is sent.
    if (!m_InvitationMessage) return;
    Log::Error("Send Code : {}", responseCode);
    SendUnnamedMessage(ServerClientId, JoinParty{responseCode, m_InvitationMessage->partyId, customProperties},
                       NetworkUtility::ChannelBufferSize);
}

void ChatParty::OnPartyInvitationReceived(const JoinPartyInvitationMessage& invitation) {
    Log::Error("Invitation Received");
    // Entered first, so that an answer given inside the callback takes it off again.
    if (!m_ReceivedInvitation.insert(invitation.partyId).second) return;
    // Stored before the callback, which can then answer without naming the party. A repeated
    // invitation does not get here: after a, b and a again, with none answered, b is still the
    // stored one.
    m_InvitationMessage = invitation;
    if (partyCallbacks) partyCallbacks->OnPartyInvitationReceived(invitation);
}

void ChatParty::OnPartyJoinResponse(const JoinPartyResponse& response) {
    Log::Error("Party {} : {}", response.partyId, response.joinPartyResponseCode);
    // A refusal leaves the current TeamParty, if any, in place.
    if (response.joinPartyResponseCode != JoinPartyResponseCode::Success) {
        if (partyCallbacks) partyCallbacks->OnPartyJoinFailed(response.partyId, response.joinPartyResponseCode);
        return;
    }
    // A repeated success for the same party keeps the object, with its data and messages. For
    // another party the new endpoint is registered before the old one is destroyed.
    if (!m_TeamParty || m_TeamParty->Name() != response.partyId)
        m_TeamParty = std::make_unique<TeamParty>(*this, response.partyId);
    if (partyCallbacks) partyCallbacks->OnPartyJoin(response.partyId);
}

void ChatParty::OnPartyLeft() {
    if (!m_TeamParty) return;
    // Copied because reset destroys the name. The callback comes last, so GetTeamParty is already
    // empty inside it.
    const std::string partyId = m_TeamParty->Name();
    m_TeamParty.reset();
    if (partyCallbacks) partyCallbacks->OnPartyLeft(partyId);
}

}  // namespace NORV::Chat
