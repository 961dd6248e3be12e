#pragma once

// The card of one contact beside the friends list, and the private conversation that opens inside it.

#include "backend/data/friends.h"
#include "platform/canvas/rect_transform.h"
#include "platform/localization/localization.h"
#include "platform/tween/tween.h"
#include "services/data/notification_badge_data.h"
#include "social/data/chat_messages.h"
#include "social/data/in_app_chat_service.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/chat/player_card_links.h"
#include "ui/screens/profile/friend_badge_item.h"

namespace NORV {
class Button;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BackgroundProfileModel;
class CardBesideRow;
class CareerBadgeUiItem;
class NotificationBadgeHandler;

/// One side of a private line.
class FillFriendsChatItem final : public Component {
public:
    Ref<Text> playerMessage, messageTime;
    LocalizedString minAgoMessage{"Minutes Ago", StringTable::Dynamic};
    LocalizedString secAgoMessage{"Seconds Ago", StringTable::Dynamic};

    /// A dropped line is one of the player's own that never reached the friend, and says so beside its age.
    void InitializeItem(const std::string& message, DateTime sentAt, bool isDropped = false);
    /// Whole minutes from beyond one minute on, else whole seconds; on the server's clock.
    std::string GetMessageDuration(DateTime sentAt) const;
    /// Seconds for which the text of that age stays as it is. Each line rewrites its age as it changes, so that an
    /// older line never reads younger than a newer one beneath it, whenever each came.
    static double SecondsUntilItsAgeChanges(TimeSpan age);

protected:
    void OnEnable() override;

private:
    /// Rewrites the age while the line is shown, so that it goes on counting after the line came.
    Routine KeepAge();
    void ShowAge();

    std::optional<DateTime> m_SentAt;
    bool m_IsDropped = false;
    /// The caption's own, which a dropped line's mark replaces.
    std::optional<Color> m_TimeColor;
    RoutineHandle m_AgeRefresh;
};

class FriendChatItem final : public Component {
public:
    Ref<FillFriendsChatItem> senderChatItem, receiverChatItem;

    void InitializingItem(const PrivateMessageCache& message);
    void InitializingItem(const PrivateTextMessage& message);

private:
    void Fill(bool isMine, const std::string& message, DateTime sentAt, bool isDropped = false);
};

/// The conversation with one friend: what this phone has kept, then what came since, then each new line.
class FriendChatTabView final : public VelkorBaseView {
public:
    Ref<SceneObject> friendChatItem;
    Ref<RectTransform> contentParent;
    Ref<InputField> inputField;

    void InitializeItem(const FriendProfile& profile);
    void OnSendChatMessage();
    void OnMessageReceived(const ChatMessagePtr& message);
    size_t RowCount() const { return m_FriendChatItems.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetHistoryMessages();
    Ref<FriendChatItem> AddRow();
    void ClearRows();
    std::string BadgeKey() const { return Constant::FriendPrivateMsgNotification + m_FriendProfile.friendBackendId; }

    FriendProfile m_FriendProfile;
    std::vector<Ref<FriendChatItem>> m_FriendChatItems;
};

/// The card: who the contact is, their badges, a party invitation, and for a friend the conversation, which widens it.
class FriendPlayerProfile final : public Component {
public:
    static constexpr Vector2 CardSize{520, 550};
    static constexpr Vector2 ChatSize{700, 860};
    static constexpr float ResizeSeconds = 0.25f;

    Ref<RectTransform> content;
    /// Stands it beside the contact's row, at either size.
    Ref<CardBesideRow> beside;
    Ref<SceneObject> footer, chatPart;
    Ref<FriendChatTabView> chatView;
    Ref<NotificationBadgeHandler> messageBadge;
    Ref<Button> inviteButton, messageButton;
    Ref<SceneObject> offlineLabel, onlineLabel, inGameLabel;
    Ref<Text> playerName, playerId;
    Ref<BackgroundProfileModel> backgroundProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    BadgeSlots badgeMapping;
    LinkSlots socialMediaSlotItems;

    /// For the contact of that row, pointing at the picture on it.
    void InitializeItem(const FriendProfile& profile, Ref<RectTransform> picture, Ref<RectTransform> row);
    void OnBack();
    void OnFriendsMessage() { ToggleChat(true); }
    void OnInvite();
    void CopyBackendId();
    void OnFriendProfileComingSoon();
    bool IsChatOpen() const { return chatPart->IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GetUserReadOnlyData();
    /// The labels say what the friends list says, now and as it changes while the card is open.
    void ShowPresence();
    void OnFriendsUpdated();
    void ToggleChat(bool isOpen);

    FriendProfile m_Profile;
    std::string m_LastFetchedFriendBackendId;
    Ref<RectTransform> m_Picture, m_Row;
    Tween m_Resize;
};

}  // namespace NORV::Velkor
