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
class Icon;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BackgroundProfileModel;
class CareerBadgeUiItem;

/// Where the card and its pointer stand, in screen units.
struct ChatCardPlace {
    Rect card;
    /// The pointer's centre, beside the card's edge that faces the sender.
    Vector2 pointer;
    bool pointsLeft = false;
};

/// The card beside the line's words, on the side away from the sender's picture, at the picture's height, and inside
/// the area; pushed over the words only where the area leaves no room beside them. `gap` is the room for the pointer.
ChatCardPlace PlaceChatCard(const Rect& picture, const Rect& words, const Rect& area, Vector2 cardSize, float gap);

class GlobalChatPlayerProfile final : public Component {
public:
    /// Wide enough for its four buttons in a row.
    static constexpr Vector2 CardSize{440, 590};

    Ref<Text> playerName, playerBackendId;
    Ref<RectTransform> content;
    Ref<RectTransform> arrow;
    Ref<Icon> arrowIcon;
    /// Where the card may stand: the list's pages, below the tabs.
    Ref<RectTransform> area;
    Ref<SceneObject> addFriendButton;
    Ref<Button> inviteButton;
    Ref<BackgroundProfileModel> backgroundProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    BadgeSlots badgeMapping;
    LinkSlots socialMediaSlotItems;

    /// For the message of a list item whose sender's picture and words lie there, in screen units.
    void InitializeItem(const ChatMessagePtr& message, const Rect& picture, const Rect& words);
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
    Rect m_Picture, m_Words;
};

}  // namespace NORV::Velkor
