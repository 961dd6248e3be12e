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
class CareerBadgeUiItem;

class GlobalChatPlayerProfile final : public Component {
public:
    static constexpr Vector2 CardSize{400, 590};

    Ref<Text> playerName, playerBackendId;
    Ref<RectTransform> content;
    Ref<RectTransform> arrow;
    /// The card's centre stays between these heights, in screen units.
    Ref<RectTransform> clampPointTop, clampPointBottom;
    Ref<SceneObject> addFriendButton;
    Ref<Button> inviteButton;
    Ref<BackgroundProfileModel> backgroundProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    BadgeSlots badgeMapping;
    LinkSlots socialMediaSlotItems;

    /// For the message of a list item at that place, of that height.
    void InitializeItem(const ChatMessagePtr& message, Vector2 itemPosition, float itemHeight);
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
    void SetupHeight();
    void SetButtons();
    void SetInviteInteractable();

    ChatMessagePtr m_ChatMessage;
    PlayerTagData m_PlayerTagData;
    bool m_HasPlayerTagData = false;
    std::string m_LastFetchedFriendBackendId;
    Vector2 m_ItemPosition;
    float m_ItemHeight = 0;
};

/// A point's height kept between two others.
float ClampBetween(float height, float bottom, float top);

}  // namespace NORV::Velkor
