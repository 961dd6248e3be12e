/*
 * Creates the client's channel add-ons and updates them from server messages and subscriber
 * changes. Handlers store the new data before invoking the multicast, so listeners that look at
 * the add-on see the new state.
 */
#include "chat_service/client/client_add_ons.h"

namespace NORV::Chat {

void UpdateAddOns(const std::vector<ChannelAddOnType>& types, ChannelCommon& channel) {
    for (const ChannelAddOnType type : types) {
        std::shared_ptr<ChannelAddOn> addOn;
        if (type == RoomSpeakerSeatService::Type) addOn = std::make_shared<RoomSpeakerSeatService>(channel, type);
        if (type == ChatUserPayload::Type) addOn = std::make_shared<ChatUserPayload>(channel, type);
        if (type == ChannelSubscriberPayload::Type) addOn = std::make_shared<ChannelSubscriberPayload>(channel, type);
        // A type without a class here leaves addOn empty and is skipped. For a repeated type the
        // existing add-on stays, with its data and listeners.
        if (addOn) channel.channelAddOns.try_emplace(type, addOn);
    }
}

void ChannelSubscriberPayload::OnAddOnMessage(ClientId, BufferReader& reader) {
    subscriberIds = Decode<ChannelSubscriberPayloadData>(reader).subscriberIds;
    onSubscribersChange.Invoke(subscriberIds);
}

void ChannelSubscriberPayload::OnUserSubscribedChannel(const std::string& userId) {
    // The server's list may already hold this user; a second entry is avoided and listeners are
    // not called.
    if (std::ranges::count(subscriberIds, userId) > 0) return;
    subscriberIds.push_back(userId);
    onSubscribersChange.Invoke(subscriberIds);
}

void ChannelSubscriberPayload::OnUserUnSubscribedChannel(const std::string& userId) {
    std::erase(subscriberIds, userId);
    onSubscribersChange.Invoke(subscriberIds);
}

void ChatUserPayload::OnAddOnMessage(ClientId, BufferReader& reader) {
    // Merged by user id: users not in this message stay until they unsubscribe.
    for (const ChatUser& user : Decode<ChatUserPayloadData>(reader).chatUsers) chatUsers[user.userId] = user;
    onChatUsersUpdate.Invoke(chatUsers.Values());
}

void ChatUserPayload::OnUserUnSubscribedChannel(const std::string& userId) {
    chatUsers.erase(userId);
    onChatUsersUpdate.Invoke(chatUsers.Values());
}

void RoomSpeakerSeatService::OnAddOnMessage(ClientId, BufferReader& reader) {
    Log::Info("Reached Final plase");
    // Replaced as a whole, so a seat absent from the message disappears.
    seatConfigs = Decode<RoomSpeakerSeatData>(reader).seatConfigs;
    onSpeakerSeatStatusChange.Invoke(seatConfigs);
}

}  // namespace NORV::Chat
