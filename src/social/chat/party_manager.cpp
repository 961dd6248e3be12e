#include "social/chat/party_manager.h"

#include "chat_service/client/chat_client.h"

namespace NORV::Velkor {
namespace {

OnlineUserModel ModelOf(const Chat::ChatUser& user, std::string customProperties = {}) {
    OnlineUserModel model{
        .userId = user.userId, .playerName = user.userName, .userCustomProperties = std::move(customProperties)};
    if (user.extraPayload.empty()) return model;
    std::string error;
    if (const auto payload = TryFromJson<ExtraPayload>(user.extraPayload, &error)) {
        model.extraPayload = *payload;
    } else {
        Log::Error("Error parsing ExtraPayload JSON: " + error);
    }
    return model;
}

}  // namespace

NorvPartyService::NorvPartyService(Ref<Chat::ChatParty> chatParty) : m_ChatParty(chatParty) {
    chatParty->partyCallbacks = this;
}

std::string NorvPartyService::PartyId() const {
    return Team() ? Team()->Name() : "";
}

std::string NorvPartyService::GetLeaderId() const {
    return Team() ? Team()->partyData.partyLeaderUserId : "";
}

bool NorvPartyService::IsImLeader() const {
    return IsInParty() && m_ChatParty->Sibling<Chat::ChatClient>().GetChatUser().userId == GetLeaderId();
}

void NorvPartyService::InviteUser(const std::string& userId, const std::string& userCustomProperties,
                                  Action<bool, std::string> onFailResponse) {
    if (members.size() >= partyMaxCapacity) return onFailResponse(false, "Party is already full!");
    if (std::ranges::count(members, userId, &OnlineUserModel::userId) > 0)
        return onFailResponse(false, "User is already in party!");
    onFailResponse(true, {});
    m_ChatParty->InviteUser(userId, userCustomProperties, partyMaxCapacity);
}

void NorvPartyService::RespondInvitation(const std::string& partyId, const std::string& userCustomProperties,
                                         uint8_t responseCode) {
    m_ChatParty->RespondInvitation(partyId, userCustomProperties, responseCode);
}

void NorvPartyService::MakeLeader(const std::string& userId) {
    if (Team()) Team()->MakeLeader(userId);
}

void NorvPartyService::KickUser(const std::string& userId) {
    if (Team()) Team()->KickMember(userId);
}

void NorvPartyService::LeaveParty() {
    if (Team()) Team()->LeaveParty();
    members.clear();
}

void NorvPartyService::SendPartyMessage(const PartyChatMessagePtr& message) {
    if (Team()) Team()->SendMessageInParty(ToJson(message));
}

void NorvPartyService::UpdateUserCustomProperties(const std::string& properties) {
    if (Team()) Team()->UpdateUserCustomProperties(properties);
}

void NorvPartyService::OnPartyJoinFailed(const std::string&, Chat::JoinPartyResponseCode responseCode) {
    Log::Error("Party Join failed : {}", responseCode);
}

void NorvPartyService::OnPartyJoin(const std::string& partyId) {
    partyChatMessages.clear();
    partyJoinAction.Invoke(partyId);
}

void NorvPartyService::OnPartyLeft(const std::string& partyId) {
    members.clear();
    partyChatMessages.clear();
    partyLeftAction.Invoke(partyId);
}

void NorvPartyService::OnPartyUpdate() {
    members.clear();
    for (const Chat::PartyMember& member : Team()->partyData.members)
        members.push_back(ModelOf(member.user, member.userCustomProperties));
    partyUpdateAction.Invoke();
}

void NorvPartyService::OnPartyTextMessage(const Chat::PartyTextMessage& record) {
    Log::Info("{} : {}", record.sender.userName, ToJson(record));
    PartyChatMessagePtr message;
    try {
        message = PartyChatMessageJsonConverter::DeSerializeMessage(record.messageContent);
    } catch (const JsonError& error) {
        Log::Error("A party message cannot be read: {}", error.what());
    }
    if (!message) return;
    message->sender = ModelOf(record.sender);
    message->messageId = record.messageId;
    message->dateTime = record.creationTime;
    partyChatMessageEvent.Invoke(message);
    partyChatMessages.push_back(message);
}

void NorvPartyService::OnPartyInvitationReceived(const Chat::JoinPartyInvitationMessage& invitation) {
    partyInvitationReceivedAction.Invoke(invitation.partyId, ModelOf(invitation.inviter));
}

void PartyManager::OnManagerCreate() {
    Asset<PartyServiceData>()->SetValue(std::make_shared<NorvPartyService>(GetComponent<Chat::ChatParty>()));
}

void PartyManager::OnManagerDestroy() {
    Asset<PartyServiceData>()->SetValue(nullptr);
}

}  // namespace NORV::Velkor
