#pragma once

// The public channel's tab of the chat screen: the line that the player types, and the list of what everyone said.

#include <array>
#include <map>
#include <optional>

#include "backend/data/player_tag_data.h"
#include "platform/canvas/rect_transform.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/routine.h"
#include "social/data/chat_messages.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class Image;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class CareerBadgeUiItem;
class GlobalChatHandler;
class GlobalChatPlayerProfile;
class LevelProfileModel;
struct ChannelMessageArgs;
struct ChatBubbleConfig;
struct GameSettings;
class InventoryInformation;
using InventoryInformationPtr = std::shared_ptr<InventoryInformation>;

/// Sends what the player types to "Global", and a plain copy to the home screen's ticker.
class GlobalChatTabView final : public VelkorBaseView {
public:
    Ref<InputField> messageText;

    void OnSendChatMessage();
    /// Whether the line's breaks keep to the remote settings.
    static bool IsValidChat(const std::string& text, const GameSettings& settings);

protected:
    void OnStart() override;

private:
    std::string m_LastMessage;
};

/// A player's line or room invitation, in the layout for the player's own messages or for those of others.
class FillGlobalChatItem final : public Component {
public:
    /// A short text keeps at least this width, so that its bubble does not shrink to a sliver.
    static constexpr float ShortMessageWidth = 96;

    Ref<SceneObject> textMessageRect, roomInviteRect;
    Ref<CareerBadgeUiItem> careerBadgeIcon;
    /// Where a bubble's look goes, for a line and for an invitation.
    Ref<SceneObject> chatBubbleParent, roomInviteBubbleParent;
    Ref<Text> roomNameText, roomInviteMessageText, playerName, playerId, playerMessage, messageTime;
    Ref<RectTransform> itemRect;
    /// The sender's picture and the column of the name and the words, which the card stands beside.
    Ref<RectTransform> senderPicture, words;
    Ref<LevelProfileModel> baseProfileModel;
    /// The card that opens beside the item; the list's cell hands it over.
    Ref<GlobalChatPlayerProfile> globalChatPlayerProfile;
    LocalizedString minAgoMessage{"Minutes Ago", StringTable::Dynamic};
    LocalizedString secAgoMessage{"Seconds Ago", StringTable::Dynamic};

    void InitializeItem(const ChatMessagePtr& message);
    void LoadChatBubble();
    /// "dd/MM - " and the age; the date is the day of sending, in UTC.
    std::string GetMessageDuration(DateTime sentAt);
    const ChatMessagePtr& ChatMessage() const { return m_ChatMessage; }

    void OnPlayerProfile();
    void OnSelectItem();
    void OnCopyPlayerId();
    /// The server decides whether the player may ban at all.
    void OnBan();
    /// Joins the room of a shared invitation; not from inside a party.
    void OnJoinRoomButton();

protected:
    void OnDisable() override;
    void OnDestroy() override { ReleaseChatBubble(); }

private:
    Routine ShowMessageTimer();
    void OnRoomJoined(bool isStarted);
    void OnRoomJoinFail();
    void ReleaseChatBubble();
    const ChatBubbleConfig* FindChatBubbleConfig() const;
    /// The bubble's own text colour for the words that lie on it; nothing gives them their layout's colours back.
    /// The name and the time lie beside the bubble, on the panel, and keep their own.
    void SetTextColors(std::optional<Color> onBubble);

    ChatMessagePtr m_ChatMessage;
    /// Of the last invitation shown; empty until one is.
    std::string m_RoomName;
    bool m_IsJoining = false;
    PlayerTagData m_PlayerTagData;
    bool m_HasPlayerTagData = false;
    Ref<SceneObject> m_CurrentChatBubble;
    InstanceHandle m_ChatBubbleLoad;
    RoutineHandle m_MessageTimer;
    bool m_HasMessageCrossedMinute = false;
    /// Of the message, the room's name and the invitation, as laid out.
    std::optional<std::array<Color, 3>> m_LayoutTextColors;
};

/// A notice of the game's own in the list: a ban, an engine change, a gift, a challenge.
class ChannelAnnouncementItem final : public Component {
public:
    Ref<SceneObject> bannedAnnouncementContent, engineAnnouncementContent, donationAnnouncementContent,
        challengeAnnouncementContent, updateVersionDefaultContent;
    Ref<Text> bannedAnnouncementMessage, engineAnnouncementMessage, donationMessage, challengeMessage;
    Ref<Text> bannedMessageTime, engineMessageTime, giftDonationTime, challengeTime, updateVersionDefaultTime;
    Ref<SceneObject> userBannedIcon, upgradedEngineIcon, downgradeEngineIcon;
    Ref<LevelProfileModel> baseProfileModel, donorProfile, recipientProfile, challengerProfile, opponentProfile;
    /// The opponent's picture sits in it.
    Ref<SceneObject> opponentParent;
    Ref<Image> giftImage, challengeImage, challengeBG, footerImage;
    Ref<SceneObject> challengeInviteArrow, challengeClosedArrow;
    /// Shown only on an open invitation.
    Ref<Button> joinChallengeButton;
    Color challengeInviteBG = Color::Hex(0x2F80FF), challengeAcceptedBG = Color::Hex(0x35C27A),
          challengeClosedBG = Color::Hex(0x2E3644);
    Color invitedFooterColor = Color::Hex(0xFFB020), acceptedFooterColor = Color::Hex(0x35C27A),
          closedFooterColor = Color::Hex(0x9AA3B2);
    LocalizedString minAgoMessage{"Minutes Ago", StringTable::Dynamic};
    LocalizedString secAgoMessage{"Seconds Ago", StringTable::Dynamic};

    void InitializeItem(const ChatMessagePtr& message, GlobalChatHandler* handler);
    /// Whether a later notice has accepted or closed this item's challenge; sets that look if so.
    bool CheckForRoomActivity();
    const ChatMessagePtr& ChatMessage() const { return m_ChatMessage; }
    /// The challenge mode whose picture is shown; empty for none.
    const std::string& ShownChallengeMode() const { return m_LoadedChallengeMode; }
    /// Joins the invitation's room, unless the player is in a party or plays police.
    void OnJoinRoomButton();

protected:
    void OnDisable() override;

private:
    void OnRoomJoined(bool isStarted);
    void OnRoomJoinFail();
    void StopListening();
    Routine ShowMessageTimer();
    void ShowChallenge(const ChallengeRoomInviteConfig& config);
    void LoadChallengePicture(const std::string& modeType);
    void SetGreyScale(bool isGrey);

    ChatMessagePtr m_ChatMessage;
    Ref<Text> m_SelectedAnnouncementTime;
    std::string m_RoomName;
    std::string m_ItemRewardId;
    /// The mode whose picture `challengeImage` holds; empty for none.
    std::string m_LoadedChallengeMode;
    InventoryInformationPtr m_GiftPicture;
    RoutineHandle m_MessageTimer;
    bool m_HasMessageCrossedMinute = false;
    bool m_IsJoining = false;
};

/// One cell of the list: the own-message, received-message or announcement item, made when first needed.
class GlobalChatItem final : public Component {
public:
    Ref<SceneObject> senderChatItem, receiverChatItem, channelAnnouncementItem;
    Ref<GlobalChatPlayerProfile> playerProfile;

    void InitializingItem(const ChatMessagePtr& message, GlobalChatHandler* handler);
    const ChatMessagePtr& ChatMessage() const { return m_ChatMessage; }

protected:
    void OnDestroy() override { ClearItem(); }

private:
    void ClearItem();
    Ref<SceneObject> Instance(const Ref<SceneObject>& wanted);

    Ref<FillGlobalChatItem> m_CurrentSenderChatItem, m_CurrentReceiverChatItem;
    Ref<ChannelAnnouncementItem> m_CurrentChannelAnnouncementItem;
    ChatMessagePtr m_ChatMessage;
};

/// Every message of "Global", oldest first, batched as they arrive and kept at the newest unless the player reads back.
class GlobalChatHandler final : public RecyclingListHelper {
public:
    /// With fewer messages than this, arrivals within a quarter of a second are drawn together.
    static constexpr size_t BatchBelow = 30;
    static constexpr float BatchSeconds = 0.25f;
    static constexpr float ScrollSeconds = 1.0f;

    Ref<SceneObject> scrollBack;
    Ref<SceneObject> processingAnimation;

    /// After each join of "Global": the list starts again from the chat's own copy of the channel.
    void InitializeHandler();
    void ProvideData(SceneObject& cell, int index) override;
    void OnBottom();
    void AddUserBannedAnnouncement(const std::string& bannedPlayerId, const ChannelAnnouncementMessage& announcement);
    const std::vector<ChatMessagePtr>& Messages() const { return m_ChatMessages; }

protected:
    void Init() override;
    void OnEnable() override { m_IninFirstTime = true; }

private:
    void OnChannelMessage(const ChannelMessageArgs& args);
    void ReInitializeChallengeInviteMessage(const ChannelAnnouncementMessage& announcement);
    Routine WaitFrames();
    Routine StartToEnd(int frames);
    void InitMessages();
    void ScrollToNewest();

    std::vector<ChatMessagePtr> m_ChatMessages;
    std::map<const SceneObject*, Ref<GlobalChatItem>> m_CachedItems;
    bool m_InitializeFirstTime = false;
    bool m_IninFirstTime = true;
    bool m_IsProcessing = false;
};

/// The text of a ban notice: banned player first, unless an English screen shows an Arabic name.
std::string PlayerBanMessage(const AnnouncementUserBannedConfig& config);

}  // namespace NORV::Velkor
