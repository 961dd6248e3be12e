/*
 * Implements the server's side of the channel add-ons, which CreateServerAddOn makes by type. The
 * channel drives them through hooks: one for a message of a client, one each for a user who
 * subscribes or leaves. Most answer a hook with data read from the channel's subscribers at that
 * moment and keep nothing. The seat service alone has state: a request or a departure runs through
 * Change, which has Apply edit a copy of the seats, sends the copy to every subscriber and then
 * stores it.
 */
#include "chat_service/server/server_add_ons.h"

namespace NORV::Chat::Server {
namespace {

/// Gives a newcomer the ids of the subscribers.
class ChannelSubscriberPayload final : public ServerAddOn {
public:
    using ServerAddOn::ServerAddOn;

private:
    void OnAddOnMessage(ClientId, BufferReader&) override {}
    void OnUserSubscribedChannel(const std::string& userId) override {
        // The newcomer must already be among the subscribers when this runs, as Subscriber looks
        // him up there; so the ids he gets include his own.
        SendAddOnMessage(Subscriber(userId).clientId,
                         ChannelSubscriberPayloadData{m_ServerChannel.Subscribers().Keys()},
                         NetworkUtility::MaxBufferSize);
    }
};

/// Reserved: its requests are read and change nothing.
class PartyAddOn final : public ServerAddOn {
public:
    using ServerAddOn::ServerAddOn;

private:
    void OnAddOnMessage(ClientId, BufferReader& reader) override {
        // Only the type is decoded. A number above the last known type throws instead of being
        // ignored.
        const auto request = Decode<PartyAddOnRequestType>(reader);
        if (request > PartyAddOnRequestType::SendMessageInParty) ThrowOutOfRange("party add-on request", request);
    }
};

/// Numbered seats. One that is neither taken nor closed has no entry. A seat that a player took is his alone: only he
/// leaves, mutes, closes or decorates it, so that no subscriber empties or silences the others' seats; and each
/// subscriber's requests go at the pace of his lines, since every change reaches every subscriber whole.
class RoomSpeakerSeatService final : public ServerAddOn {
public:
    using ServerAddOn::ServerAddOn;

private:
    void OnAddOnMessage(ClientId sender, BufferReader& reader) override {
        const Ref<NetworkUser> user = m_ServerChannel.UserOf(sender);
        // A connected user is not enough: he must also subscribe to this channel. The null test
        // has to come first, as the second test reads his id.
        if (!user || !m_ServerChannel.Subscribers().contains(user->userId))
            return Log::Error("Requester User Not Found");
        const auto request = Decode<RoomSpeakerSeatRequest>(reader);
        // Asked once the request is decoded but before any seat is copied or sent, so a request
        // over the pace costs the other subscribers nothing.
        if (!m_ServerChannel.AllowsAddOnRequest(*user)) return;
        Change(*user, request);
    }

    void OnUserSubscribedChannel(const std::string& userId) override {
        SendSeats(Subscriber(userId).clientId, m_Seats);
    }

    // A player who leaves the channel gives up his seat by the same path as a leave request. The
    // user made here has only an id, which is all that Apply compares for LeaveSeat. Without a
    // seat nothing is sent.
    void OnUserUnSubscribedChannel(const std::string& userId) override {
        if (const std::optional<uint8_t> seat = SeatOf(userId)) {
            ChatUser leaver;
            leaver.userId = userId;
            Change(leaver, {RoomSpeakerSeatRequestType::LeaveSeat, *seat});
        }
    }

    /// The change is kept only once it has been written, so that seats that cannot be sent are never stored.
    void Change(const ChatUser& user, const RoomSpeakerSeatRequest& request) {
        // Apply may be refused halfway through its checks and SendSeats may throw; in both cases
        // m_Seats still has the seats that the subscribers were last sent.
        SeatConfigs seats = m_Seats;
        if (!Apply(user, request, seats)) return;
        SendSeats(Everyone(), seats);
        m_Seats = std::move(seats);
    }

    /// Whether the seats are to be sent.
    bool Apply(const ChatUser& user, const RoomSpeakerSeatRequest& request, SeatConfigs& seats) const {
        SeatConfig* seat = seats.Find(request.seatIndex);
        // Ownership counts only for an occupied seat; a closed one belongs to nobody. TakeSeat is
        // let through the test below, to be refused as "Slot Not Empty" further down.
        const bool isOccupied = seat && seat->seatStatus == SpeakerSeatStatus::Occupied;
        if (isOccupied && seat->user.userId != user.userId &&
            request.requestType != RoomSpeakerSeatRequestType::TakeSeat)
            return Refuse("Another player's seat");
        switch (request.requestType) {
            case RoomSpeakerSeatRequestType::TakeSeat:
                // One seat for each player. SeatOf reads m_Seats, which still equals the copy
                // here, since nothing has been changed yet.
                if (SeatOf(user.userId)) return Refuse("Invalid Request User Already in other seat");
                if (seat) return Refuse("Slot Not Empty");
                seats[request.seatIndex] = {SpeakerSeatStatus::Occupied, false, user};
                return true;
            case RoomSpeakerSeatRequestType::LeaveSeat:
                if (!seat) return Refuse("No Seat occuipied so cant leave");
                if (!isOccupied) return Refuse("Cant'leave seat no occuipied slot");
                return seats.erase(request.seatIndex);
            case RoomSpeakerSeatRequestType::MuteSeat:
                Log::Info("OnMuteRequest");
                if (!seat) return Refuse("In Valid Mute Request");
                // A closed seat has nobody to mute: the flag is dropped, yet the seats are sent
                // again as they were.
                if (isOccupied) seat->isMute = request.flag;
                return true;
            case RoomSpeakerSeatRequestType::CloseSeat:
                Log::Info("CloseSeatRequest");
                // With the flag unset this reopens a seat: if seat 3 is closed, its entry is
                // erased and it is free again. On a free or an occupied seat nothing changes and
                // nothing is sent. With the flag set, the whole entry is replaced, so an occupant
                // who closes his own seat loses it.
                if (!request.flag) return seat && !isOccupied && seats.erase(request.seatIndex);
                seats[request.seatIndex] = {SpeakerSeatStatus::Closed};
                return true;
            case RoomSpeakerSeatRequestType::MagicCardData:
                if (!seat) return Refuse("No seat data exists so cant set magic card");
                if (!isOccupied) return Refuse("Cant' set magic card because seat not occupied");
                seat->magicCardIndex = request.magicCardIndex;
                return true;
            // Every type not named above ends here. Unlike the magic card, the payload may also be
            // set on a closed seat, but not on a free one, which has no entry to hold it.
            default:
                if (!seat) return Refuse("No seat data exists so cant set extra payload");
                seat->extraPayload = request.extraPayload;
                return true;
        }
    }

    // Returns false so that Apply can log and refuse in one statement. The reason goes to the
    // server's log only; the player is sent nothing.
    static bool Refuse(const char* reason) {
        Log::Error(reason);
        return false;
    }

    std::optional<uint8_t> SeatOf(const std::string& userId) const {
        for (const auto& [index, seat] : m_Seats) {
            // The status is tested as well as the id, because a closed seat's entry exists too but
            // names no player.
            if (seat.seatStatus == SpeakerSeatStatus::Occupied && seat.user.userId == userId) return index;
        }
        return std::nullopt;
    }

    void SendSeats(const Receivers& receivers, const SeatConfigs& seats) const {
        SendAddOnMessage(receivers, RoomSpeakerSeatData{seats}, NetworkUtility::RoomSpeakerSeatBufferSize);
    }

    SeatConfigs m_Seats;
};

}  // namespace

std::shared_ptr<ChannelAddOn> CreateServerAddOn(ChannelAddOnType type, ServerChannel& channel) {
    switch (type) {
        case ChannelAddOnType::RoomSpeakerSeatService:
            return std::make_shared<RoomSpeakerSeatService>(channel, type);
        case ChannelAddOnType::ChatUserPayload:
            return std::make_shared<ChatUserPayload>(channel, type);
        case ChannelAddOnType::ChannelSubscriberPayload:
            return std::make_shared<ChannelSubscriberPayload>(channel, type);
        case ChannelAddOnType::PartyAddOn:
            return std::make_shared<PartyAddOn>(channel, type);
    }
    // Reached only by a value that no case names, since each case returns.
    ThrowOutOfRange("add-on", type);
}

void ChatUserPayload::OnUserSubscribedChannel(const std::string& userId) {
    const NetworkUser& newcomer = Subscriber(userId);
    // Everyone includes the newcomer, so he receives his own data here and again in the full list
    // below, which goes to him alone. The message with one user gets the request buffer, the list
    // of all the maximum one.
    SendAddOnMessage(Everyone(), ChatUserPayloadData{ChatUserPayloadRequestType::SubscribersData, {newcomer}},
                     NetworkUtility::RequestBufferSize);
    ChatUserPayloadData all;
    for (const auto& [id, user] : m_ServerChannel.Subscribers()) all.chatUsers.push_back(*user);
    SendAddOnMessage(newcomer.clientId, std::move(all), NetworkUtility::MaxBufferSize);
}

void ChatUserPayload::UpdateChatUserData(const ChatUser& user) {
    SendAddOnMessage(Everyone(), ChatUserPayloadData{ChatUserPayloadRequestType::UpdateSubscriberData, {user}},
                     NetworkUtility::RequestBufferSize);
}

}  // namespace NORV::Chat::Server
