#pragma once

#include <optional>

#include "core/data/variables.h"
#include "online/data/game_server_events.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/lobby/game_server_room_list_items.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV::Velkor {

class AnalyticsLogEvent;
class PlayerConfigScriptableData;

/// The players of a room as last fetched, on the server's clock.
struct GameServerCachedRoomPlayers {
    std::string ownerId;
    std::vector<GameServerPlayerInfo> playersInRoom;
    DateTime lastUpdatedTime;
};

/// The rooms of the master server, the player's own room above them, and the selected room's owner and players. While
/// it is shown it asks for the list again every 10 seconds.
class GameServerRoomListView final : public VelkorBaseView {
public:
    /// Real seconds between two listings.
    static constexpr double RefreshSeconds = 10;
    /// Real seconds after which an answer that has not come counts as a failure.
    static constexpr double AnswerTimeoutSeconds = 15;

    Ref<SceneObject> roomDetailTopGameObject, roomDetailGameObject, ownerParentGameObject;
    /// Shown until a room's players are.
    Ref<SceneObject> roomDetailHint;
    Ref<Text> roomDetailRoomNameText;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    Ref<SceneObject> gameServerPlayerItemParent;
    /// Hidden; copied for each player.
    Ref<SceneObject> gameServerPlayerItemPrefab;
    Ref<Text> createOrEditRoomButtonText;
    Ref<Icon> createOrEditRoomImage;
    std::string createRoomSprite = "add", editRoomSprite = "edit";
    Ref<BackgroundProfileModel> ownerBackgroundProfileModel;
    Ref<Text> ownerPlayerNameText, ownerPlayerIdText;
    Ref<GameServerPlayerProfile> gameServerPlayerProfile;
    Ref<UITweenPreset> gameServerPlayerProfileTween;
    Ref<GameServerRoomListHandler> gameServerRoomListHandler;
    Ref<GameServerRoomListItem> ownGameServerRoomItem;
    /// Seconds for which a fetched list of a room's players is shown again without asking.
    float roomPlayersDataFetchCooldown = 10;

    void OnCreateRoom();
    void OnBack();
    void OnCloseFriendProfile();
    void SetSelectedRoomDetails(const GameRoomBasicData& room);
    void KickPlayer(const std::string& playerId, Action<bool> response);
    void BanPlayer(const std::string& playerId, Action<bool> response);
    void OnPlayerProfileClick(const std::string& playerId, Ref<RectTransform> row);

    /// The rows made for the selected room's players.
    const std::vector<Ref<GameServerPlayerInRoomItem>>& PlayerItems() const { return m_PlayerItemList; }
    const GameRoomBasicData& SelectedRoom() const { return m_SelectedGameRoomBasicData; }

protected:
    void OnViewShown() override;
    void OnViewHiding() override;
    void OnDestroy() override;

private:
    void OnConnectedToMasterServer(bool isConnected);
    void OnGetOwnRoomResponse(const GetOwnRoomEventResponse& response);
    void OnGetRoomListResponse(const GetRoomListEventResponse& response);
    void RequestRoomList();
    Routine WaitForOwnRoomThenInitialize();
    Routine TimeOutAnswers();
    void EndWaits();
    void InitializeRooms();
    void ShowOwnRoomRow(const std::optional<GameRoomBasicData>& ownRoom);
    Routine UpdateRoomListData();

    void GetCurrentRoomPlayers(const std::string& gameId);
    void OnGetGamePlayersResponse(const std::string& gameId, const GetGamePlayersResponse& response);
    void ShowPlayers(const std::string& ownerId, const std::vector<GameServerPlayerInfo>& players);
    void RemovePlayerRows();
    void ShowPlayerProfile(const FriendProfile& profile, Ref<RectTransform> row);
    void HideRoomDetails();

    void OnKickPlayerResponse(const KickPlayerEventResponse& response);
    void OnBanPlayerResponse(const BanPlayerEventResponse& response);
    void LogKickPlayer(const std::string& kickedId, std::string_view status);
    void StopListening();

    Asset<GameServerEventCollection> m_Events;
    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<DateTimeVariable> m_Now;

    std::optional<ConnectToMasterServerEventArg> m_ConnectToMasterServerEventArg;
    std::optional<GetOwnRoomEventArg> m_GetOwnRoomEventArg;
    std::optional<GetRoomListEventArg> m_GetRoomListEventArg;
    std::optional<GetGamePlayersEventArg> m_GetGamePlayersEventArg;
    std::optional<KickPlayerEventArg> m_KickPlayerEventArg;
    std::optional<BanPlayerEventArg> m_BanPlayerEventArg;
    std::vector<Ref<GameServerPlayerInRoomItem>> m_PlayerItemList;
    RoutineHandle m_UpdateRoomListDataCoroutine, m_WaitForOwnRoom, m_TimeOut;
    GameRoomBasicData m_SelectedGameRoomBasicData;
    GetRoomListEventResponse m_CachedGetRoomListEventResponse;
    bool shouldWaitForOwnRoom = false;
    std::map<std::string, GameServerCachedRoomPlayers> m_CachedRoomPlayersData;
    Action<bool> m_ResponseOfKickPlayer, m_ResponseOfBanPlayer;
    std::vector<std::string> m_RequestedGameIds;
    /// The room and the answer that the player rows show now.
    std::string m_ShownPlayersGameId;
    /// Profiles fetched while the view lives, by back-end id.
    std::map<std::string, FriendProfile> m_KnownProfiles;
    DateTime m_ShownPlayersTime;
    bool m_AlreadyRequestedForRoomList = false;
    bool m_IsSpinnerShown = false;
};

}  // namespace NORV::Velkor
