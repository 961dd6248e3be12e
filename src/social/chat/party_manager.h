#pragma once

#include "chat_service/client/chat_party.h"
#include "core/base/manager.h"
#include "social/data/party_service.h"

namespace NORV::Velkor {

/// Parties over the game's own chat server.
class NorvPartyService final : public PartyService, public Chat::IParty {
public:
    explicit NorvPartyService(Ref<Chat::ChatParty> chatParty);

    uint8_t partyMaxCapacity = 4;

    std::string PartyId() const override;
    std::string GetLeaderId() const override;
    bool IsImLeader() const override;
    bool IsInParty() const override { return bool(Team()); }

    void InviteUser(const std::string& userId, const std::string& userCustomProperties,
                    Action<bool, std::string> onFailResponse) override;
    void RespondInvitation(const std::string& partyId, const std::string& userCustomProperties,
                           uint8_t responseCode) override;
    void MakeLeader(const std::string& userId) override;
    void KickUser(const std::string& userId) override;
    void LeaveParty() override;
    void SendPartyMessage(const PartyChatMessagePtr& message) override;
    void UpdateUserCustomProperties(const std::string& properties) override;

private:
    void OnPartyJoinFailed(const std::string& partyId, Chat::JoinPartyResponseCode responseCode) override;
    void OnPartyJoin(const std::string& partyId) override;
    void OnPartyLeft(const std::string& partyId) override;
    void OnPartyUpdate() override;
    void OnPartyTextMessage(const Chat::PartyTextMessage& record) override;
    void OnPartyInvitationReceived(const Chat::JoinPartyInvitationMessage& invitation) override;
    Ref<Chat::TeamParty> Team() const { return m_ChatParty->GetTeamParty(); }

    Ref<Chat::ChatParty> m_ChatParty;
};

/// Starts the party service, which ends with it. It shares its object with the chat client.
class PartyManager final : public VelkorManager {
protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
};

}  // namespace NORV::Velkor
