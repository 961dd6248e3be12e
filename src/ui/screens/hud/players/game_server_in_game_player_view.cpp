/*
 * Runs the dialog of the other players in the game: it gathers them, works out their roles, fills
 * the recycled rows and carries out kicks, bans and leader changes. Showing the view rebuilds the
 * list, as do later player, challenge and room property events. A row hands its player to the
 * view, which opens the popup beside it. A popup button asks for confirmation, then raises an
 * event whose answer comes back through a listener to a stored callback that updates the row. The
 * view holds a request's argument until its answer, and removes its listener before replacing or
 * dropping it.
 */
#include "ui/screens/hud/players/game_server_in_game_player_view.h"

#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/data/game_server_rooms.h"
#include "online/data/online_player_data.h"
#include "online/game_server/game_server_util.h"
#include "platform/base/text.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "realtime/client/network_client_controller.h"
#include "services/data/analytics_log_event.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/hud/players/player_voice_mark.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

const PlayerConfig& Player() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

// Null while the player is in no room, so callers check it. The config owns the room, so the
// pointer is for use at once; code that runs after a prompt or an answer looks it up again.
const JoinedGameServerRoom* JoinedRoom() {
    return Player().joinedGameServerRoom.get();
}

// Null means the room has no such property at all. A property that is there but blank still comes
// back as a pointer, so callers that need an id also test the text.
const std::string* LeadersProperty(const JoinedGameServerRoom& room) {
    const auto leaders = room.customProperties.find(LeadersPropertyKey);
    return leaders == room.customProperties.end() ? nullptr : &leaders->second;
}

// False both without a client and with a client that knows no players yet; the list then stays
// empty.
bool HasRegisteredPlayers() {
    const Ref<RealtimeMultiplayer::NetworkClientController> client =
        RealtimeMultiplayer::NetworkClientController::Instance();
    return client && !client->GetNetworkDataHelper().networkPlayers.empty();
}

}  // namespace

// A row

void GameServerInGamePlayersItem::InitializeItem(const OnlineUserModel& player, GameServerPlayerRole role,
                                                 GameServerPlayerRole ownRole, Ref<GameServerInGamePlayerView> view,
                                                 bool isInChallenge) {
    // The row may have shown another player before, so the marks and the action button are put
    // back to nothing first and the code below only turns on what applies.
    playerInfoParent->SetActive(false);
    playerOwnerObject->SetActive(false);
    playerLeaderObject->SetActive(false);
    playerInChallengeObject->SetActive(false);
    actionButton->SetInteractable(false);
    m_IsPlayerLeader = false;
    m_OnlineUserModel = player;
    m_GameServerInGamePlayersView = view;
    voiceMark->SetPlayer(player.userId);
    // A player who has not chosen a name yet is a guest driver here too.
    playerName->SetText(ShownPlayerName(player.playerName));

    // Decides who may act on whom: the owner on leaders and plain players, a leader on plain
    // players only, and nobody on the owner. For example, a leader looking at another leader gets
    // no action button, as ownRole is Leader and not Owner.
    switch (role) {
        case GameServerPlayerRole::Leader:
            m_IsPlayerLeader = true;
            playerLeaderObject->SetActive(true);
            playerInfoParent->SetActive(true);
            actionButton->SetInteractable(ownRole == GameServerPlayerRole::Owner);
            break;
        case GameServerPlayerRole::Player:
            actionButton->SetInteractable(ownRole == GameServerPlayerRole::Owner ||
                                          ownRole == GameServerPlayerRole::Leader);
            break;
        case GameServerPlayerRole::Owner:
            playerOwnerObject->SetActive(true);
            playerInfoParent->SetActive(true);
            break;
    }
    // Only a button that can be used is offered.
    actionButton->Object().SetActive(actionButton->IsInteractable());
    // The challenge mark is independent of the role, so an owner or leader in a challenge shows
    // both chips, and a plain player gets the marks line for this chip alone.
    if (isInChallenge) {
        playerInChallengeObject->SetActive(true);
        playerInfoParent->SetActive(true);
    } else if (role == GameServerPlayerRole::Player) {
        playerInfoParent->SetActive(false);
    }

    if (challengeButton) challengeButton->SetActive(!isInChallenge);
    // Hidden before the new data is set, as the row may still show the badge of the player it held
    // before.
    careerBadgeUiItem->Object().SetActive(false);
    careerBadgeUiItem->SetBadgeItem(player.extraPayload.playerTagData);
    Object().SetActive(true);
    profileModel->SetProfile(player.userId, &player.extraPayload.playerTagData, player.extraPayload.avatarUrl);
}

// Only announces the chosen player's id; whoever listens to the event starts the challenge.
void GameServerInGamePlayersItem::OnChallenge() {
    Asset(Events::ChallengePlayerTypeText)->Raise(m_OnlineUserModel.userId);
}

// Passes the current leader state along, so the popup can offer either assigning or removing.
void GameServerInGamePlayersItem::OnActionButton() {
    m_GameServerInGamePlayersView->OnActionButton(this, m_IsPlayerLeader, m_OnlineUserModel);
}

// Updates the row after a confirmed change of leader without waiting for a rebuild. The marks line
// stays if the player is in a challenge: someone who loses the lead during one keeps the line for
// the challenge chip.
void GameServerInGamePlayersItem::SetLeaderObjects(bool isLeader) {
    m_IsPlayerLeader = isLeader;
    playerLeaderObject->SetActive(isLeader);
    playerInfoParent->SetActive(isLeader || playerInChallengeObject->IsActive());
}

// The list

void GameServerInGamePlayersHandler::OnEnable() {
    // OnEnable runs again whenever the object is switched back on, and without this guard each
    // event would then rebuild the list more than once. The listeners stay until OnDestroy, so the
    // list also follows changes while it is disabled.
    if (m_IsListening) return;
    m_IsListening = true;
    Asset<ChallengeModeData>()->challengeDataUpdated.Add(this,
                                                         &GameServerInGamePlayersHandler::OnPlayersOrChallengesChanged);
    Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.Add(
        this, &GameServerInGamePlayersHandler::OnPlayersOrChallengesChanged);
}

// Takes back the listeners of both OnEnable and InitializeHandler, so that these long-lived assets
// do not call a handler that is gone.
void GameServerInGamePlayersHandler::OnDestroy() {
    Asset<ChallengeModeData>()->challengeDataUpdated.RemoveAll(this);
    Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.RemoveAll(this);
    Asset<GameServerEventCollection>()->OnGamePropertiesUpdated.RemoveListeners(this);
}

// Runs each time the view is shown. The list is rebuilt every time, but the properties listener is
// added only the first time.
void GameServerInGamePlayersHandler::InitializeHandler(Ref<GameServerInGamePlayerView> view) {
    m_GameServerInGamePlayersView = view;
    if (!m_IsListeningToProperties) {
        m_IsListeningToProperties = true;
        Asset<GameServerEventCollection>()->OnGamePropertiesUpdated.AddListener(
            this, &GameServerInGamePlayersHandler::OnGamePropertiesUpdated);
    }
    SetOnlineUserModelData();
}

void GameServerInGamePlayersHandler::OnPlayersOrChallengesChanged() {
    Log::Info("Setting player data as player left/join the game or challenge data updated.");
    SetOnlineUserModelData();
}

void GameServerInGamePlayersHandler::OnGamePropertiesUpdated() {
    Log::Info("Game properties updated setting player data.");
    SetOnlineUserModelData();
}

// Rebuilds everything from the current data instead of patching the old list: players, then roles,
// then order, then cells. Any change, however small, comes through here, so the list and the roles
// match each other.
void GameServerInGamePlayersHandler::SetOnlineUserModelData() {
    m_OnlineUserModels.clear();
    const PlayerConfig& player = Player();
    if (HasRegisteredPlayers()) {
        for (const auto& [id, model] : Asset<GamePlayNetworkPlayerData>()->Value()) m_OnlineUserModels.push_back(model);
        // The local player is not listed. The search runs from the back, and next(own).base()
        // turns the reverse iterator into a forward one to the same element: in {a, me, b}, own is
        // at me, next(own) is at a, and its base is me again.
        const auto own =
            std::find_if(m_OnlineUserModels.rbegin(), m_OnlineUserModels.rend(),
                         [&](const OnlineUserModel& model) { return model.userId == player.playerBackendId; });
        if (own != m_OnlineUserModels.rend()) m_OnlineUserModels.erase(std::next(own).base());
    }
    // Without a room there is no owner and no leader, and the local player counts as a plain
    // player, so no row offers actions.
    const JoinedGameServerRoom* room = JoinedRoom();
    const std::string ownerId = room ? room->ownerId : "";
    const std::string* leaders = room ? LeadersProperty(*room) : nullptr;
    const std::vector<std::string> leaderIds =
        leaders ? GameServerUtil::ConvertLeaderStringToList(*leaders) : std::vector<std::string>{};
    // An owner who is also listed among the leaders keeps the owner's powers.
    m_LocalPlayerRole =
        room ? GameServerUtil::RoleOf(player.playerBackendId, ownerId, leaderIds) : GameServerPlayerRole::Player;
    // The roles are keyed by user id and must be ready before the sort, which looks up each player
    // with at().
    m_UserRoles = GameServerUtil::ResolvePlayerRoles(ownerId, leaderIds, m_OnlineUserModels);
    // The order is that of the enum's values, so reordering GameServerPlayerRole reorders this
    // list. The stable sort keeps players of the same role in the order the dictionary gave them.
    std::ranges::stable_sort(m_OnlineUserModels, {}, [this](const OnlineUserModel& model) {
        return static_cast<int>(m_UserRoles.at(model.userId));
    });

    playersNotFound->SetText(Localized("No Player Found"));
    playersNotFound->Object().SetActive(m_OnlineUserModels.empty());
    // The new count goes in before the refill, so that the cells are requested for the new list
    // and not for the old length.
    List().SetTotalCount(static_cast<int>(m_OnlineUserModels.size()));
    List().RefillCells();
}

// Called to fill a cell with the player at an index. Cells are reused, so the row component is
// looked up once for each cell and then taken from the cache by the cell's address.
void GameServerInGamePlayersHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<GameServerInGamePlayersItem> item = cell.GetComponent<GameServerInGamePlayersItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    // An index outside the current list leaves the cell as it is; with three players, 0 to 2 are
    // filled and 3 is ignored.
    if (index < 0 || index >= std::ssize(m_OnlineUserModels)) return;
    const OnlineUserModel& player = m_OnlineUserModels[index];
    // A player without an entry is shown as a plain player, with no owner or leader mark.
    const auto role = m_UserRoles.find(player.userId);
    cached->second->InitializeItem(player, role == m_UserRoles.end() ? GameServerPlayerRole::Player : role->second,
                                   m_LocalPlayerRole, m_GameServerInGamePlayersView,
                                   !Asset<ChallengeModeData>()->CanChallengeOtherPlayer(player.userId));
}

// The view

void GameServerInGamePlayerView::OnViewShown() {
    // A popup left open at the last showing is put away at once, without its tween, since it
    // belongs to a row chosen back then.
    actionPopupRect->Object().SetActive(false);
    gamePlayersHandler->InitializeHandler(this);
}

void GameServerInGamePlayerView::OnBack() {
    Hide(false, false);
}

void GameServerInGamePlayerView::OnActionButton(Ref<GameServerInGamePlayersItem> row, bool isLeader,
                                                const OnlineUserModel& player) {
    // Both leader buttons start hidden, so a leader who is not the owner sees only kick and ban.
    // The owner gets exactly one of the two, by whether the chosen player already leads.
    makeLeaderBtn->Object().SetActive(false);
    removeLeaderBtn->Object().SetActive(false);
    const JoinedGameServerRoom* room = JoinedRoom();
    if (room && room->ownerId == Player().playerBackendId) {
        makeLeaderBtn->Object().SetActive(!isLeader);
        removeLeaderBtn->Object().SetActive(isLeader);
    }
    // The row and a copy of its player are kept for the popup's buttons, which carry no player of
    // their own, and for the answers that arrive later.
    m_CachedGameServerInGamePlayerItem = row;
    m_cachedOnlineUserModel = player;
    actionPopupRect->Object().SetActive(true);
    actionPopupTween->PlayTweenIn();
    beside->Place(&RectTransform::Of(row->profileModel->baseProfileModel->Object()), row->itemRect);
}

void GameServerInGamePlayerView::OnCloseActionPopup() {
    // The popup's preset puts it away once it has played out.
    actionPopupTween->PlayTweenOut();
}

// Shared end of a kick and a ban. The row is hidden at once, ahead of the rebuild that follows
// when the player leaves; on failure the row and the popup stay as they are.
void GameServerInGamePlayerView::OnRowRemoved(bool isRemoved) {
    if (!isRemoved) return;
    if (m_CachedGameServerInGamePlayerItem) m_CachedGameServerInGamePlayerItem->Object().SetActive(false);
    OnCloseActionPopup();
}

// Shared end of both leader changes: isLeader is the state that was asked for and isDone whether
// it was accepted. On failure nothing changes and the popup stays open.
void GameServerInGamePlayerView::OnRowLeadership(bool isLeader, bool isDone) {
    if (!isDone) return;
    if (m_CachedGameServerInGamePlayerItem) m_CachedGameServerInGamePlayerItem->SetLeaderObjects(isLeader);
    OnCloseActionPopup();
}

void GameServerInGamePlayerView::OnKickPlayerBtnClick() {
    OnKickPlayer(m_cachedOnlineUserModel.userId, {this, &GameServerInGamePlayerView::OnRowRemoved});
}

void GameServerInGamePlayerView::OnBanPlayerBtnClick() {
    OnBanPlayer(m_cachedOnlineUserModel.userId, {this, &GameServerInGamePlayerView::OnRowRemoved});
}

void GameServerInGamePlayerView::OnMakeLeaderBtnClick() {
    // The answer only tells success or failure, so the lambda adds which way the change went.
    OnMakeLeader(m_cachedOnlineUserModel.userId, {this, [this](bool isDone) { OnRowLeadership(true, isDone); }});
}

void GameServerInGamePlayerView::OnRemoveLeaderBtnClick() {
    OnRemoveLeader(m_cachedOnlineUserModel.userId, {this, [this](bool isDone) { OnRowLeadership(false, isDone); }});
}

// Kick and ban

void GameServerInGamePlayerView::OnKickPlayer(const std::string& playerId, Action<bool> response) {
    // A blank id is refused before any prompt appears, and the caller still gets its answer.
    if (IsBlank(playerId)) {
        Log::Error("Backend ID of the player to kick is invalid.");
        return response(false);
    }
    // Nothing is stored or sent until the player confirms. The id and the callback are captured by
    // value because this method has long returned by then.
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Information, Localized("Kick Player"),
                                Localized("kick Player Confirmation"),
                                {this, [this, playerId, response] {
                                     m_ResponseOfKickPlayer = response;
                                     // An earlier request that is still waiting loses its listener
                                     // before its argument is replaced, so a late answer to it is
                                     // not taken for the answer to this one.
                                     if (m_KickPlayerEventArg)
                                         m_KickPlayerEventArg->OnKickPlayerResponse->RemoveListeners(this);
                                     m_KickPlayerEventArg = KickPlayerEventArg{.playerId = playerId};
                                     // Listening starts before the event is raised, so an answer
                                     // given during Raise is heard too.
                                     m_KickPlayerEventArg->OnKickPlayerResponse->AddListener(
                                         this, &GameServerInGamePlayerView::OnKickPlayerResponse);
                                     m_Events->KickPlayer.Raise(Sent(*m_KickPlayerEventArg));
                                     LogKickPlayer(playerId, "requested");
                                 }});
}

void GameServerInGamePlayerView::OnKickPlayerResponse(const KickPlayerEventResponse& response) {
    if (response.isPlayerKicked) {
        GlobalUI()->ShowToastMessageView("Player Kicked Successfully", MessageType::Information);
        // The id is read from the stored argument, so this must come before the reset at the end.
        LogKickPlayer(m_KickPlayerEventArg ? m_KickPlayerEventArg->playerId : "", "kicked");
    } else {
        GlobalUI()->ShowToastMessageView("Something went wrong", MessageType::Error);
    }
    // The exchange empties the member before the callback runs, so one request is answered once
    // even if the callback starts something new.
    if (m_ResponseOfKickPlayer) std::exchange(m_ResponseOfKickPlayer, {})(response.isPlayerKicked);
    if (m_KickPlayerEventArg) m_KickPlayerEventArg->OnKickPlayerResponse->RemoveListeners(this);
    m_KickPlayerEventArg.reset();
}

void GameServerInGamePlayerView::OnBanPlayer(const std::string& playerId, Action<bool> response) {
    if (IsBlank(playerId)) {
        Log::Error("Backend ID of the player to kick is invalid.");
        return response(false);
    }
    // Follows the same steps as OnKickPlayer, with its own argument and callback, so a kick and a
    // ban can wait for their answers at the same time.
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Information, Localized("Ban Player"),
                                Localized("Ban Player Confirmation"),
                                {this, [this, playerId, response] {
                                     m_ResponseOfBanPlayer = response;
                                     if (m_BanPlayerEventArg)
                                         m_BanPlayerEventArg->OnBanPlayerResponse->RemoveListeners(this);
                                     m_BanPlayerEventArg = BanPlayerEventArg{.playerId = playerId};
                                     m_BanPlayerEventArg->OnBanPlayerResponse->AddListener(
                                         this, &GameServerInGamePlayerView::OnBanPlayerResponse);
                                     m_Events->BanPlayer.Raise(Sent(*m_BanPlayerEventArg));
                                 }});
}

void GameServerInGamePlayerView::OnBanPlayerResponse(const BanPlayerEventResponse& response) {
    GlobalUI()->ShowToastMessageView(response.isPlayerBanned ? "Player banned successfully!" : "Something went wrong",
                                     response.isPlayerBanned ? MessageType::Information : MessageType::Error);
    // As with a kick, the callback is taken out first, then the listener is removed, and the
    // argument is dropped last because the listener is reached through it.
    if (m_ResponseOfBanPlayer) std::exchange(m_ResponseOfBanPlayer, {})(response.isPlayerBanned);
    if (m_BanPlayerEventArg) m_BanPlayerEventArg->OnBanPlayerResponse->RemoveListeners(this);
    m_BanPlayerEventArg.reset();
}

void GameServerInGamePlayerView::LogKickPlayer(const std::string& kickedId, std::string_view status) {
    // Logging is a side matter: a standard exception here is written to the log and goes no
    // further, so the kick or the handling of its answer carries on.
    try {
        const GameServerPlayerRole role = gamePlayersHandler->LocalPlayerRole();
        const std::string kickerType = role == GameServerPlayerRole::Owner    ? "owner"
                                       : role == GameServerPlayerRole::Leader ? "leader"
                                                                              : "player";
        // The room may be gone by the time the answer arrives, so it is looked up again and an
        // empty id is logged if there is none.
        const JoinedGameServerRoom* room = JoinedRoom();
        Asset<AnalyticsLogEvent>()->Log(
            "kick_room_player",
            {StringAnalyticsParameter{"room_id", room ? room->gameId : ""},
             StringAnalyticsParameter{"kicked_id", kickedId}, StringAnalyticsParameter{"kicker_type", kickerType},
             StringAnalyticsParameter{"status", std::string(status)}});
    } catch (const std::exception& exception) {
        Log::Error("Failed to log analytics kick player event. Exception: {}", exception.what());
    }
}

// Leaders

void GameServerInGamePlayerView::OnMakeLeader(const std::string& playerId, Action<bool> response) {
    if (IsBlank(playerId)) {
        Log::Error("Backend ID of the player to kick is invalid.");
        return response(false);
    }
    m_ResponseOfMakeLeader = response;
    const JoinedGameServerRoom* room = JoinedRoom();
    if (!room) return;
    // Leaders are kept as one comma-separated string. With no leaders yet, the new value is just
    // this id; otherwise the id is added at the end, so leaders a and b with new player c give
    // a,b,c.
    std::string leaders = playerId;
    if (const std::string* current = LeadersProperty(*room); current && !IsBlank(*current)) {
        const std::vector<std::string> ids = GameServerUtil::ConvertLeaderStringToList(*current);
        // Refused with a message before any prompt, so an id is not listed twice.
        if (std::ranges::find(ids, playerId) != ids.end()) {
            GlobalUI()->ShowToastMessageView("Player Already Leader", MessageType::Error);
            return std::exchange(m_ResponseOfMakeLeader, {})(false);
        }
        // The limit counts the leaders already there: with a limit of 2, one leader leaves room
        // for another, while two make 2 >= 2 and the request is refused.
        if (std::ssize(ids) >= Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxRoomLeaders) {
            GlobalUI()->ShowToastMessageView("Leader Limit Reached", MessageType::Error);
            return std::exchange(m_ResponseOfMakeLeader, {})(false);
        }
        leaders = GameServerUtil::ConvertLeaderListToString(ids, "") + "," + playerId;
    }
    GlobalUI()->ShowMessageView(
        PromptType::ConfirmationPrompt, MessageType::Information, Localized("Assign Leader"),
        Localized("Assign Leader Confirmation"),
        {this, [this, leaders] {
             // The argument is shared with removing a leader, so this also takes the listener off
             // a removal that is still waiting.
             if (m_UpdateGamePropertiesEventArg) {
                 m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->RemoveListeners(this);
             }
             m_UpdateGamePropertiesEventArg.emplace();
             m_UpdateGamePropertiesEventArg->propertiesToUpdate[LeadersPropertyKey] = leaders;
             m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->AddListener(
                 this, &GameServerInGamePlayerView::OnMakeLeaderResponse);
             m_Events->UpdateGameProperties.Raise(Sent(*m_UpdateGamePropertiesEventArg));
         }});
}

void GameServerInGamePlayerView::OnMakeLeaderResponse(const UpdateGamePropertiesEventResponse& response) {
    GlobalUI()->ShowToastMessageView(
        response.isPropertiesUpdated ? "Leader Assign Successfully" : "Something went wrong",
        response.isPropertiesUpdated ? MessageType::Information : MessageType::Error);
    // On success this reaches OnRowLeadership, which marks the row and closes the popup.
    if (m_ResponseOfMakeLeader) std::exchange(m_ResponseOfMakeLeader, {})(response.isPropertiesUpdated);
    if (m_UpdateGamePropertiesEventArg)
        m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->RemoveListeners(this);
    m_UpdateGamePropertiesEventArg.reset();
}

void GameServerInGamePlayerView::OnRemoveLeader(const std::string& playerId, Action<bool> response) {
    // One way out for every refusal below: the reason goes to the log and the caller is told it
    // failed. The player sees no message.
    const auto refuse = [&](std::string_view why) {
        Log::Error("{}", why);
        response(false);
    };
    if (IsBlank(playerId)) return refuse("Backend ID of the player to kick is invalid.");
    const JoinedGameServerRoom* room = JoinedRoom();
    if (!room) return refuse("No joined game server room found.");
    const std::string* current = LeadersProperty(*room);
    if (!current) return refuse("Leaders key not found in joined game server room.");
    if (IsBlank(*current)) return refuse("No leaders found to remove.");
    std::vector<std::string> ids = GameServerUtil::ConvertLeaderStringToList(*current);
    // std::erase removes every copy of the id and returns how many there were, so zero means the
    // player was not in the list.
    if (std::erase(ids, playerId) == 0) return refuse("Player is not a leader.");

    if (m_UpdateGamePropertiesEventArg)
        m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->RemoveListeners(this);
    m_UpdateGamePropertiesEventArg.emplace();
    // An empty list removes the key instead of storing a blank value. Removing a from a,b stores
    // b; removing b after that drops the key.
    if (ids.empty()) {
        Log::Error("No leaders left after removal, removing the key from properties.");
        m_UpdateGamePropertiesEventArg->keysToRemove = {LeadersPropertyKey};
    } else {
        Log::Info("Leaders left after removal, updating the key in properties.");
        m_UpdateGamePropertiesEventArg->propertiesToUpdate[LeadersPropertyKey] =
            GameServerUtil::ConvertLeaderListToString(ids, "");
    }
    m_ResponseOfRemoveLeader = response;
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Information, Localized("Remove Leader"),
                                Localized("Remove Leader Confirmation"),
                                {this, [this] {
                                     // The argument is prepared before the prompt, unlike in the
                                     // other requests, and an answer to another update may have
                                     // reset it meanwhile. Then there is nothing to send.
                                     if (!m_UpdateGamePropertiesEventArg) return;
                                     m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->AddListener(
                                         this, &GameServerInGamePlayerView::OnRemoveLeaderResponse);
                                     m_Events->UpdateGameProperties.Raise(Sent(*m_UpdateGamePropertiesEventArg));
                                 }});
}

void GameServerInGamePlayerView::OnRemoveLeaderResponse(const UpdateGamePropertiesEventResponse& response) {
    GlobalUI()->ShowToastMessageView(
        response.isPropertiesUpdated ? "Leader Removed Successfully" : "Something went wrong",
        response.isPropertiesUpdated ? MessageType::Information : MessageType::Error);
    // On success the row loses its leader mark and the popup closes.
    if (m_ResponseOfRemoveLeader) std::exchange(m_ResponseOfRemoveLeader, {})(response.isPropertiesUpdated);
    if (m_UpdateGamePropertiesEventArg)
        m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->RemoveListeners(this);
    m_UpdateGamePropertiesEventArg.reset();
}

// Requests may still be waiting when the view goes, so their listeners are removed first;
// otherwise an answer would call into a destroyed view. The base class is cleaned up last.
void GameServerInGamePlayerView::OnDestroy() {
    if (m_KickPlayerEventArg) m_KickPlayerEventArg->OnKickPlayerResponse->RemoveListeners(this);
    if (m_BanPlayerEventArg) m_BanPlayerEventArg->OnBanPlayerResponse->RemoveListeners(this);
    if (m_UpdateGamePropertiesEventArg)
        m_UpdateGamePropertiesEventArg->OnUpdateGamePropertiesResponse->RemoveListeners(this);
    VelkorBaseView::OnDestroy();
}

}  // namespace NORV::Velkor
