/*
 * Fixes the byte layout of the chat traffic: the order of the arguments in a Transfer is the order
 * on the wire, so moving, adding or retyping a field changes what both ends must agree on. Encode
 * puts a record's Type in front as one byte and Decode starts behind it, so a receiver reads that
 * byte first and picks the record by it. The numbers live in separate spaces: plain ones for
 * unnamed messages, ChannelMessageType under a channel's name and PartyMessageType under a party's
 * id. Bodies and users nest inside other records without a type byte of their own.
 */
#pragma once

// Every record of the chat protocol. docs/protocols.md describes how they travel.

#include <boost/describe/enum.hpp>

#include "chat_service/common/wire.h"
#include "platform/base/json.h"
#include "platform/base/ordered_map.h"

namespace NORV::Chat {

// Travels as one byte, DirectChat as 0 up to MiniPublic as 3, so new values belong at the end.
// Wire does not check the byte it reads; SubscribeChannel refuses whatever lies above MiniPublic,
// and that test must move along with a new last value.
enum class ChannelType : uint8_t { DirectChat, Public, Group, MiniPublic };
// Goes ahead of the body in an AddOnMessage, so that the receiver can choose the type to read the
// body as.
enum class ChannelAddOnType : uint8_t { RoomSpeakerSeatService, ChatUserPayload, ChannelSubscriberPayload, PartyAddOn };
// Both directions share these numbers, but ServerChannel::OnChannelMessage accepts only
// SendTextMessageInChannel and throws for the rest.
enum class ChannelMessageType : uint8_t {
    OnUserSubscribedChannel,
    SendTextMessageInChannel,
    OnChannelTextMessage,
    AddOnMessage,
    OnChannelMiniTextMessage
};
/// 7 and 8 are reserved.
enum class PartyMessageType : uint8_t {
    PartyDataMessage,
    LeavePartyMessage,
    KickFromPartyMessage,
    PartyTextMessage,
    RequestedToJoinInPartyMessage,
    MakeLeaderMessage,
    OnMemberLeftPartyMessage,
    // The explicit number steps over the reserved ones: without it this would be 7 and the next 8,
    // instead of 9 and 10.
    SendTextMessageInParty = 9,
    UpdateUserCustomPropertiesPartyMessage
};
// The macro also describes the enumerators to Boost, so code can list their names. The numbers of
// the two response codes do not match: Success is 3 here and 1 in JoinPartyResponseCode, PartyFull
// is 2 here and 3 there, so never cast one into the other.
BOOST_DEFINE_FIXED_ENUM_CLASS(InviteToPartyResponseCode, uint8_t, Unknown, InviteeNotOnline, PartyFull, Success)
BOOST_DEFINE_FIXED_ENUM_CLASS(JoinPartyResponseCode, uint8_t, Unknown, Success, PartyNoMoreExist, PartyFull,
                              AlreadyInParty)
enum class UpdateUserDataRequestType : uint8_t { UpdateUserName, UpdateExtraPayload };
enum class ChatUserPayloadRequestType : uint8_t { SubscribersData, UpdateSubscriberData };
enum class SpeakerSeatStatus : uint8_t { UnTaken, Occupied, Closed };
enum class RoomSpeakerSeatRequestType : uint8_t {
    SeatData,
    TakeSeat,
    LeaveSeat,
    MuteSeat,
    CloseSeat,
    MagicCardData,
    ExtraPayloadData
};
enum class PartyAddOnRequestType : uint8_t { InviteFriend, KickFriend, MakeLeader, SendMessageInParty };

// Stands for success in the answers to leaving a channel as well as to joining one. Those answers
// carry no separate flag, so the wording itself is part of the protocol.
inline constexpr char SubscriptionSuccess[] = "Success";
/// Why the server ends a connection when the same account makes another.
inline constexpr char ResumedElsewhereReason[] = "Your connection resume from another device";
/// Why a sign-in is refused when the players signed in from its address hold their share of the server already.
inline constexpr char ServerFullReason[] = "The chat server is full";
/// Why a line is refused that would not fit into what its receivers get.
inline constexpr char MessageTooLongReason[] = "The message is too long";

/// Abandons a message for a byte that has no meaning in it.
template <class Enum>
[[noreturn]] void ThrowOutOfRange(const char* what, Enum value) {
    // A scoped enum does not convert to a number by itself, hence the cast. A channel type of 9
    // gives "There is no channel type 9".
    throw std::out_of_range("There is no " + std::string(what) + " " + std::to_string(static_cast<int>(value)));
}

/// The payload is free text that the game attaches.
struct ChatUser {
    std::string userId;
    std::string userName;
    std::string extraPayload;
    // Each string costs four bytes of length and two for each UTF-16 unit: the id "ab", the name
    // "Cd" and an empty payload take 8 + 8 + 4 = 20 bytes.
    void Transfer(Wire& wire) { wire(userId, userName, extraPayload); }
};
// Records with a JSON form, such as ConnectionRequest and PartyTextMessage, hold a ChatUser, so it
// needs one beside its Transfer.
DECLARE_JSON(ChatUser);

/// Code 0 is the server's, for a user who has gone; the others are the game's own.
struct ChatUserStatus {
    // A status nobody has set reads as present, not as gone.
    uint8_t statusCode = 1;
    std::string message = "Online";
    void Transfer(Wire& wire) { wire(statusCode, message); }
};

// Unnamed messages from a client

struct SubscribeChannelMessage {
    // Numbers are unique only among messages that go the same way: 1 from a client asks to
    // subscribe, 1 from the server answers. A reader must know which side sent the byte.
    static constexpr uint8_t Type = 1;
    ChannelType channelType = ChannelType::Public;
    std::vector<std::string> channelNames;
    // An upper bound, not a demand: with 50 asked for and 20 kept, Welcome sends 20.
    uint16_t historyToRetrieve = 0;
    bool containsAddOn = false;
    // Counts only when the name has no channel yet. One that stands already keeps the type and
    // add-ons it was made with.
    std::vector<ChannelAddOnType> addOns;
    void Transfer(Wire& wire);
};

struct UnSubscribeChannelMessage {
    static constexpr uint8_t Type = 2;
    // UnSubscribePublicChannel returns without an answer for any type but Public.
    ChannelType channelType = ChannelType::Public;
    std::vector<std::string> channelNames;
    void Transfer(Wire& wire);
};

struct AddUserFriendsMessage {
    static constexpr uint8_t Type = 3;
    std::vector<std::string> friendsId;
    void Transfer(Wire& wire);
};

struct UpdateUserStatusMessage {
    static constexpr uint8_t Type = 5;
    uint8_t statusCode = 1;
    std::string statusMessage;
    void Transfer(Wire& wire) { wire(statusCode, statusMessage); }
};

struct SendPrivateMessageRequest {
    static constexpr uint8_t Type = 6;
    std::string receiverUserId;
    std::string message;
    bool addToHistory = false;
    void Transfer(Wire& wire) { wire(receiverUserId, message, addToHistory); }
};

struct UpdateUserDataRequest {
    static constexpr uint8_t Type = 7;
    UpdateUserDataRequestType updateUserDataRequestType = UpdateUserDataRequestType::UpdateUserName;
    std::string userName;
    std::string extraPayload;
    void Transfer(Wire& wire);
};

struct ChannelSubscribersCountRequest {
    static constexpr uint8_t Type = 8;
    // An unknown name, or one whose channel is not of type Public, is answered with a count of 0
    // and not with an error.
    std::string channelName;
    void Transfer(Wire& wire) { wire(channelName); }
};

struct InviteToPartyFromClientRequest {
    static constexpr uint8_t Type = 9;
    // One byte, so no party can ask for more than 255 places.
    uint8_t capacity = 0;
    std::string inviteeUserId;
    std::string uerCustomProperties;
    void Transfer(Wire& wire) { wire(capacity, inviteeUserId, uerCustomProperties); }
};

/// Code 0 accepts an invitation; any other declines it.
struct JoinParty {
    static constexpr uint8_t Type = 11;
    // A record left at its defaults accepts, so a refusal has to set another code.
    uint8_t responseCode = 0;
    std::string partyId;
    std::string userCustomProperties;
    void Transfer(Wire& wire) { wire(responseCode, partyId, userCustomProperties); }
};

struct RequestToJoinParty {
    static constexpr uint8_t Type = 13;
    std::string partyId;
    void Transfer(Wire& wire) { wire(partyId); }
};

// Unnamed messages from the server

/// One result for each name: SubscriptionSuccess, or the reason against.
struct SubscribeChannelMessageResponse {
    static constexpr uint8_t Type = 1;
    ChannelType channelType = ChannelType::Public;
    std::vector<std::string> channelNames;
    // Runs parallel to channelNames: the server copies the names from the request and adds exactly
    // one result for each on every path of its loop, so equal indexes belong together.
    std::vector<std::string> results;
    bool containsAddOn = false;
    std::vector<ChannelAddOnType> addOns;
    void Transfer(Wire& wire);
};

struct UnSubscribeChannelMessageResponse {
    static constexpr uint8_t Type = 2;
    ChannelType channelType = ChannelType::Public;
    std::vector<std::string> channelNames;
    // Paired with channelNames by index too; a name without a channel gets its own result so that
    // the later ones do not shift.
    std::vector<std::string> results;
    void Transfer(Wire& wire);
};

struct FriendStatusEntry {
    std::string userId;
    ChatUserStatus status;
    // The status is written by its own Transfer, with no length or type byte between, so an entry
    // is one run of id, code and message.
    void Transfer(Wire& wire) { wire(userId, status); }
};

/// Only the friends who are connected.
struct AddUserFriendsMessageResponse {
    static constexpr uint8_t Type = 3;
    std::vector<FriendStatusEntry> statuses;
    void Transfer(Wire& wire);
};

struct OnUserStatusChanged {
    static constexpr uint8_t Type = 4;
    // Starts at the code of a user who has gone, where ChatUserStatus and UpdateUserStatusMessage
    // start at 1: whoever announces an arrival must set it.
    uint8_t statusCode = 0;
    std::string userId;
    std::string statusMessage;
    // The code comes before the id here but after it in FriendStatusEntry, so neither can be read
    // as the other.
    void Transfer(Wire& wire) { wire(statusCode, userId, statusMessage); }
};

struct OnPrivateTextMessage {
    static constexpr uint8_t Type = 6;
    std::string messageId;
    std::string senderUserId;
    std::string receiverUserId;
    std::string senderName;
    DateTime creationTime;
    std::string messageContent;
    std::string senderExtraPayload;
    void Transfer(Wire& wire);
};
DECLARE_JSON(OnPrivateTextMessage);

/// Answers a private message that the server will neither deliver nor keep, or tells its sender that kept ones went.
struct PrivateMessageRefused {
    static constexpr uint8_t Type = 12;
    // Holds the channel's name instead when ServerChannel refuses a line as too long.
    std::string receiverUserId;
    std::string reason;
    /// Of the sender's kept messages that went to make room, as their echoes named them; empty for a refused one.
    std::vector<std::string> messageIds;
    void Transfer(Wire& wire) {
        wire(receiverUserId, reason);
        // The count is a single byte, so one message names at most 255 ids. With 256 the count
        // would become 0; List notices that it differs from the real size and throws BufferError,
        // so a longer list must be split by the sender.
        wire.List<uint8_t>(messageIds);
    }
};

struct ChannelSubscribersCountResponse {
    static constexpr uint8_t Type = 8;
    std::string channelName;
    uint16_t channelSubscribersCount = 0;
    void Transfer(Wire& wire) { wire(channelName, channelSubscribersCount); }
};

struct InviteToPartyFromServerResponse {
    static constexpr uint8_t Type = 9;
    InviteToPartyResponseCode inviteToPartyResponseCode = InviteToPartyResponseCode::Unknown;
    void Transfer(Wire& wire) { wire(inviteToPartyResponseCode); }
};

struct JoinPartyInvitationMessage {
    static constexpr uint8_t Type = 10;
    std::string partyId;
    ChatUser inviter;
    void Transfer(Wire& wire) { wire(partyId, inviter); }
};

struct JoinPartyResponse {
    static constexpr uint8_t Type = 11;
    JoinPartyResponseCode joinPartyResponseCode = JoinPartyResponseCode::Unknown;
    std::string partyId;
    void Transfer(Wire& wire);
};

// Messages under a channel's name

struct OnUserSubscribedChannel {
    // An enumerator where the unnamed messages have a plain number: it can be compared with a
    // received ChannelMessageType directly, and Encode casts it to the byte.
    static constexpr auto Type = ChannelMessageType::OnUserSubscribedChannel;
    bool isSubscribed = false;
    std::string userId;
    uint16_t maxUserCapacity = 0;
    uint16_t totalSubscribers = 0;
    void Transfer(Wire& wire) { wire(isSubscribed, userId, maxUserCapacity, totalSubscribers); }
};

// Names no sender, because the server finds him by the connection that the message came over.
struct SendTextMessageInChannel {
    static constexpr auto Type = ChannelMessageType::SendTextMessageInChannel;
    std::string message;
    void Transfer(Wire& wire) { wire(message); }
};

// What a public channel keeps as its history. Welcome sends the kept record again unchanged, so an
// old line arrives with its first id and creation time.
struct OnChannelTextMessage {
    static constexpr auto Type = ChannelMessageType::OnChannelTextMessage;
    std::string messageId;
    std::string senderUserId;
    std::string senderName;
    DateTime creationTime;
    std::string messageContent;
    std::string senderExtraPayload;
    void Transfer(Wire& wire);
};
DECLARE_JSON(OnChannelTextMessage);

// Has no id, sender id or time, and is never kept, so nobody who joins later receives it.
struct OnChannelMiniTextMessage {
    static constexpr auto Type = ChannelMessageType::OnChannelMiniTextMessage;
    std::string senderName;
    std::string messageContent;
    void Transfer(Wire& wire) { wire(senderName, messageContent); }
};
DECLARE_JSON(OnChannelMiniTextMessage);

template <class Body>
struct AddOnMessage {
    static constexpr auto Type = ChannelMessageType::AddOnMessage;
    // Has no default of its own: in a record made by Decode it is 0, RoomSpeakerSeatService, until
    // the byte is read. Whoever builds one to send must set it.
    ChannelAddOnType addOnType;
    Body body;
    void Transfer(Wire& wire) { wire(addOnType, body); }
};

// The bodies of add-on messages

struct ChannelSubscriberPayloadData {
    std::vector<std::string> subscriberIds;
    void Transfer(Wire& wire);
};

struct ChatUserPayloadData {
    ChatUserPayloadRequestType requestType = ChatUserPayloadRequestType::SubscribersData;
    std::vector<ChatUser> chatUsers;
    void Transfer(Wire& wire);
};

struct SeatConfig {
    SpeakerSeatStatus seatStatus = SpeakerSeatStatus::UnTaken;
    bool isMute = false;
    // Held by value, so a seat that nobody has taken still has a user, with empty strings. Go by
    // seatStatus, not by the presence of a user.
    ChatUser user;
    uint8_t magicCardIndex = 0;
    std::string extraPayload;
    void Transfer(Wire& wire);
};

using SeatConfigs = OrderedMap<uint8_t, SeatConfig>;

struct RoomSpeakerSeatData {
    // The keys are one byte, as wide as seatIndex in RoomSpeakerSeatRequest, which bounds a room
    // to 256 distinct seats.
    SeatConfigs seatConfigs;
    void Transfer(Wire& wire);
};

/// The flag mutes or closes.
struct RoomSpeakerSeatRequest {
    // One record serves all kinds of request, and this tells which of the other fields matter. The
    // default is the second enumerator, not 0.
    RoomSpeakerSeatRequestType requestType = RoomSpeakerSeatRequestType::TakeSeat;
    uint8_t seatIndex = 0;
    bool flag = false;
    uint8_t magicCardIndex = 0;
    std::string extraPayload;
    void Transfer(Wire& wire);
};

// Messages under a party's id

struct PartyMember {
    ChatUser user;
    std::string userCustomProperties;
    void Transfer(Wire& wire) { wire(user, userCustomProperties); }
};

struct PartyDataMessage {
    static constexpr auto Type = PartyMessageType::PartyDataMessage;
    // Only the id: anything else about the leader has to be looked up by it.
    std::string partyLeaderUserId;
    uint8_t capacity = 0;
    std::vector<PartyMember> members;
    void Transfer(Wire& wire);
};

struct LeavePartyMessage {
    static constexpr auto Type = PartyMessageType::LeavePartyMessage;
    // Nothing follows the type byte, yet the member must exist, since Encode and Decode call
    // Transfer on any record.
    void Transfer(Wire&) {}
};

struct KickFromPartyMessage {
    static constexpr auto Type = PartyMessageType::KickFromPartyMessage;
    std::string kickOutUserId;
    void Transfer(Wire& wire) { wire(kickOutUserId); }
};

struct PartyTextMessage {
    static constexpr auto Type = PartyMessageType::PartyTextMessage;
    std::string messageId;
    // Nested, where OnChannelTextMessage spreads the sender over three fields of its own, so code
    // for one does not fit the other.
    ChatUser sender;
    DateTime creationTime;
    std::string messageContent;
    void Transfer(Wire& wire);
};
DECLARE_JSON(PartyTextMessage);

struct RequestedToJoinInPartyMessage {
    static constexpr auto Type = PartyMessageType::RequestedToJoinInPartyMessage;
    ChatUser requestedUser;
    void Transfer(Wire& wire) { wire(requestedUser); }
};

struct MakeLeaderMessage {
    static constexpr auto Type = PartyMessageType::MakeLeaderMessage;
    std::string userId;
    void Transfer(Wire& wire) { wire(userId); }
};

struct OnMemberLeftPartyMessage {
    static constexpr auto Type = PartyMessageType::OnMemberLeftPartyMessage;
    ChatUser chatUser;
    void Transfer(Wire& wire) { wire(chatUser); }
};

struct SendTextMessageInParty {
    static constexpr auto Type = PartyMessageType::SendTextMessageInParty;
    std::string message;
    void Transfer(Wire& wire) { wire(message); }
};

/// A client leaves the user id empty; the server names the member when it relays.
struct UpdateUserCustomPropertiesPartyMessage {
    static constexpr auto Type = PartyMessageType::UpdateUserCustomPropertiesPartyMessage;
    std::string customProperties;
    std::string userId;
    // The properties go before the id, the reverse of PartyMember. An id left empty still takes
    // its four bytes of length.
    void Transfer(Wire& wire) { wire(customProperties, userId); }
};

/// The approval payload, as JSON.
struct ConnectionRequest {
    std::string secretKey;
    std::string serverVersion;
    ChatUser user;
    /// Public channels to be in from the start, and how many of their past texts to get.
    std::vector<std::string> channelsToSubscribe;
    uint16_t historyToRetrieve = 0;
    uint8_t statusCode = 1;
    std::string statusMessage;
    std::string sessionTicket;
};
// Without a Type or a Transfer this record cannot pass through Encode or Decode; its JSON form is
// the only one it has.
DECLARE_JSON(ConnectionRequest);

}  // namespace NORV::Chat
