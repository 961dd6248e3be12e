#pragma once

// The friends screen: the player's contacts in groups that fold, a search that reaches the whole player base, and the
// requests that change a friendship.

#include <map>

#include "backend/data/friends.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BackgroundProfileModel;
class CareerBadgeUiItem;
class FriendPlayerProfile;
class FriendsContentHandler;
class NotificationBadgeHandler;

namespace FriendGroup {
inline constexpr char Online[] = "Online";
inline constexpr char Offline[] = "Offline";
inline constexpr char Requests[] = "Requests";
inline constexpr char Recent[] = "Recent";
inline constexpr char All[] = "All";
inline constexpr char InGame[] = "InGame";
}  // namespace FriendGroup

/// A group's title key, or the empty text for a key that is no group.
std::string GetPriorityTitleString(std::string_view key);

/// One row: a contact, or the title of a folded group.
class FriendContentItem final : public Component {
public:
    Ref<SceneObject> friendPart;
    /// The contact's picture on the row, which the card points at.
    Ref<RectTransform> picture;
    Ref<Text> friendName, friendId;
    Ref<NotificationBadgeHandler> messageBadge;
    Ref<SceneObject> highlight;
    Ref<SceneObject> addInPartyButton, pendingRequestButtons, sendRequestButton, removeFriendButton;
    Ref<Button> inviteFriend;
    Ref<SceneObject> offlineLabel, onlineLabel, inGameLabel;
    Ref<Text> inGameStatus;
    /// The group's label, above its first row.
    Ref<SceneObject> label;
    Ref<Text> labelText;
    Ref<SceneObject> downArrow, upArrow;
    Ref<BackgroundProfileModel> backgroundProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;

    void InitializeItem(const FriendProfile& profile, Ref<FriendsContentHandler> handler, int index, int selectedIndex,
                        int groupPosition, const std::string& titleText, const std::string& itemKey);
    void ShowTabTitle(const std::string& titleKey);
    void HighlightItem(int selectedIndex);
    /// The group key of a title key.
    static std::string GetPriorityString(std::string_view titleKey);

    void OnCloseTabItems();
    void OnSelectItem();
    void OnPlayerProfile();
    void SendFriendRequest();
    void AcceptFriendRequest();
    void RejectedFriendRequest();
    void RemoveFriendRequest();
    void InviteFriendInParty();

    const FriendProfile& Profile() const { return m_FriendProfile; }
    bool IsLabelClosed() const { return m_IsLabelClosed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetInviteInteractable();
    void ManageNotificationAndMessageView(bool isSuccess, const std::string& message);

    int m_Index = -1;
    Ref<FriendsContentHandler> m_Handler;
    FriendProfile m_FriendProfile;
    std::string m_ItemKey;
    bool m_IsHasLabel = false;
    bool m_IsLabelClosed = false;
};

/// The rows of the list, built from `FriendsData` by groups, a filter or a search.
class FriendsContentHandler final : public RecyclingListHelper {
public:
    std::vector<std::string> dataPriorities{FriendGroup::Online, FriendGroup::Offline, FriendGroup::Requests,
                                            FriendGroup::Recent};
    Ref<Text> onlineFriendsCount;
    Ref<Text> noResultText;
    Ref<InputField> searchField;
    Ref<FriendPlayerProfile> playerProfile;
    /// With one argument: the search text, or the filter's title.
    std::string noPlayerFoundMessage = "No Player Found Message";
    std::string noFriendsMessage = "No Friends Yet";

    void ProvideData(SceneObject& cell, int index) override;
    void ApplyFilter(const std::string& key);
    void OnSearch(const std::string& text);
    void OnClosePlayerProfile();
    /// The player scrolls the list: the card beside a row would point at the wrong one.
    void OnScrollFriendList();
    void OpenAndCloseItemByKey(const std::string& key, bool isLabelClosed);
    void SetSelectedItem(int index);
    void SetDefaultFriendData();
    /// The place of a row in its group, from 0; -1 when none.
    int GetIndex(int index);

    /// An empty profile stands for a folded group's title.
    const std::vector<std::optional<FriendProfile>>& CurrentItems() const { return m_CurrentItems; }
    int LastSelectedItemIndex() const { return m_LastSelectedItemIndex; }

protected:
    void Init() override;
    void OnEnable() override { SetDefaultFriendData(); }
    void OnDestroy() override;

private:
    void OnUpdatedFriendAndOtherProfileData();
    void SetData();
    std::vector<FriendProfile> GetByPriority() const;
    const std::vector<FriendProfile>* GroupOf(std::string_view key) const;
    void ShowRows(const std::vector<FriendProfile>& rows);
    void InitializeItems();
    void ProcessSearchResults(const std::vector<FriendProfile>& rows, const std::string& searchText);
    void HandleNoSearchResults(const std::string& searchText);
    void HideNoResult();
    void ClearIgnoreItemsAndKeys();
    void ClosePlayerProfile();

    std::vector<FriendProfile> m_OnlineFriends, m_OfflineFriends, m_PendingRequest, m_RecentPlayers;
    std::vector<std::optional<FriendProfile>> m_CurrentItems;
    std::vector<std::string> m_IgnoreKeys;
    std::map<int, std::string> m_IgnoreItems;
    bool m_IsSearchingOrFilter = false;
    /// The list moves by itself while it refills.
    bool m_IsRefilling = false;
    std::map<const SceneObject*, Ref<FriendContentItem>> m_CachedItems;
    int m_LastSelectedItemIndex = -1;
    std::string m_TabTitleText, m_ItemKey;
};

class FriendsView final : public VelkorBaseView {
public:
    Ref<FriendsContentHandler> friendsContentHandler;

    void OnBack();
    void OnFilterStatus();
};

}  // namespace NORV::Velkor
