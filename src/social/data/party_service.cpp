/*
 * Gives party messages their JSON form, builds those that announce a game or a new decal, and
 * times the pause between invitations to one player. The messages' constructors set messageType,
 * which is also what tells the reader which record to create, so the builders fill in only the
 * payload.
 */
#include "social/data/party_service.h"

#include "online/data/selected_map_type_data.h"
#include "platform/base/json_record.h"
#include "platform/scene/routine.h"
#include "social/data/typed_message_reader.h"

namespace NORV::Velkor {

// Sender, messageId and dateTime are not listed, so they don't travel in the JSON. A new kind of
// message needs a Subtype entry here as well as its enum value.
DEFINE_JSON(PartyChatMessage, (), (messageType),
            .TypeKey("messageType", "No such kind of message: ")
                .Subtype<PartyTextMessage>(PartyChatMessageType::PartyTextMessage)
                .Subtype<PartyGameMatchingMessage>(PartyChatMessageType::PartyGameMatchingMessage)
                .Subtype<PartyMemberDecalUpdatedMessage>(PartyChatMessageType::PartyMemberDecalUpdatedMessage)
                .Subtype<PartyGameServerMatchingMessage>(PartyChatMessageType::PartyGameServerMatchingMessage));
DEFINE_JSON(PartyTextMessage, (PartyChatMessage), (message));
DEFINE_JSON(PartyGameMatchingMessage, (PartyChatMessage), (networkRegion, selectedMap));
DEFINE_JSON(PartyMemberDecalUpdatedMessage, (PartyChatMessage), (url, windowUrl));
DEFINE_JSON(PartyGameServerMatchingMessage, (PartyChatMessage), (gameId, selectedMap));

PartyChatMessagePtr PartyChatMessageJsonConverter::DeSerializeMessage(std::string_view json) {
    return ReadTypedMessage<PartyChatMessage, PartyChatMessageType>(json);
}

void PartyServiceData::WaitForInviteTrigger(const std::string& playerId) {
    // Keeps the iterator and erases just that entry, since a player may be in the multiset twice.
    // With a cool-down of 5, calls at 0 and 3 seconds end at 5 and 8, and AlreadySentPartyRequest
    // stays true until 8; erasing by id would end both at 5.
    const auto endCoolDown = [this, entry = m_InviterPlayer.insert(playerId)] {
        m_InviterPlayer.erase(entry);
        // Comes after the erase, so listeners that ask AlreadySentPartyRequest get the new answer.
        userInviteTrigger.Invoke();
    };
    CallAfter(inviteCoolDown, {this, endCoolDown}, TimeKind::Real);
}

PartyChatMessagePtr PartyServiceData::GetPartyGameMatchingMessage(std::string networkRegion) {
    const auto message = std::make_shared<PartyGameMatchingMessage>();
    message->networkRegion = std::move(networkRegion);
    // The map is read when the message is built and stored by name; a later change of selection
    // does not alter the message.
    message->selectedMap = EnumName(Asset<SelectedMapTypeData>()->SelectedMap());
    return message;
}

PartyChatMessagePtr PartyServiceData::GetPartyGameServerMatchingMessage(std::string gameId) {
    const auto message = std::make_shared<PartyGameServerMatchingMessage>();
    message->gameId = std::move(gameId);
    message->selectedMap = EnumName(Asset<SelectedMapTypeData>()->SelectedMap());
    return message;
}

PartyChatMessagePtr PartyServiceData::GetPartyMemberDecalUpdatedMessage(std::string url, std::string windowUrl) {
    const auto message = std::make_shared<PartyMemberDecalUpdatedMessage>();
    message->url = std::move(url);
    message->windowUrl = std::move(windowUrl);
    return message;
}

}  // namespace NORV::Velkor
