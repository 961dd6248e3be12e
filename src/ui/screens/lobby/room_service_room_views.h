#pragma once

// The rooms of the room service: the list of the lobby's rooms with a search and the chosen room's players, the
// password prompt of a private room, the creation of a room, and the waiting room where the members gather until the
// room's master starts the game. The room service decides who gets in, who is master and who may start or remove
// others; these screens only ask and show. Only the screen that sent a request answers its failure.

#include "online/data/selected_map_type_data.h"
#include "online/room_service/relay_room_service.h"
#include "platform/render/render_types.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV {
class Image;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BackgroundProfileModel;
class BaseProfileModel;
class OnlineFriendsContentHandler;
class PartyService;
struct FriendProfile;
struct PrivateRoomInviteMessage;
class RoomListItemHandler;
class TabGroupHandler;

/// "Full Map", "Lite  Map" or "City Map", in the player's language.
std::string RoomMapLabel(GameplayMapType map);
/// A listed room is private when its "C0" mark is not empty.
bool IsPrivateRoom(const RoomDetail& room);

/// One player's line: in the waiting room, or in the room list's details.
class PlayersInRoomItem final : public Component {
public:
    Ref<BackgroundProfileModel> profileModel;
    Ref<Text> playerNameText, levelText;
    Ref<SceneObject> oddBackgroundImage, evenBackgroundImage, kickButton;

    void InitData(int itemIndex, const OnlineUserModel& playerData, bool isLocalPlayer, bool isMasterPlayer,
                  Action<const std::string&> onKick);
    void InitData(int itemIndex, const std::string& playerName, const ExtraPayload& extraPayload);
    void SetKickButton(bool isMasterPlayer);
    void OnKickPlayerButton();

private:
    void SetBackground(int itemIndex);

    std::string m_UserId;
    Action<const std::string&> m_OnKickClick;
    bool m_IsLocalPlayer = false;
};

class RoomListItem final : public Component {
public:
    Ref<Text> indexText, roomNameText, playerCountText, statusText, mapText;
    Ref<SceneObject> selectedImage, lockIcon;

    void SetData(const RoomDetail& room, int index, RoomListItemHandler& handler, bool isSelected);
    void SetHighlight(bool isOn);
    void OnRoomItemClick();
    void OnJoinClick();

    std::string currentRoomName;

private:
    RoomDetail m_RoomDetail;
    Ref<RoomListItemHandler> m_RoomListItemHandler;
};

class RoomListItemHandler final : public RecyclingListHelper {
public:
    Ref<InputField> roomSearchInput;
    Ref<Text> mapText;
    /// The selected room's map, with the pictures of the three maps.
    Ref<Image> mapImage;
    SpritePtr fullMapSprite, liteMapSprite, cityMapSprite;
    Ref<RoomListView> roomListView;

    void ProvideData(SceneObject& cell, int index) override;
    void UpdateRoomList();
    void SetRoomDetails(const std::string& roomName);
    void OnSearchRoom() { UpdateRoomList(); }
    void OnSearchChanged(const std::string& text) { UpdateRoomList(); }
    /// The list's text and a room's words, lower-cased; a search that starts with a blank finds nothing.
    static std::vector<RoomDetail> Filter(const OrderedMap<std::string, RoomDetail>& rooms, std::string search);

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRoomJoined(bool isStarted);
    void OnRoomJoinFail();
    Routine RefreshEveryTenSeconds();

    std::vector<RoomDetail> m_FilterRoomList;
    std::map<const SceneObject*, Ref<RoomListItem>> m_CachedItems;
    std::string m_LastSelectedRoomName;
    RoutineHandle m_Refresh;
    bool m_IsJoining = false;

    friend class RoomListItem;
};

class RoomListView final : public VelkorBaseView {
public:
    Ref<SceneObject> roomDetailParent;
    Ref<Text> roomNameText, roomCurrentPlayer, roomMaxPlayer;
    /// A hidden line to copy, and where the copies go.
    Ref<SceneObject> playerItem, playerItemParent;
    Ref<RoomListItemHandler> roomListItemHandler;

    void OnCreateRoom();
    void OnBack();
    void SetSelectedRoomDetails(const RoomDetail& room);
    void ResetSelectedRoomDetails();

protected:
    void OnViewShown() override;
    void OnViewCreate() override;
    void OnDestroy() override;

private:
    void OnPartyUpdated();

    RoomDetail m_SelectedRoomDetails;
    std::vector<Ref<SceneObject>> m_PlayerItemList;
    Ref<PartyService> m_PartyService;
};

class RoomJoinView final : public VelkorDataView<RoomJoinViewData> {
public:
    Ref<Text> roomNameText;
    Ref<InputField> roomPassword;

    void OnJoinRoom();
    void OnBack();

protected:
    void OnDataShown(const RoomJoinViewData& data) override;
    void OnViewCreate() override;
    void OnDestroy() override;

private:
    void OnRoomJoined(bool isStarted);
    void OnRoomJoinFail();
    void OnPartyUpdated();

    RoomDetail m_RoomDetails;
    Ref<PartyService> m_PartyService;
    bool m_IsJoining = false;
};

class RoomCreateView final : public VelkorBaseView {
public:
    Ref<SceneObject> passwordParent;
    Ref<InputField> roomName, roomPassword;
    Ref<TabGroupHandler> roomTypeGroupHandler, numberOfPlayersGroupHandler, mapTypeGroupHandler;

    void OnRoomTypeSelect(int index);
    void OnNumberOfPlayerSelect(int index);
    void OnSelectMap(int index);
    void OnEndEditRoomName();
    std::string GetFilteredRoomName(std::string_view name) const;
    void OnCreateRoom();
    void OnBack();

protected:
    void OnViewShown() override;
    void OnViewCreate() override;
    void OnDestroy() override;

private:
    void OnRoomCreateFail();
    void OnRoomJoined(bool isStarted);
    void OnPartyUpdated();
    int RoomSizeOfTab(int index) const;

    Asset<SelectedMapTypeData> m_SelectedMapTypeData;
    Ref<PartyService> m_PartyService;
    bool m_IsPublicRoom = true;
    int m_LastSelectedIndexRoomType = 0;
    int m_LastSelectedIndexNumberOfPlayer = 0;
    bool m_IsCreating = false;
};

/// One online friend, with an invitation button while the friend is not in the room.
class OnlineFriendsContentItem final : public Component {
public:
    Ref<Text> friendName;
    Ref<SceneObject> inviteFriendButton;
    Ref<BackgroundProfileModel> profileModel;

    void InitializeItem(const FriendProfile& profile, OnlineFriendsContentHandler& handler, int index);
    void InviteFriendInMap();

private:
    std::string m_FriendId;
    Ref<OnlineFriendsContentHandler> m_OnlineFriendsContentHandler;
};

/// The player's confirmed friends who are online, for invitations into the current room.
class OnlineFriendsContentHandler final : public RecyclingListHelper {
public:
    Ref<SceneObject> noPlayerFound;

    void SetRoomData(const std::string& roomName) { m_RoomName = roomName; }
    void ProvideData(SceneObject& cell, int index) override;
    void InitializeItems();
    /// Lets the friend in without the password, and tells it in a private message.
    void OnInviteFriendInRoom(const std::string& userId);

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<FriendProfile> m_OnlineFriends;
    std::map<const SceneObject*, Ref<OnlineFriendsContentItem>> m_CachedItems;
    std::string m_RoomName;
};

/// An online friend's invitation into its room, for ten seconds.
class RoomInviteView final : public VelkorDataView<RoomInviteViewData> {
public:
    Ref<Text> popupTimerText, playerNameText;
    Ref<BaseProfileModel> baseProfileModel;

    void OnAffirmativeClicked();
    void OnNegativeClicked();
    /// "10s" down to "00s".
    static std::string TimerText(double secondsLeft);

    static constexpr double InviteSeconds = 10;

protected:
    void OnDataShown(const RoomInviteViewData& data) override;
    void OnDisable() override;

private:
    Routine CountDown();
    void OnPartyLeft(const std::string& partyId);
    void OnRoomJoined(bool isStarted);
    void OnRoomJoinFail();

    std::shared_ptr<const PrivateRoomInviteMessage> m_PrivateRoomInviteMessage;
    RoutineHandle m_CountDown;
    bool m_ActionTaken = false;
};

class PlayersInRoomView final : public VelkorBaseView {
public:
    Ref<OnlineFriendsContentHandler> onlineFriendsContentHandler;
    Ref<Text> roomNameText;
    Ref<SceneObject> createButton, shareButtonParent;
    /// Keys of the texts of a shared invitation; one is picked at random.
    std::vector<std::string> roomInviteMessages{"Room Invite Message 1", "Room Invite Message 2"};
    /// A hidden line to copy, and where the copies go.
    Ref<SceneObject> playerItem, playerItemParent;

    void RefreshAllPlayerItems();
    void OnMasterPlayerSwitched();
    void OnStartGame();
    void OnLeaveRoom();
    void KickPlayerFromRoom(const std::string& userId);
    /// Once for the life of the screen: an invitation into this public room, in the global channel.
    void OnGlobalChatShare();
    void OnGeneralShare();

protected:
    void OnViewShown() override;
    void OnViewCreate() override;
    void OnDestroy() override;

private:
    void OnLeftRoom();
    void OnPartyUpdated();

    std::vector<Ref<PlayersInRoomItem>> m_PlayerItemList;
    std::string m_RoomName;
    Ref<PartyService> m_PartyService;
    bool m_IsLeaving = false;
    bool m_IsRoomInviteShared = false;
};

}  // namespace NORV::Velkor
