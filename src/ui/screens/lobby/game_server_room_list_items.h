#pragma once

// The parts of the game-server room list: the rows of rooms and the handler that fills them, the rows of the selected
// room's players, and the card that shows one of those players.

#include <map>

#include "online/data/game_server_events.h"
#include "realtime/data/lobby_records.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

class BackgroundProfileModel;
class CardBesideRow;
class CareerBadgeUiItem;
class GameServerRoomListHandler;
class GameServerRoomListView;

using RealtimeMultiplayer::GameRoomBasicData;

/// Height of a room row, and of the first one when it carries the heading of the rooms that the player leads.
inline constexpr float RoomRowHeight = 112;
inline constexpr float RoomRowWithTabHeight = 160;

/// "Full Map", "Lite  Map" or "City Map", in the player's language.
std::string MapLabel(std::string_view environment);
/// The text of a join refusal's code.
std::string_view JoinErrorKey(std::string_view errorCode);
/// Whether joining asks for a password first.
bool IsPasswordRoom(const GameRoomBasicData& room);

/// One room of the list, or the player's own room above it.
class GameServerRoomListItem final : public Component {
public:
    Ref<Text> roomNameText, playersCount, mapType;
    Ref<Button> joinRoomButton;
    Ref<SceneObject> roomFullGameObject, leaderBackgroundImage, vipBackgroundImage, vipButtonBackgroundImage,
        leaderStarImage, vipBadgeIcon, leaderTabGameObject, lockIcon;
    Ref<Image> backgroundImage, selectedBackgroundImage;
    Ref<Icon> gameModeImage;
    std::string drifterOnlySprite = "local_fire_department", drifterAndPoliceSprite = "local_police";

    std::string RoomName() const { return m_GameRoomBasicData.gameName.ToString(); }
    const GameRoomBasicData& Room() const { return m_GameRoomBasicData; }

    /// `index` is -1 while searching and for the own room.
    void SetRoomDetails(const GameRoomBasicData& room, Ref<GameServerRoomListHandler> handler, int index,
                        bool isOwnerItem);
    void SetHighlight(bool isOn);
    void OnRoomItemClick();
    void JoinRoom();

protected:
    void OnDestroy() override;

private:
    void OnJoinRoomResponse(const JoinRoomEventResponse& response);
    void StopWaitingForJoin();

    GameRoomBasicData m_GameRoomBasicData;
    Ref<GameServerRoomListHandler> m_GameServerRoomListHandler;
    std::optional<JoinRoomEventArg> m_JoinRoomEventArg;
    bool m_IsOwnerItem = false;
};

/// Orders, filters and fills the rows of rooms.
class GameServerRoomListHandler final : public RecyclingListHelper {
public:
    Ref<InputField> roomSearchInput;

    void InitializeItems(std::vector<GameRoomBasicData> rooms, Ref<GameServerRoomListView> view);
    void ProvideData(SceneObject& cell, int index) override;
    void SetRoomDetails(const GameRoomBasicData& room);
    const std::vector<GameRoomBasicData>& ShownRooms() const { return m_FilterRooms; }

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSearchChanged(const std::string& text);
    void UpdateRoomList();

    std::vector<GameRoomBasicData> m_GameServerRooms;
    std::vector<GameRoomBasicData> m_FilterRooms;
    std::map<const SceneObject*, Ref<GameServerRoomListItem>> m_CachedItems;
    Ref<GameServerRoomListView> m_GameServerRoomListView;
    GameRoomBasicData m_SelectedGameRoomBasicData;
    bool m_IsSearching = false;
};

/// The leader rooms first, then owned rooms, then ownerless ones, each once and in the order received; then only the
/// names that hold the search text, whatever their case.
std::vector<GameRoomBasicData> OrderRooms(const std::vector<GameRoomBasicData>& rooms, std::string_view search);

/// One player of the selected room.
class GameServerPlayerInRoomItem final : public Component {
public:
    Ref<Text> playerNameText, ownerPlayerNameText;
    Ref<SceneObject> ownerBackgroundImage, leaderBackgroundImage, normalBackgroundImage;
    /// Words beside the name, shown with the owner's and the leaders' backgrounds.
    Ref<SceneObject> ownerMark, leaderMark;
    Ref<Button> banPlayerButton, kickPlayerButton;
    Ref<RectTransform> itemRect;

    void InitData(const GameServerPlayerInfo& player, GameServerPlayerRole viewerRole,
                  Ref<GameServerRoomListView> view);
    const std::string& PlayerId() const { return m_BackendIdOfPlayer; }
    void KickPlayer();
    void BanPlayer();
    void OnPlayerProfileClick();

private:
    void OnRemoved(bool isRemoved);

    Ref<GameServerRoomListView> m_GameServerRoomListView;
    std::string m_BackendIdOfPlayer;
};

/// The small card of a player whom the list's row was tapped for, beside that row.
class GameServerPlayerProfile final : public Component {
public:
    Ref<Text> playerNameText, playerIdText;
    Ref<BackgroundProfileModel> backgroundProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    Ref<CardBesideRow> beside;

    void InitializeItem(const FriendProfile& profile, Ref<RectTransform> row);
};

}  // namespace NORV::Velkor
