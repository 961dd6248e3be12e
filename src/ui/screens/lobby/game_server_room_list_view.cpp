/*
 * Runs the room list screen: it connects to the master server, asks for the player's own room and
 * for the list, and keeps the list fresh while also serving the selected room's players, kicks,
 * bans and profiles. Each request is a record in an optional member that carries its own response
 * event, so listeners are removed before a record is replaced or dropped. The list is filled only
 * when both its answer and the own room's have come, or when TimeOutAnswers ends the wait. Player
 * lists are cached by game id and fetched one room at a time, and an answer is drawn only if its
 * room is still selected.
 */
#include "ui/screens/lobby/game_server_room_list_view.h"

#include "core/data/player_config.h"
#include "online/data/game_server_rooms.h"
#include "platform/base/text.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "services/data/analytics_log_event.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/lobby/game_server_selection_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The flag lets the event go out only on a change. Several paths end the wait, and a second hide
// among them raises nothing.
void ShowSpinner(bool& isShown, bool show) {
    if (isShown == show) return;
    isShown = show;
    Asset(Events::Processing)->Raise(show);
}

}  // namespace

// Opening and the room list

void GameServerRoomListView::OnViewShown() {
    // A room deleted while the list was away goes at once, before the master server's fresh answers.
    if (!m_PlayerConfig->Value().ownGameServerRoom) ShowOwnRoomRow(std::nullopt);
    // If the view is shown again while an earlier connection is unanswered, the old record is
    // unhooked so that its late answer cannot start a second load.
    if (m_ConnectToMasterServerEventArg)
        m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->RemoveListeners(this);
    m_ConnectToMasterServerEventArg.emplace();
    m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->AddListener(
        this, &GameServerRoomListView::OnConnectedToMasterServer);
    // Only an empty list shows the loading state. On a later opening the earlier rows stay until
    // the new listing arrives.
    if (gameServerRoomListHandler->ShownRooms().empty()) {
        gameServerRoomListHandler->GetComponent<RecyclingList>()->SetLoading(true);
    }
    // This one timer covers the connection, the own room and the first listing together. It starts
    // before the request so that no wait goes uncovered.
    m_TimeOut = StartRoutine(TimeOutAnswers());
    m_Events->ConnectToMasterServer.Raise(Sent(*m_ConnectToMasterServerEventArg));
}

void GameServerRoomListView::OnConnectedToMasterServer(bool) {
    // Asks for the own room before the list, so that the wait flag is already set if the list's
    // answer comes first.
    if (m_GetOwnRoomEventArg) m_GetOwnRoomEventArg->OnGetOwnRoomResponse->RemoveListeners(this);
    m_GetOwnRoomEventArg.emplace();
    m_GetOwnRoomEventArg->OnGetOwnRoomResponse->AddListener(this, &GameServerRoomListView::OnGetOwnRoomResponse);
    // Set before the request goes out: an answer delivered during Raise clears the flag, and
    // setting it afterwards would leave the list waiting.
    shouldWaitForOwnRoom = true;
    m_Events->GetOwnRoom.Raise(Sent(*m_GetOwnRoomEventArg));

    if (m_GetRoomListEventArg) m_GetRoomListEventArg->OnGetRoomListResponse->RemoveListeners(this);
    m_GetRoomListEventArg.emplace();
    m_GetRoomListEventArg->OnGetRoomListResponse->AddListener(this, &GameServerRoomListView::OnGetRoomListResponse);
    ShowSpinner(m_IsSpinnerShown, true);
    // A list asked for on an earlier record is never answered on this one: ask again.
    m_AlreadyRequestedForRoomList = false;
    RequestRoomList();

    // An empty connection record is what tells TimeOutAnswers that this step is over.
    if (m_ConnectToMasterServerEventArg)
        m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->RemoveListeners(this);
    m_ConnectToMasterServerEventArg.reset();
}

void GameServerRoomListView::RequestRoomList() {
    // Allows one listing at a time, and none before the connection has created the record. The
    // refresh reuses that record, with its listener still attached.
    if (m_AlreadyRequestedForRoomList || !m_GetRoomListEventArg) return;
    m_AlreadyRequestedForRoomList = true;
    m_Events->GetRoomList.Raise(Sent(*m_GetRoomListEventArg));
}

void GameServerRoomListView::OnGetOwnRoomResponse(const GetOwnRoomEventResponse&) {
    // The answer's content is not read here, since InitializeRooms takes the own room from the
    // player's configuration. The answer only releases the wait, which is why EndWaits can call
    // this with an empty response.
    shouldWaitForOwnRoom = false;
    if (m_GetOwnRoomEventArg) m_GetOwnRoomEventArg->OnGetOwnRoomResponse->RemoveListeners(this);
    m_GetOwnRoomEventArg.reset();
}

void GameServerRoomListView::OnGetRoomListResponse(const GetRoomListEventResponse& response) {
    Log::Info("Received room list response. Rooms count: {}",
              response.listGamesResponseRpc ? response.listGamesResponseRpc->size() : 0);
    // Kept in a member because InitializeRooms may run only later, once the own room's answer has
    // come.
    m_CachedGetRoomListEventResponse = response;
    // If the list comes first, a routine holds it back until the own room is known. If the own
    // room came first, the rows are filled at once.
    if (shouldWaitForOwnRoom) {
        m_WaitForOwnRoom = StartRoutine(WaitForOwnRoomThenInitialize());
    } else {
        InitializeRooms();
    }
    m_AlreadyRequestedForRoomList = false;
}

Routine GameServerRoomListView::WaitForOwnRoomThenInitialize() {
    // EndWaits clears this flag too, so a lost own-room answer delays the list but does not block
    // it.
    co_await Until([this] { return !shouldWaitForOwnRoom; });
    InitializeRooms();
}

Routine GameServerRoomListView::TimeOutAnswers() {
    co_await RealSeconds(AnswerTimeoutSeconds);
    // Any one of the three open waits counts. If all have been answered, the timer ends without
    // effect.
    const bool isWaiting = m_ConnectToMasterServerEventArg || shouldWaitForOwnRoom || m_AlreadyRequestedForRoomList;
    if (!isWaiting) co_return;
    Log::Error("The master server has not answered; showing the rooms as they are.");
    EndWaits();
}

void GameServerRoomListView::EndWaits() {
    if (m_ConnectToMasterServerEventArg)
        m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->RemoveListeners(this);
    m_ConnectToMasterServerEventArg.reset();
    // Releases WaitForOwnRoomThenInitialize if a listing has already arrived, so those rooms are
    // still shown.
    if (shouldWaitForOwnRoom) OnGetOwnRoomResponse({});
    if (m_AlreadyRequestedForRoomList) {
        // The record stays for the refresh, which asks again on it.
        m_AlreadyRequestedForRoomList = false;
        // With an empty response InitializeRooms takes its failure branch, which leaves the
        // present rows and the own room's row as they are and ends the spinner.
        m_CachedGetRoomListEventResponse = {};
        InitializeRooms();
    } else {
        ShowSpinner(m_IsSpinnerShown, false);
        RecyclingList& list = *gameServerRoomListHandler->GetComponent<RecyclingList>();
        // Passes the count the list already has, so no room is added or dropped.
        list.SetTotalCount(list.TotalCount());
    }
    // Without a list record the connection never got through, and the refresh would have nothing
    // to ask on.
    if (!m_UpdateRoomListDataCoroutine.IsRunning() && m_GetRoomListEventArg) {
        m_UpdateRoomListDataCoroutine = StartRoutine(UpdateRoomListData());
    }
}

void GameServerRoomListView::InitializeRooms() {
    const GetRoomListEventResponse& response = m_CachedGetRoomListEventResponse;
    // A failed listing does not touch the rows, so the player keeps the last good ones. The
    // refresh below is started on this path too, so the next turn tries again.
    if (!response.isGotRoomList || !response.listGamesResponseRpc) {
        Log::Error("No rooms available.");
        RecyclingList& list = *gameServerRoomListHandler->GetComponent<RecyclingList>();
        list.SetTotalCount(list.TotalCount());
    } else {
        // Works on a copy, because the own room is taken out and the rest is moved into the
        // handler while the cached response stays whole.
        std::vector<GameRoomBasicData> rooms = *response.listGamesResponseRpc;
        std::optional<GameRoomBasicData> ownRoom;
        if (const auto& own = m_PlayerConfig->Value().ownGameServerRoom) {
            const auto& ownId = own->gameServerRoom.gameId;
            // Takes the own room out of the list to show it above. With rooms A, B and C, where B
            // is the player's, the upper row shows B and the list gets A and C. If the listing
            // lacks the own room, ownRoom stays empty and the upper row is hidden.
            for (const GameRoomBasicData& room : rooms) {
                if (room.gameId == ownId) ownRoom = room;
            }
            std::erase_if(rooms, [&](const GameRoomBasicData& room) { return room.gameId == ownId; });
        }
        ShowOwnRoomRow(ownRoom);
        gameServerRoomListHandler->InitializeItems(std::move(rooms), this);
    }
    // Each refresh comes back through here, so the check keeps a second loop from starting beside
    // the first.
    if (!m_UpdateRoomListDataCoroutine.IsRunning()) m_UpdateRoomListDataCoroutine = StartRoutine(UpdateRoomListData());
    ShowSpinner(m_IsSpinnerShown, false);
}

void GameServerRoomListView::ShowOwnRoomRow(const std::optional<GameRoomBasicData>& ownRoom) {
    if (ownRoom) {
        // The index -1 marks a row outside the list.
        ownGameServerRoomItem->SetRoomDetails(*ownRoom, gameServerRoomListHandler, -1, true);
    } else {
        // The room has been deleted or has run out since it was last listed.
        ownGameServerRoomItem->Object().SetActive(false);
    }
    createOrEditRoomButtonText->SetText(Localized(ownRoom ? "Edit" : "Create Room"));
    createOrEditRoomImage->SetIcon(ownRoom ? editRoomSprite : createRoomSprite);
    // Beneath the player's own room, an empty list means that nobody else has one.
    const Ref<RecyclingList> list = gameServerRoomListHandler->Object().GetComponent<RecyclingList>();
    // The empty state is optional; by this point the own row and the button are already up to
    // date.
    if (!list || !list->emptyState) return;
    // Inactive children are searched as well, so the text can be changed while the empty state is
    // out of sight.
    const auto label = list->emptyState->GetComponentInChildren<Kit::LocalizedLabel>(Search::IncludeInactive);
    if (label) label->SetKey(ownRoom ? "No Other Rooms Found" : "No Rooms Found");
}

Routine GameServerRoomListView::UpdateRoomListData() {
    while (true) {
        // Waits first, because the loop is started when a listing has just been handled or given
        // up.
        co_await RealSeconds(RefreshSeconds);
        // Skips this turn while an answer is outstanding and goes back to the full wait.
        if (m_AlreadyRequestedForRoomList) continue;
        RequestRoomList();
        // A lost answer must not hold back every later listing.
        m_TimeOut = StartRoutine(TimeOutAnswers());
    }
}

void GameServerRoomListView::OnViewHiding() {
    // Stops the routines only. The response listeners stay attached until OnDestroy or until their
    // record is replaced.
    m_UpdateRoomListDataCoroutine.Stop();
    m_WaitForOwnRoom.Stop();
    m_TimeOut.Stop();
    ShowSpinner(m_IsSpinnerShown, false);
}

// Buttons

void GameServerRoomListView::OnCreateRoom() {
    // Handles the button under both of its labels, so creating and editing open the same view.
    ContextUIManager()->ShowView<GameServerRoomSetupView>();
    Hide(true, false);
}

void GameServerRoomListView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<GameServerModeSelectionView>();
}

// The selected room's players

void GameServerRoomListView::SetSelectedRoomDetails(const GameRoomBasicData& room) {
    // A room without an id is ignored, and the previous selection stays.
    if (IsBlank(room.gameId.View())) return;
    m_SelectedGameRoomBasicData = room;
    roomDetailRoomNameText->SetText(room.gameName.View());
    GetCurrentRoomPlayers(room.gameId.ToString());
}

void GameServerRoomListView::GetCurrentRoomPlayers(const std::string& gameId) {
    // Picks one of three ways: show the cached answer, leave it to a request already under way, or
    // send a new one. An outdated entry stays in the map until a fresh answer overwrites it.
    if (const auto cached = m_CachedRoomPlayersData.find(gameId); cached != m_CachedRoomPlayersData.end()) {
        const GameServerCachedRoomPlayers& entry = cached->second;
        if (entry.lastUpdatedTime + TimeSpan::FromSeconds(roomPlayersDataFetchCooldown) > m_Now->Value()) {
            Log::Info("Cached data for game {0} is valid. Using cached data.", gameId);
            // Every listing selects the room again: rows that already show this answer stay, and a tap on one holds.
            if (m_ShownPlayersGameId == gameId && m_ShownPlayersTime == entry.lastUpdatedTime) return;
            // The caller sets the time and ShowPlayers sets the game id. The check above needs
            // both to recognise rows that are already drawn.
            m_ShownPlayersTime = entry.lastUpdatedTime;
            return ShowPlayers(entry.ownerId, entry.playersInRoom);
        }
    }
    if (std::ranges::find(m_RequestedGameIds, gameId) != m_RequestedGameIds.end()) {
        Log::Error("Already requested data for game {0}. Please wait for the response.", gameId);
        return;
    }
    // The session answers one players request at a time: the room selected when this one ends is fetched then.
    if (m_GetGamePlayersEventArg) return;
    m_RequestedGameIds.push_back(gameId);
    Log::Info("Fetching fresh data from server for game {}", gameId);
    // Rows of this very room stay until the fresh answer, so that the list does not blink at each listing.
    if (m_ShownPlayersGameId != gameId) RemovePlayerRows();
    m_GetGamePlayersEventArg = GetGamePlayersEventArg{.gameId = gameId};
    // The id is captured by value, because by the time of the answer another room may be selected
    // and the caller's string may be gone.
    m_GetGamePlayersEventArg->OnGetGamePlayersResponse->AddListener(
        this, [this, gameId](const GetGamePlayersResponse& response) { OnGetGamePlayersResponse(gameId, response); });
    m_Events->GetGamePlayers.Raise(Sent(*m_GetGamePlayersEventArg));
}

void GameServerRoomListView::OnGetGamePlayersResponse(const std::string& gameId,
                                                      const GetGamePlayersResponse& response) {
    std::erase(m_RequestedGameIds, gameId);
    // The record has to go before the selected room is asked for below, since
    // GetCurrentRoomPlayers sends nothing while one is held.
    if (m_GetGamePlayersEventArg && m_GetGamePlayersEventArg->gameId == gameId) {
        m_GetGamePlayersEventArg->OnGetGamePlayersResponse->RemoveListeners(this);
        m_GetGamePlayersEventArg.reset();
    }
    // Only successes are cached, and their age counts from arrival. After a failure the next
    // selection asks again.
    if (response.isGotGamePlayers) {
        m_CachedRoomPlayersData[gameId] = {response.ownerPlayerId, response.playersInRoom, m_Now->Value()};
    }
    const std::string selected = m_SelectedGameRoomBasicData.gameId.ToString();
    // If A was requested and B selected meanwhile, B's request was held back. A's answer is then
    // only cached, and B is fetched from here.
    if (selected != gameId) return GetCurrentRoomPlayers(selected);
    if (response.isGotGamePlayers) {
        m_ShownPlayersTime = m_CachedRoomPlayersData[gameId].lastUpdatedTime;
        return ShowPlayers(response.ownerPlayerId, response.playersInRoom);
    }
    // The selected room's own request failed, so the panel goes back to the hint instead of
    // keeping older rows.
    RemovePlayerRows();
    HideRoomDetails();
}

void GameServerRoomListView::HideRoomDetails() {
    ownerParentGameObject->SetActive(false);
    roomDetailTopGameObject->SetActive(false);
    roomDetailGameObject->SetActive(false);
    roomDetailHint->SetActive(true);
}

void GameServerRoomListView::ShowPlayers(const std::string& ownerId, const std::vector<GameServerPlayerInfo>& players) {
    // Clears the shown game id as well, so the new id is set only after this call.
    RemovePlayerRows();
    m_ShownPlayersGameId = m_SelectedGameRoomBasicData.gameId.ToString();
    const auto& own = m_PlayerConfig->Value().ownGameServerRoom;
    // Ownership is tested first: an owner who is also marked as leader of the room counts as Owner
    // here.
    const GameServerPlayerRole viewerRole = own && own->gameServerRoom.gameId == m_SelectedGameRoomBasicData.gameId
                                                ? GameServerPlayerRole::Owner
                                            : m_SelectedGameRoomBasicData.isImLeader ? GameServerPlayerRole::Leader
                                                                                     : GameServerPlayerRole::Player;
    for (const GameServerPlayerInfo& player : players) {
        const auto row =
            Copy(*gameServerPlayerItemPrefab, gameServerPlayerItemParent)->GetComponent<GameServerPlayerInRoomItem>();
        row->InitData(player, viewerRole, this);
        m_PlayerItemList.push_back(row);
    }
    roomDetailTopGameObject->SetActive(true);
    roomDetailGameObject->SetActive(true);
    roomDetailHint->SetActive(false);
    // A room without an owner keeps the plain header, and no profile is requested.
    if (IsBlank(ownerId)) return ownerParentGameObject->SetActive(false);

    // Remembers which room the request is for, to compare with the selection when the profile
    // arrives.
    const std::string selected = m_SelectedGameRoomBasicData.gameId.ToString();
    Asset<GetOtherBackendPlayersEvent>()->Raise(
        {.backendIds = {ownerId},
         .singleResponseAction = {this, [this, selected](bool isFound, const std::string&, const FriendProfile* owner) {
                                      if (!isFound || !owner) return;
                                      // Stored before the selection is checked, so even an answer
                                      // that comes too late for this panel can serve a later tap
                                      // on that player.
                                      m_KnownProfiles[owner->friendBackendId] = *owner;
                                      // Without this, the owner of a room left in the meantime
                                      // would appear over the players of the present one.
                                      if (m_SelectedGameRoomBasicData.gameId != selected) return;
                                      ownerBackgroundProfileModel->SetProfile(owner->friendBackendId,
                                                                              &owner->playerTagData, owner->avatarUrl);
                                      // Hidden first, so the previous owner's badge is off before
                                      // the new data is applied.
                                      careerBadgeUiItem->Object().SetActive(false);
                                      careerBadgeUiItem->SetBadgeItem(owner->playerTagData);
                                      ownerPlayerNameText->SetText(ShownPlayerName(owner->friendName));
                                      ownerPlayerIdText->SetText("#" + owner->friendBackendId);
                                      // The owner's block replaces the header only now. If the
                                      // lookup fails, the header remains.
                                      ownerParentGameObject->SetActive(true);
                                      roomDetailTopGameObject->SetActive(false);
                                  }}});
}

void GameServerRoomListView::RemovePlayerRows() {
    // With no id recorded, the next cached answer is drawn again instead of being taken for rows
    // already on screen.
    m_ShownPlayersGameId.clear();
    // The member is emptied before any row is destroyed, so it never refers to rows that are
    // already gone. A row destroyed elsewhere leaves an empty reference, which is skipped.
    for (const Ref<GameServerPlayerInRoomItem>& row : std::exchange(m_PlayerItemList, {})) {
        if (row) row->Object().DestroyNow();
    }
}

// Kick and ban

void GameServerRoomListView::KickPlayer(const std::string& playerId, Action<bool> response) {
    // Both ids are checked before the prompt opens, and the request goes out only once the player
    // confirms.
    if (IsBlank(m_SelectedGameRoomBasicData.gameId.View())) return Log::Error("Selected game room data is invalid.");
    if (IsBlank(playerId)) return Log::Error("Backend ID of the player to kick is invalid.");
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Information, Localized("Kick Player"),
                                Localized("kick Player Confirmation"),
                                {this, [this, playerId, response] {
                                     // The server's answer arrives in a separate handler, so the
                                     // caller's callback is kept here until then. A newer
                                     // confirmed kick replaces both the callback and the record.
                                     m_ResponseOfKickPlayer = response;
                                     if (m_KickPlayerEventArg)
                                         m_KickPlayerEventArg->OnKickPlayerResponse->RemoveListeners(this);
                                     m_KickPlayerEventArg = KickPlayerEventArg{
                                         .playerId = playerId, .gameId = m_SelectedGameRoomBasicData.gameId.ToString()};
                                     m_KickPlayerEventArg->OnKickPlayerResponse->AddListener(
                                         this, &GameServerRoomListView::OnKickPlayerResponse);
                                     m_Events->KickPlayer.Raise(Sent(*m_KickPlayerEventArg));
                                     LogKickPlayer(playerId, "requested");
                                 }});
}

void GameServerRoomListView::OnKickPlayerResponse(const KickPlayerEventResponse& response) {
    if (response.isPlayerKicked) {
        GlobalUI()->ShowToastMessageView("Player Kicked Successfully", MessageType::Information);
        // Reads the player's id from the record, so this has to come before the record is reset
        // below.
        LogKickPlayer(m_KickPlayerEventArg ? m_KickPlayerEventArg->playerId : "", "kicked");
    } else {
        GlobalUI()->ShowToastMessageView("Something went wrong", MessageType::Error);
    }
    // The callback is taken out of the member before it runs, so it is called at most once. It
    // also receives false, which tells the caller that the kick failed.
    if (m_ResponseOfKickPlayer) std::exchange(m_ResponseOfKickPlayer, {})(response.isPlayerKicked);
    if (m_KickPlayerEventArg) m_KickPlayerEventArg->OnKickPlayerResponse->RemoveListeners(this);
    m_KickPlayerEventArg.reset();
}

void GameServerRoomListView::BanPlayer(const std::string& playerId, Action<bool> response) {
    if (IsBlank(m_SelectedGameRoomBasicData.gameId.View())) return Log::Error("Selected game room data is invalid.");
    if (IsBlank(playerId)) return Log::Error("Backend ID of the player to kick is invalid.");
    GlobalUI()->ShowMessageView(
        PromptType::ConfirmationPrompt, MessageType::Information, Localized("Ban Player"),
        Localized("Ban Player Confirmation"),
        {this, [this, playerId, response] {
             // Follows the same path as a kick but with its own callback and record, so a kick and
             // a ban can be outstanding together.
             m_ResponseOfBanPlayer = response;
             if (m_BanPlayerEventArg) m_BanPlayerEventArg->OnBanPlayerResponse->RemoveListeners(this);
             m_BanPlayerEventArg =
                 BanPlayerEventArg{.playerId = playerId, .gameId = m_SelectedGameRoomBasicData.gameId.ToString()};
             m_BanPlayerEventArg->OnBanPlayerResponse->AddListener(this, &GameServerRoomListView::OnBanPlayerResponse);
             m_Events->BanPlayer.Raise(Sent(*m_BanPlayerEventArg));
         }});
}

void GameServerRoomListView::OnBanPlayerResponse(const BanPlayerEventResponse& response) {
    GlobalUI()->ShowToastMessageView(response.isPlayerBanned ? "Player banned successfully!" : "Something went wrong",
                                     response.isPlayerBanned ? MessageType::Information : MessageType::Error);
    // Reports either outcome to the caller once, then drops the record so that nothing more is
    // heard on it.
    if (m_ResponseOfBanPlayer) std::exchange(m_ResponseOfBanPlayer, {})(response.isPlayerBanned);
    if (m_BanPlayerEventArg) m_BanPlayerEventArg->OnBanPlayerResponse->RemoveListeners(this);
    m_BanPlayerEventArg.reset();
}

void GameServerRoomListView::LogKickPlayer(const std::string& kickedId, std::string_view status) {
    // An exception from the logging ends here, because OnKickPlayerResponse still has to run the
    // callback and drop its record afterwards. A successful kick is logged twice, as "requested"
    // and then as "kicked"; a failed one leaves only the first.
    try {
        const GameRoomBasicData& room = m_SelectedGameRoomBasicData;
        // Leadership is tested before ownership, the reverse of ShowPlayers, so a player who is
        // both is logged as "leader".
        const std::string kickerType = room.isImLeader                                                 ? "leader"
                                       : m_PlayerConfig->Value().playerBackendId == room.ownerPlayerId ? "owner"
                                                                                                       : "player";
        Asset<AnalyticsLogEvent>()->Log(
            "kick_room_player",
            {StringAnalyticsParameter{"room_id", room.gameId.ToString()},
             StringAnalyticsParameter{"kicked_id", kickedId}, StringAnalyticsParameter{"kicker_type", kickerType},
             StringAnalyticsParameter{"status", std::string(status)}});
    } catch (const std::exception& exception) {
        Log::Error("Failed to log analytics kick player event. Exception: {}", exception.what());
    }
}

// The profile card

void GameServerRoomListView::OnPlayerProfileClick(const std::string& playerId, Ref<RectTransform> row) {
    Log::Info("OnPlayerProfileClick : {}", playerId);
    // The owner's card has just been fetched: no need to ask again.
    if (const auto known = m_KnownProfiles.find(playerId); known != m_KnownProfiles.end()) {
        // Nothing here removes known profiles, so a card shows the data of the last fetch.
        // Selecting a room refreshes its owner's entry.
        return ShowPlayerProfile(known->second, row);
    }
    Asset<GetOtherBackendPlayersEvent>()->Raise(
        {.backendIds = {playerId},
         .singleResponseAction = {this, [this, row](bool isFound, const std::string&, const FriendProfile* profile) {
                                      if (!isFound || !profile) return;
                                      // Kept so that the next tap on this player opens the card
                                      // without a request. A failed lookup opens nothing.
                                      m_KnownProfiles[profile->friendBackendId] = *profile;
                                      ShowPlayerProfile(*profile, row);
                                  }}});
}

void GameServerRoomListView::ShowPlayerProfile(const FriendProfile& profile, Ref<RectTransform> row) {
    // The card is inactive after it has been closed, so it is activated before its tween plays.
    gameServerPlayerProfile->Object().SetActive(true);
    gameServerPlayerProfileTween->PlayTweenIn();
    gameServerPlayerProfile->InitializeItem(profile, row);
}

void GameServerRoomListView::OnCloseFriendProfile() {
    // The card's own preset puts it away once it has played out.
    gameServerPlayerProfileTween->PlayTweenOut();
}

void GameServerRoomListView::StopListening() {
    // Each record exists only from its request on, so each is checked before its listeners are
    // removed. Resetting them all afterwards leaves no wait marked as open.
    if (m_ConnectToMasterServerEventArg)
        m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->RemoveListeners(this);
    if (m_GetOwnRoomEventArg) m_GetOwnRoomEventArg->OnGetOwnRoomResponse->RemoveListeners(this);
    if (m_GetRoomListEventArg) m_GetRoomListEventArg->OnGetRoomListResponse->RemoveListeners(this);
    if (m_GetGamePlayersEventArg) m_GetGamePlayersEventArg->OnGetGamePlayersResponse->RemoveListeners(this);
    if (m_KickPlayerEventArg) m_KickPlayerEventArg->OnKickPlayerResponse->RemoveListeners(this);
    if (m_BanPlayerEventArg) m_BanPlayerEventArg->OnBanPlayerResponse->RemoveListeners(this);
    m_ConnectToMasterServerEventArg.reset();
    m_GetOwnRoomEventArg.reset();
    m_GetRoomListEventArg.reset();
    m_GetGamePlayersEventArg.reset();
    m_KickPlayerEventArg.reset();
    m_BanPlayerEventArg.reset();
}

void GameServerRoomListView::OnDestroy() {
    StopListening();
    // The Processing event reaches beyond this view, so a spinner still showing has to be ended
    // here, before the view is gone.
    ShowSpinner(m_IsSpinnerShown, false);
    VelkorBaseView::OnDestroy();
}

}  // namespace NORV::Velkor
