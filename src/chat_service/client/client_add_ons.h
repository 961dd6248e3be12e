/*
 * Declares three add-ons, each of which holds the last known state of one channel feature and a
 * Multicast that announces changes to it. UpdateAddOns attaches them to a channel, which then
 * passes them the add-on messages of their type. Callers find them through the channel's AddOn
 * template.
 */
#pragma once

// The client's mirrors of a channel's add-ons: channel->AddOn<RoomSpeakerSeatService>()->TakeSeat(2).

#include "chat_service/common/endpoints.h"

namespace NORV::Chat {

/// Gives the channel the add-ons of those types that a client has.
void UpdateAddOns(const std::vector<ChannelAddOnType>& types, ChannelCommon& channel);

// The ids of the channel's subscribers: a message replaces the list, and single joins and
// departures adjust it.
class ChannelSubscriberPayload final : public ChannelAddOn {
public:
    // The key in channelAddOns. AddOn casts to the class by this key alone, so an object must be
    // stored under its own Type.
    static constexpr auto Type = ChannelAddOnType::ChannelSubscriberPayload;
    using ChannelAddOn::ChannelAddOn;

    std::vector<std::string> subscriberIds;
    // Passes the whole list, not the difference.
    Multicast<const std::vector<std::string>&> onSubscribersChange;

private:
    void OnAddOnMessage(ClientId sender, BufferReader& reader) override;
    void OnUserSubscribedChannel(const std::string& userId) override;
    void OnUserUnSubscribedChannel(const std::string& userId) override;
};

// A join is not handled here, as it brings only an id; the user's record comes in an add-on
// message.
class ChatUserPayload final : public ChannelAddOn {
public:
    static constexpr auto Type = ChannelAddOnType::ChatUserPayload;
    using ChannelAddOn::ChannelAddOn;

    /// By user id.
    OrderedMap<std::string, ChatUser> chatUsers;
    Multicast<const std::vector<ChatUser>&> onChatUsersUpdate;

private:
    void OnAddOnMessage(ClientId sender, BufferReader& reader) override;
    void OnUserUnSubscribedChannel(const std::string& userId) override;
};

/// Its requests change nothing here: the server answers with all the seats.
class RoomSpeakerSeatService final : public ChannelAddOn {
public:
    static constexpr auto Type = ChannelAddOnType::RoomSpeakerSeatService;
    using ChannelAddOn::ChannelAddOn;

    SeatConfigs seatConfigs;
    Multicast<const SeatConfigs&> onSpeakerSeatStatusChange;

    void TakeSeat(uint8_t seat) { Ask({Request::TakeSeat, seat}); }
    void LeaveSeat(uint8_t seat) { Ask({Request::LeaveSeat, seat}); }
    void MuteSeat(uint8_t seat, bool mute) { Ask({Request::MuteSeat, seat, mute}); }
    void CloseSeat(uint8_t seat, bool close) { Ask({Request::CloseSeat, seat, close}); }
    // The false fills the unused flag ahead of the card. Card 5 for seat 2 gives {MagicCardData,
    // 2, false, 5}, of which the type, 2 and 5 are written.
    void SetMagicCard(uint8_t seat, uint8_t card) { Ask({Request::MagicCardData, seat, false, card}); }
    void SetExtraPayload(uint8_t seat, std::string text) {
        Ask({Request::ExtraPayloadData, seat, false, 0, std::move(text)});
    }

private:
    using Request = RoomSpeakerSeatRequestType;

    void Ask(RoomSpeakerSeatRequest request) { SendAddOnMessage(ServerClientId, std::move(request)); }
    void OnAddOnMessage(ClientId sender, BufferReader& reader) override;
};

}  // namespace NORV::Chat
