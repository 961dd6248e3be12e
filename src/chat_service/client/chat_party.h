#pragma once

// The client's side of parties. All rules are the server's; this records and reports what it says.

#include <set>

#include "chat_service/common/endpoints.h"

namespace NORV::Chat {

class ChatParty;

class IParty {
public:
    /// The server refused to let the player in.
    virtual void OnPartyJoinFailed(const std::string& partyId, JoinPartyResponseCode responseCode) {}
    virtual void OnPartyJoin(const std::string& partyId) {}
    virtual void OnPartyLeft(const std::string& partyId) {}
    /// New party data, or a member's new properties.
    virtual void OnPartyUpdate() {}
    virtual void OnPartyTextMessage(const PartyTextMessage& message) {}
    virtual void OnPartyInvitationReceived(const JoinPartyInvitationMessage& invitation) {}

protected:
    ~IParty() = default;
};

/// The party that the player is in.
class TeamParty final : public NamedEndpoint {
public:
    TeamParty(ChatParty& chatParty, std::string partyId);

    /// Empty until the server has first sent it.
    PartyDataMessage partyData;
    std::vector<PartyTextMessage> partyTextMessages;

    void SendMessageInParty(std::string text) { Send(ServerClientId, SendTextMessageInParty{std::move(text)}); }
    void LeaveParty() { Send(ServerClientId, LeavePartyMessage{}); }
    void MakeLeader(std::string userId) { Send(ServerClientId, MakeLeaderMessage{std::move(userId)}); }
    void KickMember(std::string userId) { Send(ServerClientId, KickFromPartyMessage{std::move(userId)}); }
    void UpdateUserCustomProperties(std::string properties);

private:
    void OnNamedMessage(ClientId sender, BufferReader& reader) override;
    bool ApplyProperties(const UpdateUserCustomPropertiesPartyMessage& update);

    ChatParty& m_ChatParty;
};

class ChatParty final : public ChatBase {
public:
    Ref<IParty> partyCallbacks;

    /// Empty outside a party.
    Ref<TeamParty> GetTeamParty() const { return m_TeamParty.get(); }

    /// A player without a party gets one of that capacity.
    void InviteUser(std::string inviteeUserId, std::string customProperties, uint8_t maxCapacity);
    /// Code 0 accepts, and any other declines.
    void RespondInvitation(const std::string& partyId, std::string customProperties, uint8_t responseCode);
    /// Answers the last invitation, if there has been one.
    void RespondInvitation(std::string customProperties, uint8_t responseCode);

    // For the chat client.
    void OnPartyInvitationReceived(const JoinPartyInvitationMessage& invitation);
    void OnPartyJoinResponse(const JoinPartyResponse& response);
    /// Forgets the party, if there is one.
    void OnPartyLeft();

private:
    std::unique_ptr<TeamParty> m_TeamParty;
    /// The parties whose invitation is still unanswered.
    std::set<std::string> m_ReceivedInvitation;
    std::optional<JoinPartyInvitationMessage> m_InvitationMessage;
};

}  // namespace NORV::Chat
