/*
 * Declares the three parts of the in-game players' dialog: a row, the handler that fills the rows,
 * and the view with its popup of actions. The layout code fills the public references before use.
 * The handler passes each row its player, both roles and the view; the row calls the view back
 * when its action button is pressed. The view then keeps that row and player until a kick, ban or
 * leader change is answered.
 */
#pragma once

#include <map>
#include <optional>

#include "backend/data/player_tag_data.h"
#include "online/data/game_server_events.h"
#include "platform/canvas/rect_transform.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class BackgroundProfileModel;
class CardBesideRow;
class CareerBadgeUiItem;
class GameServerInGamePlayerView;
class GameServerInGamePlayersHandler;
class PlayerVoiceMark;

/// One other player of the game, with the marks of their role.
class GameServerInGamePlayersItem final : public Component {
public:
    Ref<Text> playerName;
    Ref<BackgroundProfileModel> profileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    // The first holds the three marks that follow, so a mark is seen only while this parent is
    // active as well.
    Ref<SceneObject> playerInfoParent, playerOwnerObject, playerLeaderObject, playerInChallengeObject;
    Ref<Button> actionButton;
    Ref<RectTransform> itemRect;
    /// Offered for a player who is in no challenge.
    Ref<SceneObject> challengeButton;
    Ref<PlayerVoiceMark> voiceMark;

    // May be called many times on one row with different players, so it sets every part anew. The
    // first role is that of the listed player, ownRole that of the local player, and together they
    // decide whether actions are offered.
    void InitializeItem(const OnlineUserModel& player, GameServerPlayerRole role, GameServerPlayerRole ownRole,
                        Ref<GameServerInGamePlayerView> view, bool isInChallenge);
    void OnActionButton();
    void OnChallenge();
    void SetLeaderObjects(bool isLeader);
    const OnlineUserModel& Player() const { return m_OnlineUserModel; }

private:
    // A copy, so the row's buttons still have their player after the handler has rebuilt its list.
    OnlineUserModel m_OnlineUserModel;
    Ref<GameServerInGamePlayerView> m_GameServerInGamePlayersView;
    bool m_IsPlayerLeader = false;
};

/// Lists the players of the game, owner first, then leaders, then the rest, and keeps the list current.
class GameServerInGamePlayersHandler final : public RecyclingListHelper {
public:
    Ref<Text> playersNotFound;

    void InitializeHandler(Ref<GameServerInGamePlayerView> view);
    void ProvideData(SceneObject& cell, int index) override;
    // As of the last rebuild; plain Player before the first one or without a room.
    GameServerPlayerRole LocalPlayerRole() const { return m_LocalPlayerRole; }
    const std::vector<OnlineUserModel>& Players() const { return m_OnlineUserModels; }

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetOnlineUserModelData();
    void OnPlayersOrChallengesChanged();
    void OnGamePropertiesUpdated();

    // Keyed by the cell's address, as the list reuses its cells for different players.
    std::map<const SceneObject*, Ref<GameServerInGamePlayersItem>> m_CachedItems;
    // The list in display order, without the local player; a cell's index points into it.
    std::vector<OnlineUserModel> m_OnlineUserModels;
    OrderedMap<std::string, GameServerPlayerRole> m_UserRoles;
    Ref<GameServerInGamePlayerView> m_GameServerInGamePlayersView;
    GameServerPlayerRole m_LocalPlayerRole = GameServerPlayerRole::Player;
    // Two flags because the listeners are added at different times: the first set when the handler
    // is enabled, the other when the view first hands itself over.
    bool m_IsListening = false, m_IsListeningToProperties = false;
};

/// Who else is in the game; the room's owner and leaders remove players from here, and the owner names leaders.
class GameServerInGamePlayerView final : public VelkorBaseView {
public:
    Ref<RectTransform> actionPopupRect;
    /// Stands the popup's panel beside the chosen row, pointing at the player's picture.
    Ref<CardBesideRow> beside;
    Ref<UITweenPreset> actionPopupTween;
    Ref<Button> makeLeaderBtn, removeLeaderBtn;
    Ref<GameServerInGamePlayersHandler> gamePlayersHandler;

    void OnBack();
    void OnActionButton(Ref<GameServerInGamePlayersItem> row, bool isLeader, const OnlineUserModel& player);
    void OnCloseActionPopup();
    void OnKickPlayerBtnClick();
    void OnBanPlayerBtnClick();
    void OnMakeLeaderBtnClick();
    void OnRemoveLeaderBtnClick();

    // These four ask for confirmation and report through response, with true only once the request
    // was answered as done.
    void OnKickPlayer(const std::string& playerId, Action<bool> response);
    void OnBanPlayer(const std::string& playerId, Action<bool> response);
    void OnMakeLeader(const std::string& playerId, Action<bool> response);
    void OnRemoveLeader(const std::string& playerId, Action<bool> response);

protected:
    void OnViewShown() override;
    void OnDestroy() override;

private:
    void OnKickPlayerResponse(const KickPlayerEventResponse& response);
    void OnBanPlayerResponse(const BanPlayerEventResponse& response);
    void OnMakeLeaderResponse(const UpdateGamePropertiesEventResponse& response);
    void OnRemoveLeaderResponse(const UpdateGamePropertiesEventResponse& response);
    void LogKickPlayer(const std::string& kickedId, std::string_view status);
    void OnRowRemoved(bool isRemoved);
    void OnRowLeadership(bool isLeader, bool isDone);

    Asset<GameServerEventCollection> m_Events;
    // Each is empty while no request is prepared or waiting. Assigning and removing a leader share
    // the last one, so starting one replaces what is left of the other.
    std::optional<KickPlayerEventArg> m_KickPlayerEventArg;
    std::optional<BanPlayerEventArg> m_BanPlayerEventArg;
    std::optional<UpdateGamePropertiesEventArg> m_UpdateGamePropertiesEventArg;
    // Emptied as they are called, so that no callback is answered twice.
    Action<bool> m_ResponseOfKickPlayer, m_ResponseOfBanPlayer, m_ResponseOfMakeLeader, m_ResponseOfRemoveLeader;
    // The row and player the popup was last opened for; the popup's buttons act on these.
    Ref<GameServerInGamePlayersItem> m_CachedGameServerInGamePlayerItem;
    OnlineUserModel m_cachedOnlineUserModel;
};

}  // namespace NORV::Velkor
