/*
 * Converts chat messages to and from JSON, and judges the announcements that come in. messageType
 * selects the record to read; an announcement then carries a second JSON text, m_MessageConfig,
 * whose record announcementType selects. NameAnnouncer and ClosesAnothersRoom both decide by
 * senderId, which is not read from the JSON, so it has to be filled in before either is called.
 */
#include "social/data/chat_messages.h"

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "social/data/typed_message_reader.h"

namespace NORV::Velkor {

// senderId and isMineMessage are left out of the members on purpose: listed here, they could be
// set by whoever wrote the JSON. A new kind of message needs its own Subtype entry, or its
// messageType cannot be read.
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
// m_MessageConfig is itself a string of JSON, so the config travels as JSON within JSON and is
// parsed only when GetAnnouncementMessage is called.
DEFINE_JSON(ChannelAnnouncementMessage, (ChatMessage), (m_MessageConfig, announcementType));
DEFINE_JSON(AnnouncementUserBannedConfig, (), (bannedPlayerName, adminName, adminId, bannedAvatarUrl, bannedUserId));
DEFINE_JSON(AnnouncementUpgradeEngine, (), (engineLevel, playerName, isEngineUpgraded, avatarUrl));
DEFINE_JSON(AnnouncementDonation, (), (donorAvatarUrl, recipientAvatarUrl, recipientPlayerId, recipientName, itemId));
DEFINE_JSON(ChallengeRoomInviteConfig, (), (roomName, inviteMsg, avatarUrl, challengeModeType));
DEFINE_JSON(ChallengeRoomAcceptedConfig, (), (roomName, avatarUrl));
DEFINE_JSON(ChallengeRoomClosedConfig, (), (roomName));
DEFINE_JSON(FriendStatusMessage, (), (statusMessage));

void ChannelAnnouncementMessage::SetAnnouncementMessage(const ChannelAnnouncementConfig& config) {
    // The variant's index serves as the enum's value, so both must keep the same order: a
    // ChallengeRoomClosedConfig is alternative 5, which is ChallengeRoomClosed.
    announcementType = static_cast<ChannelAnnouncementType>(config.index());
    m_MessageConfig = std::visit([](const auto& record) { return ToJson(record); }, config);
}

std::optional<ChannelAnnouncementConfig> ChannelAnnouncementMessage::GetAnnouncementMessage() const {
    constexpr size_t KindCount = std::variant_size_v<ChannelAnnouncementConfig>;
    const auto kind = static_cast<size_t>(announcementType);
    // mp_with_index needs an index below KindCount. The cast to size_t lets one comparison cover
    // both ends: with six kinds, 6 is refused, and so is -1, which becomes a huge number.
    if (kind >= KindCount) {
        Log::Error("Invalid announcement type: {0}", announcementType);
        return std::nullopt;
    }
    try {
        // Turns the run-time kind into a compile-time index, so that FromJson knows which record
        // to build: kind 3 reads a ChallengeRoomInviteConfig. All branches return the variant, as
        // they need one common type.
        return boost::mp11::mp_with_index<KindCount>(kind, [this](auto index) -> ChannelAnnouncementConfig {
            return FromJson<std::variant_alternative_t<index, ChannelAnnouncementConfig>>(m_MessageConfig);
        });
    } catch (const JsonError& error) {
        Log::Error("Something Went Wrong In Announcement Message :: {}", error.what());
        return std::nullopt;
    }
}

bool ChannelAnnouncementMessage::NameItsSender(bool isModerator) {
    std::optional<ChannelAnnouncementConfig> config = GetAnnouncementMessage();
    // True means only that the message is not refused. An announcement that cannot be read passes
    // unchanged, so whoever shows it must still expect nothing from GetAnnouncementMessage.
    if (!config) return true;
    if (auto* banned = std::get_if<AnnouncementUserBannedConfig>(&*config)) {
        if (!isModerator) return false;
        banned->adminId = senderId;
        banned->adminName = senderName;
    } else if (auto* engine = std::get_if<AnnouncementUpgradeEngine>(&*config)) {
        engine->playerName = senderName;
    } else {
        return true;
    }
    // The config edited above is a decoded copy; without writing it back, the message would keep
    // the names that its JSON came with.
    SetAnnouncementMessage(*config);
    return true;
}

bool NameAnnouncer(ChatMessage& message) {
    auto* announcement = dynamic_cast<ChannelAnnouncementMessage*>(&message);
    if (!announcement) return true;
    // Those whom the back-end lets ban, as the title's settings listed them at sign-in; and the player himself, whose
    // game announces a ban only once the back-end has made it.
    const GameSettings& settings = Asset<RemoteSettingsData>()->remoteSettings.gameSettings;
    const bool isModerator = std::ranges::count(settings.AdminBackendIDList, message.senderId) > 0 ||
                             std::ranges::count(settings.LiveOpsAdminBackendIDList, message.senderId) > 0 ||
                             message.senderId == Asset<BackendPlayerScriptableData>()->BackendId();
    return announcement->NameItsSender(isModerator);
}

bool ClosesAnothersRoom(const ChatMessage& message, const std::vector<ChatMessagePtr>& channel) {
    const auto* closing = dynamic_cast<const ChannelAnnouncementMessage*>(&message);
    // The type is compared before the config is parsed, so ordinary messages cost no JSON reading.
    if (!closing || closing->announcementType != ChannelAnnouncementType::ChallengeRoomClosed) return false;
    const std::optional<ChannelAnnouncementConfig> config = closing->GetAnnouncementMessage();
    const auto* closed = config ? std::get_if<ChallengeRoomClosedConfig>(&*config) : nullptr;
    if (!closed) return false;
    // One match is enough. If A's invitation to room "R1" is held, a closing of "R1" from B gives
    // true and one from A gives false. With no invitation to that room in the channel the answer
    // is false, so the result depends on how much of the channel is passed in.
    return std::ranges::any_of(channel, [&](const ChatMessagePtr& held) {
        const auto* invitation = dynamic_cast<const ChannelAnnouncementMessage*>(held.get());
        if (!invitation || invitation->announcementType != ChannelAnnouncementType::ChallengeRoomInvite) return false;
        const std::optional<ChannelAnnouncementConfig> invited = invitation->GetAnnouncementMessage();
        const auto* room = invited ? std::get_if<ChallengeRoomInviteConfig>(&*invited) : nullptr;
        return room && room->roomName == closed->roomName && invitation->senderId != message.senderId;
    });
}

ChatMessagePtr ChatMessageJsonConverter::DeSerializeMessage(std::string_view json) {
    return ReadTypedMessage<ChatMessage, ChatMessageType>(json);
}

}  // namespace NORV::Velkor
