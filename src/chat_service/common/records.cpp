/*
 * Defines how chat records are laid out on the wire, and which fields some of them have in JSON.
 * One Transfer serves for both writing and reading, so the order of its calls is the format, and
 * changing it changes both directions. Optional parts depend on fields transferred before them,
 * which tells the reader what follows.
 */
#include "chat_service/common/records.h"

#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::Chat {
namespace {

// One pair of the seat map, in a form that a list can carry.
struct SeatEntry {
    uint8_t index = 0;
    SeatConfig seat;
    void Transfer(Wire& wire) { wire(index, seat); }
};

}  // namespace

DEFINE_JSON(ChatUser, (), (userId, userName, extraPayload));
DEFINE_JSON(ConnectionRequest, (),
            (secretKey, serverVersion, user, channelsToSubscribe, historyToRetrieve, statusCode, statusMessage,
             sessionTicket));
DEFINE_JSON(OnPrivateTextMessage, (),
            (messageId, senderUserId, receiverUserId, senderName, creationTime, messageContent, senderExtraPayload));
DEFINE_JSON(OnChannelTextMessage, (),
            (messageId, senderUserId, senderName, creationTime, messageContent, senderExtraPayload));
DEFINE_JSON(OnChannelMiniTextMessage, (), (senderName, messageContent));
DEFINE_JSON(PartyTextMessage, (), (messageId, sender, creationTime, messageContent));

void SubscribeChannelMessage::Transfer(Wire& wire) {
    wire(channelType);
    wire.List<uint8_t>(channelNames);
    wire(historyToRetrieve);
    wire(containsAddOn);
    // With the flag false, addOns is not written even if it is filled.
    if (containsAddOn) wire.List<uint8_t>(addOns);
}

void UnSubscribeChannelMessage::Transfer(Wire& wire) {
    wire(channelType);
    wire.List<uint8_t>(channelNames);
}

void AddUserFriendsMessage::Transfer(Wire& wire) {
    wire.List<uint16_t>(friendsId);
}

void UpdateUserDataRequest::Transfer(Wire& wire) {
    wire(updateUserDataRequestType);
    // Only the field that the type selects travels; the other keeps its value at the reader.
    if (updateUserDataRequestType == UpdateUserDataRequestType::UpdateUserName) wire(userName);
    if (updateUserDataRequestType == UpdateUserDataRequestType::UpdateExtraPayload) wire(extraPayload);
}

void SubscribeChannelMessageResponse::Transfer(Wire& wire) {
    wire(channelType);
    wire.List<uint8_t>(channelNames);
    // The number of results is taken from the names, so these must come first: three names mean
    // three results.
    wire.Elements(results, channelNames.size());
    wire(containsAddOn);
    if (containsAddOn) wire.List<uint8_t>(addOns);
}

void UnSubscribeChannelMessageResponse::Transfer(Wire& wire) {
    wire(channelType);
    wire.List<uint8_t>(channelNames);
    wire.Elements(results, channelNames.size());
}

void AddUserFriendsMessageResponse::Transfer(Wire& wire) {
    wire.List<uint16_t>(statuses);
}

void OnPrivateTextMessage::Transfer(Wire& wire) {
    wire.IdText(messageId);
    wire.IdText(senderUserId);
    wire(senderName);
    // Here the receiver follows the sender's name, while the JSON list has it before.
    wire.IdText(receiverUserId);
    wire(creationTime, messageContent, senderExtraPayload);
}

void JoinPartyResponse::Transfer(Wire& wire) {
    wire(joinPartyResponseCode);
    // With any other code no id is written, and the reader's partyId stays as it was.
    if (joinPartyResponseCode == JoinPartyResponseCode::Success) wire(partyId);
}

void OnChannelTextMessage::Transfer(Wire& wire) {
    wire.IdText(messageId);
    wire.IdText(senderUserId);
    wire(senderName, creationTime, messageContent, senderExtraPayload);
}

void ChannelSubscriberPayloadData::Transfer(Wire& wire) {
    wire.List<uint16_t>(subscriberIds);
}

void ChatUserPayloadData::Transfer(Wire& wire) {
    wire(requestType);
    // Checked before the list, so users are not transferred under an unknown type.
    // UpdateSubscriberData must stay the highest valid value.
    if (requestType > ChatUserPayloadRequestType::UpdateSubscriberData)
        ThrowOutOfRange("user payload request", requestType);
    wire.List<uint16_t>(chatUsers);
}

void SeatConfig::Transfer(Wire& wire) {
    wire(seatStatus, isMute);
    // A seat in any other state travels without its user.
    if (seatStatus == SpeakerSeatStatus::Occupied) wire(user);
    // Matters only for writing; when reading, the next call overwrites it. The payload "vip"
    // writes false and then the text, while a blank one writes true and no text.
    bool isPayloadAbsent = IsBlank(extraPayload);
    wire(magicCardIndex, isPayloadAbsent);
    if (!isPayloadAbsent) wire(extraPayload);
}

void RoomSpeakerSeatData::Transfer(Wire& wire) {
    // Written as it is; when reading, it is replaced by the received type, which is then checked.
    auto request = RoomSpeakerSeatRequestType::SeatData;
    wire(request);
    if (request != RoomSpeakerSeatRequestType::SeatData) ThrowOutOfRange("seat message", request);
    // When writing, the map fills the entries, and the last loop puts the same seats back. When
    // reading into an empty record, the entries start empty, the list fills them, and the loop
    // stores each seat by its index; of two with the same index the later one wins.
    std::vector<SeatEntry> entries;
    for (const auto& [index, seat] : seatConfigs) entries.push_back({index, seat});
    wire.List<uint8_t>(entries);
    for (const SeatEntry& entry : entries) seatConfigs[entry.index] = entry.seat;
}

void RoomSpeakerSeatRequest::Transfer(Wire& wire) {
    using enum RoomSpeakerSeatRequestType;
    wire(requestType);
    // SeatData marks the message that carries the seats, so it is not valid as a request.
    // ExtraPayloadData must stay the highest request type.
    if (requestType == SeatData || requestType > ExtraPayloadData) ThrowOutOfRange("seat request", requestType);
    wire(seatIndex);
    // Each type adds only its own field: muting seat 3 transfers the type, 3 and the flag, while
    // taking or leaving it ends after the index.
    if (requestType == MuteSeat || requestType == CloseSeat) wire(flag);
    if (requestType == MagicCardData) wire(magicCardIndex);
    if (requestType == ExtraPayloadData) wire(extraPayload);
}

void PartyDataMessage::Transfer(Wire& wire) {
    wire(partyLeaderUserId, capacity);
    wire.List<uint8_t>(members);
}

void PartyTextMessage::Transfer(Wire& wire) {
    wire.IdText(messageId);
    wire(sender, creationTime, messageContent);
}

}  // namespace NORV::Chat
