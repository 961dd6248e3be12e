#pragma once

#include <optional>

#include "chat_service/client/chat_party.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "online/data/game_server_events.h"
#include "online/data/user_custom_properties.h"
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

class VoiceService;

/// Starts the party service, which ends with it, and ties it to the rest of the game: the members see the player's
/// car, the party talks on its own voice channel, and the leader's start takes every member into the same game. It
/// shares its object with the chat client.
class PartyManager final : public VelkorManager {
public:
    /// Real seconds between the leader's room message and the members' join, so that the leader's room exists.
    static constexpr double JoinPartyRoomDelaySeconds = 3;

    void InviteUser(const std::string& userId);
    std::string GetUserCustomProperties(PlayerStatus status) const;
    /// 0 accepts; any other code declines with it.
    void RespondInvitation(const std::string& partyId, uint8_t responseCode);
    bool IsInMatchMaking() const { return m_IsInMatchMaking; }

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void Initialize() override;

private:
    PartyService& Party() const { return *m_PartyService; }
    VoiceService* Voice() const;
    std::string PartyChannel() const;

    void OnPartyJoin(const std::string& partyId) {}
    void OnPartyLeft(const std::string& partyId);
    void OnPartyUpdate();
    void OnCarChange(const std::string& carId);
    void UpdatePlayerCustomProperties();
    void OnGameStateChanged(GameState state);
    void PartyChatMessageEvent(const PartyChatMessagePtr& message);
    void OnPartyGameMatchingMessage(const PartyGameMatchingMessage& message);
    void OnPartyGameServerMatchingMessage(const PartyGameServerMatchingMessage& message);
    void OnPartyMemberDecalUpdatedMessage(const PartyMemberDecalUpdatedMessage& message);
    /// Only the leader takes the party into a game, and only to a map that the game has.
    bool IsFromLeader(const PartyChatMessage& message) const;
    void CheckForMasterServerConnection();
    void OnConnectedToMasterServer(bool isConnected);
    void ForgetMasterServerRequest();

    std::shared_ptr<PartyService> m_PartyService;
    bool m_IsInMatchMaking = false;
    JoinRoomEventArg m_JoinRoomEventArg;
    std::optional<ConnectToMasterServerEventArg> m_ConnectToMasterServerEventArg;
    std::optional<PartyGameServerMatchingMessage> m_PartyGameServerMatchingMessage;
    Asset<GameServerEventCollection> m_GameServerEvents;
};

}  // namespace NORV::Velkor
