#pragma once

// The small card that opens beside a global chat message: who wrote it, their badges, and a friend request or a party
// invitation for them.

#include "backend/data/player_tag_data.h"
#include "platform/canvas/rect_transform.h"
#include "social/data/chat_messages.h"
#include "ui/screens/chat/player_card_links.h"
#include "ui/screens/profile/friend_badge_item.h"

namespace NORV {
class Button;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BackgroundProfileModel;
class CardBesideRow;
class CareerBadgeUiItem;

class GlobalChatPlayerProfile final : public Component {
public:
    /// Wide enough for its four buttons in a row.
    static constexpr Vector2 CardSize{440, 590};

    Ref<Text> playerName, playerBackendId;
    Ref<RectTransform> content;
    /// Stands it beside the line, within the list's pages, below the tabs.
    Ref<CardBesideRow> beside;
    Ref<SceneObject> addFriendButton;
    Ref<Button> inviteButton;
    Ref<BackgroundProfileModel> backgroundProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    BadgeSlots badgeMapping;
    LinkSlots socialMediaSlotItems;

    /// For the message of a list item, beside the column of its words, pointing at its sender's picture.
    void InitializeItem(const ChatMessagePtr& message, Ref<RectTransform> picture, Ref<RectTransform> words);
    const ChatMessagePtr& Message() const { return m_ChatMessage; }
    void OnBack();
    void SendFriendRequest();
    void OnInvite();
    void OnCopyPlayerId();
    void OnProfile();

    const std::string& LastFetchedFriendBackendId() const { return m_LastFetchedFriendBackendId; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GetUserReadOnlyData();
    void PlaceBesideLine();
    void SetButtons();
    void SetInviteInteractable();

    ChatMessagePtr m_ChatMessage;
    PlayerTagData m_PlayerTagData;
    bool m_HasPlayerTagData = false;
    std::string m_LastFetchedFriendBackendId;
    Ref<RectTransform> m_Picture, m_Words;
};

}  // namespace NORV::Velkor
