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
    /// Tells the members of the member's latest properties, if the pace of his changes allows it now, or else once
    /// it does.
    void AnnounceProperties(const std::string& userId);
    /// Tells the back-end who the members are now.
    void ReportMembers();

    PartyManager& m_PartyManager;
    uint8_t m_Capacity;
    UserList m_Members;
    std::map<std::string, std::string> m_UserCustomProperties;
    /// Members whose latest properties the others have not heard yet; a call is due for each.
    std::set<std::string> m_UnheardProperties;
    std::string m_PartyLeaderUserId;
};

class PartyManager final : public ChatBase {
public:
    bool HasParty(const std::string& partyId) const { return m_TeamParties.contains(partyId); }
    size_t PartyCount() const { return m_TeamParties.size(); }
    void RemoveParty(const std::string& partyId);

    /// How long an invitation waits for its invitee's answer, as his game shows it, in seconds.
    static constexpr double InvitationSeconds = 30;
    /// Invitations from one address that wait for one invitee's answer at once.
    static constexpr size_t MostWaitingInvitationsPerAddress = 4;
    /// Each player's property changes, which reach every member of his party.
    RateLimits propertyChanges{{.burst = 10, .perSecond = 1}};

    void InviteToParty(NetworkUser& inviter, const InviteToPartyFromClientRequest& request);
    void JoinPartyInvitationRespond(NetworkUser& user, const JoinParty& answer);
    void RequestToJoinInParty(const NetworkUser& user, const RequestToJoinParty& request);
    /// The invitations that waited for him go with him.
    void OnUserGone(const NetworkUser& user) { m_WaitingInvitations.erase(user.userId); }

private:
    Ref<TeamParty> FindParty(const std::string& partyId) const;
    void SendInviteToPartyResponse(const NetworkUser& user, InviteToPartyResponseCode code, const char* logLine);
    void RefuseJoin(const NetworkUser& user, JoinPartyResponseCode code, const char* logLine);
    void Admit(NetworkUser& user, TeamParty& party, const std::string& customProperties);

    /// Whether one more invitation from the inviter's address may wait for the invitee now.
    bool MayWaitFor(const NetworkUser& inviter, const NetworkUser& invitee);

    struct WaitingInvitation {
        std::string address, partyId;
        /// Of the unscaled clock, in seconds.
        double until = 0;
    };

    std::map<std::string, std::unique_ptr<TeamParty>> m_TeamParties;
    /// By invitee: the invitations that wait for his answer.
    std::unordered_map<std::string, std::vector<WaitingInvitation>> m_WaitingInvitations;
};

}  // namespace NORV::Chat::Server
