#pragma once

#include "chat_service/server/network_user_manager.h"

namespace NORV::Chat::Server {

class PartyManager;

/// It ends with its last member.
class TeamParty final : public NamedEndpoint {
public:
    TeamParty(PartyManager& manager, uint8_t capacity);

    /// Those who were invited and have not answered.
    std::set<std::string> invitedUserIds;
    /// Those whom a leader has kicked: only the leader's invitation brings one back.
    std::set<std::string> kickedUserIds;

    bool IsPartyFull() const { return m_Members.size() >= m_Capacity; }
    bool IsLeader(const std::string& userId) const { return userId == m_PartyLeaderUserId; }
    /// The party data follows in the next frame, once the newcomer has had the answer.
    void AddMember(NetworkUser& user, std::string customProperties);
    void RemoveMember(NetworkUser& user);
    void UpdatePartyToMembers();

    template <class Record>
    void SendMessageInParty(Record record) {
        Send(ClientsOf(m_Members), std::move(record));
    }

private:
    void OnNamedMessage(ClientId sender, BufferReader& reader) override;
    void OnText(const NetworkUser& sender, const std::string& text);
    void OnKick(const NetworkUser& sender, const std::string& userId);
    void OnMakeLeader(const NetworkUser& sender, const std::string& userId);
    void OnUpdateProperties(const NetworkUser& sender, const std::string& properties);
    /// Tells the back-end who the members are now.
    void ReportMembers();

    PartyManager& m_PartyManager;
    uint8_t m_Capacity;
    UserList m_Members;
    std::map<std::string, std::string> m_UserCustomProperties;
    std::string m_PartyLeaderUserId;
};

class PartyManager final : public ChatBase {
public:
    bool HasParty(const std::string& partyId) const { return m_TeamParties.contains(partyId); }
    size_t PartyCount() const { return m_TeamParties.size(); }
    void RemoveParty(const std::string& partyId);

    void InviteToParty(NetworkUser& inviter, const InviteToPartyFromClientRequest& request);
    void JoinPartyInvitationRespond(NetworkUser& user, const JoinParty& answer);
    void RequestToJoinInParty(const NetworkUser& user, const RequestToJoinParty& request);

private:
    Ref<TeamParty> FindParty(const std::string& partyId) const;
    void SendInviteToPartyResponse(const NetworkUser& user, InviteToPartyResponseCode code, const char* logLine);
    void RefuseJoin(const NetworkUser& user, JoinPartyResponseCode code, const char* logLine);
    void Admit(NetworkUser& user, TeamParty& party, const std::string& customProperties);

    std::map<std::string, std::unique_ptr<TeamParty>> m_TeamParties;
};

}  // namespace NORV::Chat::Server
