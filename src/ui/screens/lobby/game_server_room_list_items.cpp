/*
 * Orders the rooms, draws them as recycled rows, and fills the rows and the card for players
 * inside a room. The handler keeps the full room list and a filtered copy; a new list or a changed
 * search text rebuilds the copy and refills the cells. A tapped row reports its room to the
 * handler, which tells the view and moves the highlight. Joining is done by the row itself, either
 * directly or through the password view. Player rows pass kicks, bans and profile taps to the view
 * and hide once a removal succeeds.
 */
#include "ui/screens/lobby/game_server_room_list_items.h"

#include <unordered_set>

#include "core/data/player_config.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/enum_names.h"
#include "platform/base/text.h"
#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/lobby/game_server_room_list_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Compared with a room's game mode letter for letter, so case matters.
constexpr std::string_view DriftersOnlyMode = "Drifters";
constexpr std::string_view DriftersAndPoliceMode = "DriftersAndPolice";

// Lets a row go without its optional parts: an unset reference is skipped.
void ShowIf(const Ref<SceneObject>& object, bool isShown) {
    if (object) object->SetActive(isShown);
}

}  // namespace

std::string MapLabel(std::string_view environment) {
    // A name that does not parse equals neither map and so falls through to the city label.
    const auto map = ParseEnum<GameplayMapType>(environment);
    if (map == GameplayMapType::HighwayDefault) return Localized("Full Map");
    if (map == GameplayMapType::HighwayLite) return Localized("Lite  Map");
    return Localized("City Map");
}

// Turns a refusal code into a localization key, for the rows and the password view alike. A code
// not listed here gets the general message.
std::string_view JoinErrorKey(std::string_view errorCode) {
    if (errorCode == "INVALID_PASSWORD") return "Wrong Password";
    if (errorCode == "TOO_MANY_ATTEMPTS") return "TOO_MANY_ATTEMPTS";
    if (errorCode == "GAME_FULL") return "Room Full";
    if (errorCode == "PLAYER_BANNED") return "You Have Been Banned From This Room";
    return "Something went wrong";
}

bool IsPasswordRoom(const GameRoomBasicData& room) {
    // Both kinds ask for a password, except from the room's owner.
    return room.gameRoomType == "Private" || room.gameRoomType == "PrivateSubscription";
}

// Room rows

void GameServerRoomListItem::SetRoomDetails(const GameRoomBasicData& room, Ref<GameServerRoomListHandler> handler,
                                            int index, bool isOwnerItem) {
    // The row keeps its own copy, because taps and joins come later, when the handler's list may
    // have been rebuilt.
    m_GameRoomBasicData = room;
    m_GameServerRoomListHandler = handler;
    m_IsOwnerItem = isOwnerItem;
    // Clears what the cell's former room left; the handler sets the highlight again right after
    // this call where it is due.
    SetHighlight(false);

    roomNameText->SetText(room.gameName.View());
    playersCount->SetText(fmt::format("{}/{}", room.playerCount, room.maxPlayers));
    mapType->SetText(MapLabel(room.environment.View()));

    // At 8/8 the full mark replaces the join button; at 7/8 the button is back, since a reused
    // cell may have hidden it.
    const bool isFull = room.playerCount == room.maxPlayers;
    roomFullGameObject->SetActive(isFull);
    joinRoomButton->SetInteractable(!isFull);
    joinRoomButton->Object().SetActive(!isFull);
    ShowIf(lockIcon, IsPasswordRoom(room));

    // Switched off for every room first, so that only the owned branch below has to turn them on.
    ShowIf(vipButtonBackgroundImage, false);
    ShowIf(vipBackgroundImage, false);
    ShowIf(vipBadgeIcon, false);
    // Leading comes before ownership: a room that has an owner and is led by this player gets the
    // leader look. Owner items skip the owned marks.
    if (room.isImLeader) {
        backgroundImage->Object().SetActive(false);
        ShowIf(leaderBackgroundImage, true);
        ShowIf(leaderStarImage, true);
    } else if (!isOwnerItem && !IsBlank(room.ownerPlayerId.View())) {
        ShowIf(vipButtonBackgroundImage, true);
        ShowIf(vipBackgroundImage, true);
        ShowIf(vipBadgeIcon, true);
        ShowIf(leaderBackgroundImage, false);
        ShowIf(leaderStarImage, false);
    } else if (leaderBackgroundImage) {
        backgroundImage->Object().SetActive(true);
        leaderBackgroundImage->SetActive(false);
        ShowIf(leaderStarImage, false);
    }
    // The leader rows' picture stands in for the plain one; an owned row keeps it under its own marks.
    if (!room.isImLeader) backgroundImage->Object().SetActive(true);

    if (leaderTabGameObject) {
        // The tab heads the group of led rooms, which OrderRooms puts first, so only row 0 can
        // carry it. The handler passes -1 during a search, which leaves the tab out.
        const bool hasTab = index == 0 && room.isImLeader;
        leaderTabGameObject->SetActive(hasTab);
        // Set in both cases, because a reused cell may still have the taller height.
        Object().GetComponent<RectTransform>()->SetHeight(hasTab ? RoomRowWithTabHeight : RoomRowHeight);
    }

    if (gameModeImage) {
        if (room.gameMode == DriftersOnlyMode) gameModeImage->SetIcon(drifterOnlySprite);
        if (room.gameMode == DriftersAndPoliceMode) gameModeImage->SetIcon(drifterAndPoliceSprite);
    }
    Object().SetActive(true);
}

void GameServerRoomListItem::SetHighlight(bool isOn) {
    if (selectedBackgroundImage) selectedBackgroundImage->Object().SetActive(isOn);
}

void GameServerRoomListItem::OnRoomItemClick() {
    // An environment that does not parse leaves the selected map as it was.
    if (const auto map = ParseEnum<GameplayMapType>(m_GameRoomBasicData.environment.View())) {
        Asset<SelectedMapTypeData>()->SetSelectedMap(*map);
    }
    // The handler comes first: it takes the highlight off the earlier room's row, and then this
    // row lights itself.
    if (m_GameServerRoomListHandler) m_GameServerRoomListHandler->SetRoomDetails(m_GameRoomBasicData);
    SetHighlight(true);
}

void GameServerRoomListItem::JoinRoom() {
    const GameRoomBasicData& room = m_GameRoomBasicData;
    // Checked before anything is changed, so a refused police player keeps the selected map.
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::Police && room.gameMode == DriftersOnlyMode) {
        return GlobalUI()->ShowToastMessageView("Police Not Join Drifter Room", MessageType::Error);
    }
    if (const auto map = ParseEnum<GameplayMapType>(room.environment.View())) {
        Asset<SelectedMapTypeData>()->SetSelectedMap(*map);
    }
    // The master server lets a room's owner in without its password, so he is not asked for it.
    const bool isOwnRoom =
        m_IsOwnerItem || (!IsBlank(room.ownerPlayerId.View()) &&
                          room.ownerPlayerId == Asset<PlayerConfigScriptableData>()->Value().playerBackendId);
    // The password view sends its own request, so this row neither raises the processing state nor
    // starts to wait.
    if (IsPasswordRoom(room) && !isOwnRoom) {
        MainUI()->ShowView<GameServerRoomJoinView>(GameServerRoomJoinViewData{.gameRoomBasicData = room});
        return;
    }
    Asset(Events::Processing)->Raise(true);
    // A second tap replaces the request, so the listener must be off the earlier one first.
    StopWaitingForJoin();
    m_JoinRoomEventArg = JoinRoomEventArg{.gameId = room.gameId.ToString()};
    m_JoinRoomEventArg->OnJoinRoomResponse->AddListener(this, &GameServerRoomListItem::OnJoinRoomResponse);
    Asset<GameServerEventCollection>()->JoinRoom.Raise(Sent(*m_JoinRoomEventArg));
}

void GameServerRoomListItem::OnJoinRoomResponse(const JoinRoomEventResponse& response) {
    Asset(Events::Processing)->Raise(false);
    // Only a refusal is reported here; a successful join passes without a message.
    if (!response.isJoinedRoom) GlobalUI()->ShowToastMessageView(JoinErrorKey(response.errorCode), MessageType::Error);
    StopWaitingForJoin();
}

void GameServerRoomListItem::StopWaitingForJoin() {
    // Does nothing when no join is pending, so it may be called before a new join, after an answer
    // and on destruction alike.
    if (m_JoinRoomEventArg) m_JoinRoomEventArg->OnJoinRoomResponse->RemoveListeners(this);
    m_JoinRoomEventArg.reset();
}

void GameServerRoomListItem::OnDestroy() {
    StopWaitingForJoin();
}

// The handler

std::vector<GameRoomBasicData> OrderRooms(const std::vector<GameRoomBasicData>& rooms, std::string_view search) {
    // Three passes give led rooms, then owned ones, then the rest, each group in its incoming
    // order. Plain A, owned B and led C come out as C, B, A.
    std::vector<GameRoomBasicData> ordered;
    std::unordered_set<std::string> added;
    const auto addWhere = [&](auto&& belongs) {
        for (const GameRoomBasicData& room : rooms) {
            // Rooms without an id are dropped, since they could be neither joined nor told apart.
            if (!belongs(room) || IsBlank(room.gameId.View())) continue;
            // The insertion succeeds only for a new id, so a room listed twice appears once, at
            // its first place.
            if (added.insert(room.gameId.ToString()).second) ordered.push_back(room);
        }
    };
    const auto isLed = [](const GameRoomBasicData& room) { return room.isImLeader; };
    const auto isOwned = [](const GameRoomBasicData& room) { return !IsBlank(room.ownerPlayerId.View()); };
    addWhere(isLed);
    addWhere([&](const GameRoomBasicData& room) { return !isLed(room) && isOwned(room); });
    addWhere([&](const GameRoomBasicData& room) { return !isLed(room) && !isOwned(room); });
    if (IsBlank(search)) return ordered;
    const std::string needle = ToLower(search);
    std::erase_if(ordered, [&](const GameRoomBasicData& room) {
        // The search looks at names alone and ignores case: "NIGHT" finds "Late Night Run". It
        // removes rows without changing the order.
        return ToLower(room.gameName.View()).find(needle) == std::string::npos;
    });
    return ordered;
}

void GameServerRoomListHandler::OnEnable() {
    // Paired with OnDisable, so that enabling again does not add a second listener.
    if (roomSearchInput) roomSearchInput->onValueChanged.Add(this, &GameServerRoomListHandler::OnSearchChanged);
}

void GameServerRoomListHandler::OnDisable() {
    if (roomSearchInput) roomSearchInput->onValueChanged.Remove(this, &GameServerRoomListHandler::OnSearchChanged);
}

void GameServerRoomListHandler::OnSearchChanged(const std::string& text) {
    // Set before the update, as the refilled rows use it to decide on the leader tab.
    m_IsSearching = !IsBlank(text);
    UpdateRoomList();
}

void GameServerRoomListHandler::InitializeItems(std::vector<GameRoomBasicData> rooms,
                                                Ref<GameServerRoomListView> view) {
    m_GameServerRoomListView = view;
    m_GameServerRooms = std::move(rooms);
    UpdateRoomList();
    // Runs after the refill, so the rows already show the new list when the selection is passed to
    // the view again and its row is lit.
    if (!IsBlank(m_SelectedGameRoomBasicData.gameName.View())) SetRoomDetails(m_SelectedGameRoomBasicData);
}

void GameServerRoomListHandler::UpdateRoomList() {
    // The full list stays untouched, so clearing the search brings every room back without a new
    // request.
    m_FilterRooms = OrderRooms(m_GameServerRooms, roomSearchInput ? roomSearchInput->GetText() : "");
    Log::Info("Filtered Room List Count: {0}", m_FilterRooms.size());
    List().SetTotalCount(static_cast<int>(m_FilterRooms.size()));
    List().RefillCells();
}

void GameServerRoomListHandler::ProvideData(SceneObject& cell, int index) {
    // Cells are reused, so each one's component is looked up once and kept by the cell's address.
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<GameServerRoomListItem> item = cell.GetComponent<GameServerRoomListItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    // An index outside the filtered rooms leaves the cell unchanged.
    if (index < 0 || index >= std::ssize(m_FilterRooms)) return;
    const GameRoomBasicData& room = m_FilterRooms[index];
    cached->second->SetRoomDetails(room, this, m_IsSearching ? -1 : index, false);
    // A recycled cell keeps the highlight of the room that it shows.
    if (!IsBlank(m_SelectedGameRoomBasicData.gameName.View()))
        cached->second->SetHighlight(room.gameName == m_SelectedGameRoomBasicData.gameName);
}

void GameServerRoomListHandler::SetRoomDetails(const GameRoomBasicData& room) {
    if (m_GameServerRoomListView) m_GameServerRoomListView->SetSelectedRoomDetails(room);
    const bool isOther = room.gameName != m_SelectedGameRoomBasicData.gameName;
    // For a new room this is the earlier selection's name, whose row goes dark; for the same room
    // it is its own name, whose row is lit. Going from A to B only clears A here, as B's row
    // lights itself on the tap.
    const std::string_view name = (isOther ? m_SelectedGameRoomBasicData : room).gameName.View();
    for (const auto& [cell, item] : m_CachedItems) {
        if (item && item->RoomName() == name) {
            item->SetHighlight(!isOther);
            break;
        }
    }
    // Stored last, because the comparison and the name above still need the earlier selection.
    m_SelectedGameRoomBasicData = room;
}

// Player rows

void GameServerPlayerInRoomItem::InitData(const GameServerPlayerInfo& player, GameServerPlayerRole viewerRole,
                                          Ref<GameServerRoomListView> view) {
    // Back to a plain row without buttons, so that nothing stays from a player shown here before.
    normalBackgroundImage->SetActive(true);
    ownerBackgroundImage->SetActive(false);
    leaderBackgroundImage->SetActive(false);
    kickPlayerButton->Object().SetActive(false);
    banPlayerButton->Object().SetActive(false);
    m_GameServerRoomListView = view;
    m_BackendIdOfPlayer = player.PlayerId;
    // A player who has not chosen a name yet goes by their id.
    playerNameText->SetText(ShownPlayerName(player.PlayerName));

    // Stays false on an owner's row, so nobody can remove the owner. An owner may remove leaders
    // and players, a leader only players.
    bool canRemove = false;
    switch (player.Role) {
        case GameServerPlayerRole::Leader:
            leaderBackgroundImage->SetActive(true);
            canRemove = viewerRole == GameServerPlayerRole::Owner;
            break;
        case GameServerPlayerRole::Player:
            canRemove = viewerRole == GameServerPlayerRole::Owner || viewerRole == GameServerPlayerRole::Leader;
            break;
        case GameServerPlayerRole::Owner:
            if (ownerPlayerNameText) ownerPlayerNameText->SetText(ShownPlayerName(player.PlayerName));
            ownerBackgroundImage->SetActive(true);
            break;
    }
    kickPlayerButton->Object().SetActive(canRemove);
    banPlayerButton->Object().SetActive(canRemove);
    // The marks copy the state of the backgrounds, so they have to be set after the switch.
    if (ownerMark) ownerMark->SetActive(ownerBackgroundImage->IsActiveSelf());
    if (leaderMark) leaderMark->SetActive(leaderBackgroundImage->IsActiveSelf());
    // A row hidden by a successful removal becomes visible again when it is filled for another
    // player.
    Object().SetActive(true);
}

void GameServerPlayerInRoomItem::KickPlayer() {
    // The row waits for the result and does not hide at once, so a refused removal leaves the
    // player listed.
    m_GameServerRoomListView->KickPlayer(m_BackendIdOfPlayer, {this, &GameServerPlayerInRoomItem::OnRemoved});
}

void GameServerPlayerInRoomItem::BanPlayer() {
    m_GameServerRoomListView->BanPlayer(m_BackendIdOfPlayer, {this, &GameServerPlayerInRoomItem::OnRemoved});
}

void GameServerPlayerInRoomItem::OnRemoved(bool isRemoved) {
    if (isRemoved) Object().SetActive(false);
}

void GameServerPlayerInRoomItem::OnPlayerProfileClick() {
    // The row's rectangle goes along so that the profile card can be placed beside it.
    m_GameServerRoomListView->OnPlayerProfileClick(m_BackendIdOfPlayer, itemRect);
}

// The profile card

void GameServerPlayerProfile::InitializeItem(const FriendProfile& profile, Ref<RectTransform> row) {
    playerNameText->SetText(ShownPlayerName(profile.friendName));
    playerIdText->SetText("#" + profile.friendBackendId);
    backgroundProfileModel->SetProfile(profile.friendBackendId, &profile.playerTagData, profile.avatarUrl);
    // Taken off before the new badge data goes in, so the former player's badge does not stay up
    // meanwhile.
    careerBadgeUiItem->Object().SetActive(false);
    careerBadgeUiItem->SetBadgeItem(profile.playerTagData);
    // The row has no picture of its own: the card points at the row.
    beside->Place(row, row);
}

}  // namespace NORV::Velkor
