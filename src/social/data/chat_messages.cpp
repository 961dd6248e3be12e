#include "social/data/chat_messages.h"

#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "social/data/typed_message_reader.h"

namespace NORV::Velkor {

DEFINE_JSON(ChatMessage, (), (messageId, messageType, senderName, msgTime, playerTagData),
            .TypeKey("messageType", "No such kind of message: ")
                .Subtype<ChatMessage>(ChatMessageType::ChatMessage)
                .Subtype<ChannelTextMessage>(ChatMessageType::ChannelTextMessage)
                .Subtype<PrivateTextMessage>(ChatMessageType::PrivateTextMessage)
                .Subtype<RefreshDataPrivateMessage>(ChatMessageType::RefreshDataPrivateMessage)
                .Subtype<ChannelRoomInviteMessage>(ChatMessageType::ChannelRoomInviteMessage)
                .Subtype<ChannelAnnouncementMessage>(ChatMessageType::ChannelAnnouncementMessage)
                .Subtype<PrivateRoomInviteMessage>(ChatMessageType::PrivateRoomInviteMessage));
DEFINE_JSON(ChannelTextMessage, (ChatMessage), (message, avatarUrl));
DEFINE_JSON(PrivateTextMessage, (ChatMessage), (message));
DEFINE_JSON(RefreshDataPrivateMessage, (ChatMessage), (refreshDataType, customData));
DEFINE_JSON(ChannelRoomInviteMessage, (ChatMessage), (roomName, inviteMsg, avatarUrl));
DEFINE_JSON(PrivateRoomInviteMessage, (ChatMessage), (roomName, map, avatarUrl));
DEFINE_JSON(ChannelAnnouncementMessage, (ChatMessage), (m_MessageConfig, announcementType));
DEFINE_JSON(AnnouncementUserBannedConfig, (), (bannedPlayerName, adminName, adminId, bannedAvatarUrl, bannedUserId));
DEFINE_JSON(AnnouncementUpgradeEngine, (), (engineLevel, playerName, isEngineUpgraded, avatarUrl));
DEFINE_JSON(AnnouncementDonation, (), (donorAvatarUrl, recipientAvatarUrl, recipientPlayerId, recipientName, itemId));
DEFINE_JSON(ChallengeRoomInviteConfig, (), (roomName, inviteMsg, avatarUrl, challengeModeType));
DEFINE_JSON(ChallengeRoomAcceptedConfig, (), (roomName, avatarUrl));
DEFINE_JSON(ChallengeRoomClosedConfig, (), (roomName));
DEFINE_JSON(FriendStatusMessage, (), (statusMessage));

void ChannelAnnouncementMessage::SetAnnouncementMessage(const ChannelAnnouncementConfig& config) {
    announcementType = static_cast<ChannelAnnouncementType>(config.index());
    m_MessageConfig = std::visit([](const auto& record) { return ToJson(record); }, config);
}

std::optional<ChannelAnnouncementConfig> ChannelAnnouncementMessage::GetAnnouncementMessage() const {
    constexpr size_t KindCount = std::variant_size_v<ChannelAnnouncementConfig>;
    const auto kind = static_cast<size_t>(announcementType);
    if (kind >= KindCount) {
        Log::Error("Invalid announcement type: {0}", announcementType);
        return std::nullopt;
    }
    try {
        return boost::mp11::mp_with_index<KindCount>(kind, [this](auto index) -> ChannelAnnouncementConfig {
            return FromJson<std::variant_alternative_t<index, ChannelAnnouncementConfig>>(m_MessageConfig);
        });
    } catch (const JsonError& error) {
        Log::Error("Something Went Wrong In Announcement Message :: {}", error.what());
        return std::nullopt;
    }
}

ChatMessagePtr ChatMessageJsonConverter::DeSerializeMessage(std::string_view json) {
    return ReadTypedMessage<ChatMessage, ChatMessageType>(json);
}

}  // namespace NORV::Velkor
