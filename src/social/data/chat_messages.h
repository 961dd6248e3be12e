#pragma once

// What players and their games say to each other. Each message travels as the JSON of one of these records.

#include "backend/data/friends.h"
#include "platform/base/date_time.h"

namespace NORV::Velkor {

namespace Constant {
/// The public channel, and its short form on the home screen.
inline constexpr char GlobalChannel[] = "Global";
inline constexpr char MiniGlobalChannel[] = "MiniGlobal";
}  // namespace Constant

BOOST_DEFINE_ENUM_CLASS(ChatMessageType, ChatMessage, ChannelTextMessage, PrivateTextMessage, RefreshDataPrivateMessage,
                        ChannelRoomInviteMessage, ChannelAnnouncementMessage, PrivateRoomInviteMessage)

struct ChatMessage {
    explicit ChatMessage(ChatMessageType type = ChatMessageType::ChatMessage) : messageType(type) {}
    virtual ~ChatMessage() = default;

    /// From the chat server; a sender has no say in these two.
    std::string senderId;
    bool isMineMessage = false;

    std::string messageId;
    ChatMessageType messageType;
    std::string senderName;
    DateTime msgTime;
    /// The JSON of the sender's PlayerTagData; may be empty.
    std::string playerTagData;
};
DECLARE_JSON(ChatMessage);

using ChatMessagePtr = std::shared_ptr<ChatMessage>;

struct ChannelTextMessage : ChatMessage {
    ChannelTextMessage() : ChatMessage(ChatMessageType::ChannelTextMessage) {}

    std::string message, avatarUrl;
};
DECLARE_JSON(ChannelTextMessage);

struct PrivateTextMessage : ChatMessage {
    PrivateTextMessage() : ChatMessage(ChatMessageType::PrivateTextMessage) {}

    /// From the chat server.
    std::string receiverId;
    std::string message;
};
DECLARE_JSON(PrivateTextMessage);

/// Not shown: it makes the receiver's game look at something again.
struct RefreshDataPrivateMessage : ChatMessage {
    RefreshDataPrivateMessage() : ChatMessage(ChatMessageType::RefreshDataPrivateMessage) {}

    RefreshDataType refreshDataType = RefreshDataType::ApprovedFriendRequest;
    std::string customData;
};
DECLARE_JSON(RefreshDataPrivateMessage);

struct ChannelRoomInviteMessage : ChatMessage {
    ChannelRoomInviteMessage() : ChatMessage(ChatMessageType::ChannelRoomInviteMessage) {}

    std::string roomName, inviteMsg, avatarUrl;
};
DECLARE_JSON(ChannelRoomInviteMessage);

struct PrivateRoomInviteMessage : ChatMessage {
    PrivateRoomInviteMessage() : ChatMessage(ChatMessageType::PrivateRoomInviteMessage) {}

    std::string roomName, map, avatarUrl;
};
DECLARE_JSON(PrivateRoomInviteMessage);

/// In the order of the alternatives of ChannelAnnouncementConfig.
enum class ChannelAnnouncementType {
    UserBanned,
    EngineUpgradeAnnouncement,
    DonationAnnouncement,
    ChallengeRoomInvite,
    ChallengeRoomAccepted,
    ChallengeRoomClosed
};
BOOST_DESCRIBE_ENUM(ChannelAnnouncementType, UserBanned, EngineUpgradeAnnouncement, DonationAnnouncement,
                    ChallengeRoomInvite, ChallengeRoomAccepted, ChallengeRoomClosed)

struct AnnouncementUserBannedConfig {
    std::string bannedPlayerName, adminName, adminId, bannedAvatarUrl, bannedUserId;
};

struct AnnouncementUpgradeEngine {
    int engineLevel = 0;
    std::string playerName;
    bool isEngineUpgraded = false;
    std::string avatarUrl;
};

struct AnnouncementDonation {
    std::string donorAvatarUrl, recipientAvatarUrl, recipientPlayerId, recipientName, itemId;
};

struct ChallengeRoomInviteConfig {
    std::string roomName, inviteMsg, avatarUrl, challengeModeType;
};

struct ChallengeRoomAcceptedConfig {
    std::string roomName, avatarUrl;
};

struct ChallengeRoomClosedConfig {
    std::string roomName;
};

using ChannelAnnouncementConfig =
    std::variant<AnnouncementUserBannedConfig, AnnouncementUpgradeEngine, AnnouncementDonation,
                 ChallengeRoomInviteConfig, ChallengeRoomAcceptedConfig, ChallengeRoomClosedConfig>;

struct ChannelAnnouncementMessage : ChatMessage {
    ChannelAnnouncementMessage() : ChatMessage(ChatMessageType::ChannelAnnouncementMessage) {}

    /// Also sets the announcement's type.
    void SetAnnouncementMessage(const ChannelAnnouncementConfig& config);
    /// Nothing, with an error in the log, when it cannot be read.
    std::optional<ChannelAnnouncementConfig> GetAnnouncementMessage() const;
    /// Names the sender, by the id and name that the chat server vouches for, wherever the announcement says who made
    /// it (the moderator of a ban, the player whose engine it was), so that nobody announces in another's name. False
    /// for a ban from a sender who is no moderator, which is nobody's to announce.
    bool NameItsSender(bool isModerator);

    /// The JSON of the config.
    std::string m_MessageConfig;
    ChannelAnnouncementType announcementType = ChannelAnnouncementType::UserBanned;
};
DECLARE_JSON(ChannelAnnouncementMessage);

/// Applies `NameItsSender` to an announcement that came in, with the moderators that the title lists. False for a
/// message that nobody is to be shown; any other kind of message is left as it is.
bool NameAnnouncer(ChatMessage& message);

/// Whether the message closes a challenge room to which an invitation among the channel's messages shows another
/// player inviting: a room is closed only by whoever invited to it.
bool ClosesAnothersRoom(const ChatMessage& message, const std::vector<ChatMessagePtr>& channel);

namespace ChatMessageJsonConverter {
/// Null for a JSON null. Throws JsonError for anything that is not one of the records above.
ChatMessagePtr DeSerializeMessage(std::string_view json);
}  // namespace ChatMessageJsonConverter

struct FriendStatusMessage {
    std::string statusMessage;
};
DECLARE_JSON(FriendStatusMessage);

struct FriendStatus {
    std::string friendId;
    PlayerStatus statusCode = PlayerStatus::Offline;
    std::optional<FriendStatusMessage> friendStatusMessage;
};

}  // namespace NORV::Velkor
