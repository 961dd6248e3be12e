#pragma once

#include <map>

#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV {
class Button;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class AddLeadersContentHandler;
class LevelProfileModel;

/// One player that may become a leader.
class AddLeadersContentItem final : public Component {
public:
    Ref<LevelProfileModel> levelProfileModel;
    Ref<Text> friendName, friendBackendId;
    Ref<SceneObject> addFriendRect;
    std::vector<Ref<SceneObject>> selectedObjects;
    Ref<SceneObject> blackStripObject;

    void InitializeItem(const FriendProfile& profile, Ref<AddLeadersContentHandler> handler);
    void OnHighlightItem(const std::string& backendId);
    void SelectItem();
    void SendFriendRequest();

private:
    FriendProfile m_FriendProfile;
    Ref<AddLeadersContentHandler> m_AddLeadersContentHandler;
};

/// The player's friends, or whom a search finds among them and then on the back-end, less those already chosen.
class AddLeadersContentHandler final : public RecyclingListHelper {
public:
    /// The list's empty state: a hint over the friends, the message once a search finds nobody.
    Ref<Text> noPlayerFound;
    std::string noFriendsMessage = "No Friends To Lead";
    Ref<InputField> searchInputField;
    /// With the search text as its one argument.
    std::string noPlayerFoundMessage = "No Leader Found Message";

    const FriendProfile* SelectedPlayer() const { return m_SelectedPlayer ? &*m_SelectedPlayer : nullptr; }
    const std::vector<FriendProfile>& CurrentItems() const { return m_CurrentItems; }

    void SetData();
    void ShowContent(std::vector<FriendProfile> ignoreLeaders);
    void ResetSearch();
    void OnSearchBtnClick();
    void OnSearch(const std::string& text);
    void ProvideData(SceneObject& cell, int index) override;
    void SetSelectedItem(const FriendProfile& profile);
    void SendFriendRequest(const std::string& backendId, Action<bool> response);

protected:
    void Init() override {}

private:
    std::vector<FriendProfile> ConfirmedFriends() const;
    void ProcessSearchResults(std::vector<FriendProfile> results, const std::string& searchText);
    void HandleNoSearchResults(const std::string& searchText);
    void InitializeItems();
    void IgnoreFriendProfile();
    void SendFriendRequestResponse(const std::string& friendId, bool isSuccess, const std::string& errorMessage);

    std::vector<FriendProfile> m_CurrentItems;
    std::map<const SceneObject*, Ref<AddLeadersContentItem>> m_CachedItems;
    std::optional<FriendProfile> m_SelectedPlayer;
    Action<bool> m_ResponseOfAddFriend;
    std::vector<FriendProfile> m_IgnoreFriendProfiles;
};

/// Lets a room's owner pick one more leader, from friends or by search.
class AddLeadersView final : public VelkorDataView<AddLeadersData> {
public:
    Ref<AddLeadersContentHandler> addLeadersContentHandler;

    void Select();
    void OnBack();

protected:
    void OnDataShown(const AddLeadersData& data) override;
};

}  // namespace NORV::Velkor
