#pragma once

// A party of up to four players who stay together between games: Asset<PartyServiceData>()->Service().

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"
#include "platform/base/date_time.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

class GaragePartyMemberCarController;

BOOST_DEFINE_ENUM_CLASS(PartyChatMessageType, PartyTextMessage, PartyGameMatchingMessage,
                        PartyMemberDecalUpdatedMessage, PartyGameServerMatchingMessage)

struct PartyChatMessage {
    explicit PartyChatMessage(PartyChatMessageType type = PartyChatMessageType::PartyTextMessage) : messageType(type) {}
    virtual ~PartyChatMessage() = default;

    PartyChatMessageType messageType;
    /// From the chat server.
    OnlineUserModel sender;
    std::string messageId;
    DateTime dateTime;
};
DECLARE_JSON(PartyChatMessage);

using PartyChatMessagePtr = std::shared_ptr<PartyChatMessage>;

struct PartyTextMessage : PartyChatMessage {
    std::string message;
};
DECLARE_JSON(PartyTextMessage);

/// The leader takes the party into a room.
struct PartyGameMatchingMessage : PartyChatMessage {
    PartyGameMatchingMessage() : PartyChatMessage(PartyChatMessageType::PartyGameMatchingMessage) {}

    std::string networkRegion, selectedMap;
};
DECLARE_JSON(PartyGameMatchingMessage);

struct PartyMemberDecalUpdatedMessage : PartyChatMessage {
    PartyMemberDecalUpdatedMessage() : PartyChatMessage(PartyChatMessageType::PartyMemberDecalUpdatedMessage) {}

    std::string url, windowUrl;
};
DECLARE_JSON(PartyMemberDecalUpdatedMessage);

/// The leader takes the party into a game on the game servers.
struct PartyGameServerMatchingMessage : PartyChatMessage {
    PartyGameServerMatchingMessage() : PartyChatMessage(PartyChatMessageType::PartyGameServerMatchingMessage) {}

    std::string gameId, selectedMap;
};
DECLARE_JSON(PartyGameServerMatchingMessage);

namespace PartyChatMessageJsonConverter {
/// Null for a JSON null. Throws JsonError for anything that is not one of the records above.
PartyChatMessagePtr DeSerializeMessage(std::string_view json);
}  // namespace PartyChatMessageJsonConverter

/// Outside a party its requests do nothing, but for the two about invitations.
class PartyService : public Owner {
public:
    static constexpr uint8_t AcceptInvitation = 0;
    static constexpr uint8_t DeclineInvitation = 1;

    virtual ~PartyService() = default;

    /// With the party's id.
    Multicast<const std::string&> partyJoinAction, partyLeftAction;
    /// The members have changed.
    Multicast<> partyUpdateAction;
    Multicast<const PartyChatMessagePtr&> partyChatMessageEvent;
    /// The party's id, and who invites.
    Multicast<const std::string&, const OnlineUserModel&> partyInvitationReceivedAction;

    /// The player included.
    std::vector<OnlineUserModel> members;
    std::vector<PartyChatMessagePtr> partyChatMessages;

    /// These two are empty outside a party.
    virtual std::string PartyId() const = 0;
    virtual std::string GetLeaderId() const = 0;
    virtual bool IsImLeader() const = 0;
    virtual bool IsInParty() const = 0;
    /// In a party of two or more.
    bool HasCompany() const { return IsInParty() && members.size() > 1; }

    /// `onFailResponse` hears whether the invitation goes out, and else why not.
    virtual void InviteUser(const std::string& userId, const std::string& userCustomProperties,
                            Action<bool, std::string> onFailResponse = {}) = 0;
    virtual void RespondInvitation(const std::string& partyId, const std::string& userCustomProperties,
                                   uint8_t responseCode) = 0;
    virtual void MakeLeader(const std::string& userId) = 0;
    virtual void KickUser(const std::string& userId) = 0;
    virtual void LeaveParty() = 0;
    virtual void SendPartyMessage(const PartyChatMessagePtr& message) = 0;
    virtual void UpdateUserCustomProperties(const std::string& properties) = 0;
};

/// Holds the service, which the party manager supplies.
class PartyServiceData : public BaseScriptableData<std::shared_ptr<PartyService>> {
public:
    PartyService& Service() const { return *Value(); }

    /// The members' cars in the garage, by player id. The garage car manager fills and empties it.
    OrderedMap<std::string, std::shared_ptr<GaragePartyMemberCarController>> memberCarConfigs;
    /// Seconds before the same player can be invited again.
    float inviteCoolDown = 5;
    /// A cool-down has ended.
    Multicast<> userInviteTrigger;

    void WaitForInviteTrigger(const std::string& playerId);
    bool AlreadySentPartyRequest(const std::string& playerId) const { return m_InviterPlayer.contains(playerId); }

    /// The first two name the selected map.
    static PartyChatMessagePtr GetPartyGameMatchingMessage(std::string networkRegion);
    static PartyChatMessagePtr GetPartyGameServerMatchingMessage(std::string gameId);
    static PartyChatMessagePtr GetPartyMemberDecalUpdatedMessage(std::string url, std::string windowUrl);

private:
    std::multiset<std::string> m_InviterPlayer;
};

}  // namespace NORV::Velkor
