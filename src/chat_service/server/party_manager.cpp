#include "chat_service/server/party_manager.h"

#include "chat_service/server/chat_server.h"
#include "chat_service/server/line_pace.h"
#include "platform/base/crypto.h"
#include "platform/scene/time.h"

namespace NORV::Chat::Server {
namespace {

/// The most members of a party, as the game's party screens hold them, whatever capacity an inviter asks for.
constexpr uint8_t MostPartyMembers = 4;
/// What the sender of an invitation refused for those that wait already is told.
constexpr char TooManyInvitationsWaitingReason[] = "That player has too many invitations waiting";

}  // namespace

TeamParty::TeamParty(PartyManager& manager, uint8_t capacity)
    : NamedEndpoint(manager.Network(), Crypto::NewGuid()), m_PartyManager(manager), m_Capacity(capacity) {}

void TeamParty::AddMember(NetworkUser& user, std::string customProperties) {
    if (m_Members.empty()) m_PartyLeaderUserId = user.userId;
    m_Members[user.userId] = &user;
    kickedUserIds.erase(user.userId);
    m_UserCustomProperties[user.userId] = std::move(customProperties);
    user.teamParty = this;
    ReportMembers();
    CallAfter(0, {this, &TeamParty::UpdatePartyToMembers});
}

void TeamParty::ReportMembers() {
    std::vector<std::string> members;
    for (const auto& [id, user] : m_Members) members.push_back(id);
    // A server without a back-end, as under a fuzzer, has nobody to tell.
    if (const auto backend = m_PartyManager.GetComponentInParent<BackendServerManager>())
        backend->ReportParty(std::string(Name()), std::move(members));
}

void TeamParty::RemoveMember(NetworkUser& user) {
    // The leaver's client waits for this notice too. It goes without name and payload if those make it too long.
    try {
        SendMessageInParty(OnMemberLeftPartyMessage{user});
    } catch (const BufferError&) {
        SendMessageInParty(OnMemberLeftPartyMessage{{user.userId}});
    }
    m_Members.erase(user.userId);
    m_UserCustomProperties.erase(user.userId);
    m_UnheardProperties.erase(user.userId);
    user.teamParty = nullptr;
    ReportMembers();
    if (m_Members.empty()) return m_PartyManager.RemoveParty(std::string(Name()));
    if (m_PartyLeaderUserId == user.userId) m_PartyLeaderUserId = m_Members.begin()->first;
    UpdatePartyToMembers();
}

void TeamParty::UpdatePartyToMembers() {
    PartyDataMessage data{m_PartyLeaderUserId, m_Capacity};
    for (const auto& [id, user] : m_Members) data.members.push_back({*user, m_UserCustomProperties[id]});
    Log::Error("{}", data.members.size());
    Log::Guarded("sending party data",
                 [&] { Send(ClientsOf(m_Members), std::move(data), NetworkUtility::MaxBufferSize); });
}

void TeamParty::OnNamedMessage(ClientId client, BufferReader& reader) {
    const Ref<NetworkUser> sender = m_PartyManager.Sibling<NetworkUserManager>().GetNetworkUserFromClientId(client);
    if (!sender) return Log::Error("Msg from unknown identity in party");
    if (!m_Members.contains(sender->userId)) return Log::Error("Request party message user not member of party");

    switch (const auto type = Decode<PartyMessageType>(reader)) {
        case LeavePartyMessage::Type:
            return RemoveMember(*sender);
        case KickFromPartyMessage::Type:
            return OnKick(*sender, Decode<KickFromPartyMessage>(reader).kickOutUserId);
        case MakeLeaderMessage::Type:
            return OnMakeLeader(*sender, Decode<MakeLeaderMessage>(reader).userId);
        case SendTextMessageInParty::Type:
            if (sender->isChatBanned)
                return Log::Info("A party line of {} is refused: banned from chat", sender->userId);
            if (!m_PartyManager.Sibling<LinePace>().Allows(*sender, "party", Name())) return;
            return OnText(*sender, Decode<SendTextMessageInParty>(reader).message);
        case UpdateUserCustomPropertiesPartyMessage::Type:
            return OnUpdateProperties(*sender, Decode<UpdateUserCustomPropertiesPartyMessage>(reader).customProperties);
        default:
            if (type > UpdateUserCustomPropertiesPartyMessage::Type) ThrowOutOfRange("party message", type);
    }
}

void TeamParty::OnText(const NetworkUser& sender, const std::string& text) {
    const PartyTextMessage line{Crypto::NewGuid(), sender, DateTime::UtcNow(), text};
    // One that does not fit, with its sender's name and payload, reaches nobody: its sender is told so.
    if (!Fits(line, NetworkUtility::ChannelBufferSize)) {
        return m_PartyManager.SendUnnamedMessage(sender.clientId, PrivateMessageRefused{Name(), MessageTooLongReason});
    }
    SendMessageInParty(line);
}

void TeamParty::OnKick(const NetworkUser& sender, const std::string& userId) {
    if (sender.userId != m_PartyLeaderUserId) return Log::Error("Only Leader Can Kick");
    if (userId == sender.userId) return Log::Error("Leader can not kick himself");
    if (!m_Members.contains(userId)) return Log::Error("Invalid Kick Request Member Not Exists");
    // An invitation that a member sent him earlier no longer lets him in.
    invitedUserIds.erase(userId);
    kickedUserIds.insert(userId);
    RemoveMember(*m_Members.at(userId));
}

void TeamParty::OnMakeLeader(const NetworkUser& sender, const std::string& userId) {
    if (sender.userId != m_PartyLeaderUserId) return Log::Error("Request from not leader OnMakeLeaderMessage");
    if (!m_Members.contains(userId)) return Log::Error("Member not exits OnMakeLeaderMessage");
    m_PartyLeaderUserId = userId;
    UpdatePartyToMembers();
}

void TeamParty::OnUpdateProperties(const NetworkUser& sender, const std::string& properties) {
    // Properties that could not be sent to the members are not taken.
    Encode(UpdateUserCustomPropertiesPartyMessage{properties, sender.userId}, NetworkUtility::ChannelBufferSize);
    m_UserCustomProperties[sender.userId] = properties;
    // While one change waits for the pace, a call is due already: it sends whatever is latest then.
    if (m_UnheardProperties.insert(sender.userId).second) AnnounceProperties(sender.userId);
}

void TeamParty::AnnounceProperties(const std::string& userId) {
    if (!m_UnheardProperties.contains(userId)) return;
    if (!m_Members.contains(userId)) {
        m_UnheardProperties.erase(userId);
        return;
    }
    if (!TakeOrRetry(m_PartyManager.propertyChanges, userId, {this, [this, userId] { AnnounceProperties(userId); }}))
        return;
    m_UnheardProperties.erase(userId);
    SendMessageInParty(UpdateUserCustomPropertiesPartyMessage{m_UserCustomProperties[userId], userId});
}

Ref<TeamParty> PartyManager::FindParty(const std::string& partyId) const {
    const auto found = m_TeamParties.find(partyId);
    return found == m_TeamParties.end() ? nullptr : found->second.get();
}

void PartyManager::RemoveParty(const std::string& partyId) {
    Log::Error("Removing Party");
    m_TeamParties.erase(partyId);
}

void PartyManager::InviteToParty(NetworkUser& inviter, const InviteToPartyFromClientRequest& request) {
    const Ref<NetworkUser> invitee = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(request.inviteeUserId);
    if (!invitee)
        return SendInviteToPartyResponse(inviter, InviteToPartyResponseCode::InviteeNotOnline,
                                         "Invitee user not online");
    // Each invitation is a popup on the invitee's screen: they go at the pace of the inviter's lines to him, as the
    // room service holds them, and the sender is told of one held back.
    if (!Sibling<LinePace>().Allows(inviter, "invite", invitee->userId))
        return SendInviteToPartyResponse(inviter, InviteToPartyResponseCode::Unknown, "Invitations too fast");
    // And a few of one address at once wait for his answer, however many accounts it makes to send them.
    if (!MayWaitFor(inviter, *invitee)) {
        SendUnnamedMessage(inviter.clientId, PrivateMessageRefused{invitee->userId, TooManyInvitationsWaitingReason});
        return SendInviteToPartyResponse(inviter, InviteToPartyResponseCode::Unknown, "Invitations waiting");
    }
    if (!inviter.teamParty) {
        auto party = std::make_unique<TeamParty>(*this, std::min(request.capacity, MostPartyMembers));
        Admit(inviter, *party, request.uerCustomProperties);
        m_TeamParties[inviter.teamParty->Name()] = std::move(party);
    }
    TeamParty& party = *inviter.teamParty;
    if (party.IsPartyFull())
        return SendInviteToPartyResponse(inviter, InviteToPartyResponseCode::PartyFull, "Party Full");
    if (party.kickedUserIds.contains(invitee->userId) && !party.IsLeader(inviter.userId)) {
        return SendInviteToPartyResponse(inviter, InviteToPartyResponseCode::Unknown,
                                         "A kicked player comes back only on the leader's invitation");
    }
    SendUnnamedMessage(invitee->clientId, JoinPartyInvitationMessage{party.Name(), inviter});
    party.invitedUserIds.insert(invitee->userId);
    m_WaitingInvitations[invitee->userId].push_back(
        {inviter.address, party.Name(), Time::UnscaledNow() + InvitationSeconds});
    SendInviteToPartyResponse(inviter, InviteToPartyResponseCode::Success, "Invited");
}

bool PartyManager::MayWaitFor(const NetworkUser& inviter, const NetworkUser& invitee) {
    const auto found = m_WaitingInvitations.find(invitee.userId);
    if (found == m_WaitingInvitations.end()) return true;
    std::vector<WaitingInvitation>& waiting = found->second;
    const double now = Time::UnscaledNow();
    std::erase_if(waiting, [now](const WaitingInvitation& invitation) { return invitation.until <= now; });
    if (waiting.empty()) {
        m_WaitingInvitations.erase(found);
        return true;
    }
    return static_cast<size_t>(std::ranges::count(waiting, inviter.address, &WaitingInvitation::address)) <
           MostWaitingInvitationsPerAddress;
}

void PartyManager::JoinPartyInvitationRespond(NetworkUser& user, const JoinParty& answer) {
    // Whatever the answer, it ends what waited for it.
    if (const auto waiting = m_WaitingInvitations.find(user.userId); waiting != m_WaitingInvitations.end()) {
        std::erase_if(waiting->second,
                      [&](const WaitingInvitation& invitation) { return invitation.partyId == answer.partyId; });
    }
    const Ref<TeamParty> party = FindParty(answer.partyId);
    const bool wasInvited = party && party->invitedUserIds.erase(user.userId) > 0;
    if (answer.responseCode != 0) return;

    const bool isMember = party && user.teamParty == party;
    if (!wasInvited && !isMember)
        return RefuseJoin(user, JoinPartyResponseCode::PartyNoMoreExist, "Party no more exist");
    if (party->IsPartyFull()) return RefuseJoin(user, JoinPartyResponseCode::PartyFull, "Party Full On Join");
    if (isMember) return RefuseJoin(user, JoinPartyResponseCode::AlreadyInParty, "Already in party");
    if (user.teamParty) user.teamParty->RemoveMember(user);
    Admit(user, *party, answer.userCustomProperties);
}

void PartyManager::RequestToJoinInParty(const NetworkUser& user, const RequestToJoinParty& request) {
    const Ref<TeamParty> party = FindParty(request.partyId);
    // Each ask is a popup on every member's screen: a player's asks to one party go at the pace of his lines to it,
    // as his invitations to one player do, and he is told of one held back.
    if (!party || !Sibling<LinePace>().Allows(user, "ask", party->Name())) return;
    party->SendMessageInParty(RequestedToJoinInPartyMessage{user});
}

void PartyManager::Admit(NetworkUser& user, TeamParty& party, const std::string& customProperties) {
    party.AddMember(user, customProperties);
    SendUnnamedMessage(user.clientId, JoinPartyResponse{JoinPartyResponseCode::Success, party.Name()});
}

void PartyManager::SendInviteToPartyResponse(const NetworkUser& user, InviteToPartyResponseCode code,
                                             const char* logLine) {
    Log::Error(logLine);
    SendUnnamedMessage(user.clientId, InviteToPartyFromServerResponse{code});
}

void PartyManager::RefuseJoin(const NetworkUser& user, JoinPartyResponseCode code, const char* logLine) {
    Log::Error(logLine);
    SendUnnamedMessage(user.clientId, JoinPartyResponse{code});
}

}  // namespace NORV::Chat::Server
