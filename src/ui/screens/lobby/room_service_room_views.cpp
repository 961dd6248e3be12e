/*
 * Runs the custom-room screens: finding a room, entering its password, creating one, waiting
 * inside with the members, and inviting friends or answering an invitation. A join or creation
 * stores its callbacks on the shared room service, raises Processing and sends the request; the
 * answer lowers Processing and, unless the game has already started, opens the waiting room. Those
 * callbacks are assigned rather than added, so the view that asked last receives the answer. The
 * list, the password prompt and the creation screen also keep a waiting flag, cleared by the first
 * answer, so that a stray one is ignored.
 */
#include "ui/screens/lobby/room_service_room_views.h"

#include "backend/data/friends.h"
#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "core/utility/user_input_util.h"
#include "online/data/room_service_events.h"
#include "online/data/room_service_wire.h"
#include "online/room_service/relay_network_manager.h"
#include "online/room_service/relay_network_service.h"
#include "platform/base/json_record.h"
#include "platform/base/random.h"
#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/time.h"
#include "services/data/ad_events.h"
#include "social/data/bad_word_data.h"
#include "social/data/chat_events.h"
#include "social/data/chat_messages.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/party_service.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/views/view_container.h"
#include "ui/framework/widgets/layout_utilities.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/lobby/room_service_selection_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// The room sizes of the creation screen beyond the standard one.
constexpr int MediumRoomSize = 12;
/// Seconds of real time between two listings of the lobby's rooms.
constexpr double RefreshSeconds = 10;

// The looked-up asset is dereferenced without a check, so it must exist before any view here is
// used. Rooms() builds on this and has the same precondition.
RelayNetworkService& Relay() {
    return *Asset<RelayNetworkService>();
}

RelayRoomService& Rooms() {
    return *Relay().GetRelayService<RelayRoomService>();
}

// Takes a localization key, not finished text. Processing is lowered first, so a caller that
// raised it before a request need not do so itself when it reports the failure here.
void ShowError(std::string_view key) {
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized(key));
}

/// The answer to a join that this screen asked for.
void ShowJoinFailure() {
    // The code is a single shared field holding the last failure, so it has to be read while that
    // failure is being handled, before another join can replace it.
    const int code = Rooms().lastJoinFailCode;
    ShowError(code == RoomWire::Code::WrongPassword  ? "Wrong Password"
              : code == RoomWire::Code::TooManyTries ? "TOO_MANY_ATTEMPTS"
                                                     : "Join fail. Try Again.");
}

}  // namespace

// A map value outside these three gives an empty label rather than an error, so a new map needs
// its own case here to be named in the list.
std::string RoomMapLabel(GameplayMapType map) {
    switch (map) {
        case GameplayMapType::HighwayDefault:
            return Localized("Full Map");
        case GameplayMapType::HighwayLite:
            return Localized("Lite  Map");
        case GameplayMapType::CityMap:
            return Localized("City Map");
    }
    return "";
}

// A room counts as private only if the password property is present and not empty. Rooms created
// as public pass an empty password, so the presence of the key alone must not be taken as a lock.
bool IsPrivateRoom(const RoomDetail& room) {
    const auto mark = room.customProperty.find(RelayNetworkService::RoomPassword);
    return mark != room.customProperty.end() && !mark->second.empty();
}

// A player's line

void PlayersInRoomItem::SetBackground(int itemIndex) {
    // Rows alternate from zero: index 0 and 2 show the even background, index 1 and 3 the odd one.
    // Either image may be absent from a layout.
    if (evenBackgroundImage) evenBackgroundImage->SetActive(itemIndex % 2 == 0);
    if (oddBackgroundImage) oddBackgroundImage->SetActive(itemIndex % 2 != 0);
}

// Fills a line of the waiting room, where the member's user id is known and kicking is possible.
// The kick callback and the user id are kept for OnKickPlayerButton, which passes the id back to
// the view.
void PlayersInRoomItem::InitData(int itemIndex, const OnlineUserModel& playerData, bool isLocalPlayer,
                                 bool isMasterPlayer, Action<const std::string&> onKick) {
    if (profileModel) {
        profileModel->SetProfile(playerData.userId, &playerData.extraPayload.playerTagData,
                                 playerData.extraPayload.avatarUrl);
    }
    m_OnKickClick = std::move(onKick);
    // Must be stored before SetKickButton runs below, because that method reads it to keep the
    // button off the player's own line.
    m_IsLocalPlayer = isLocalPlayer;
    SetBackground(itemIndex);
    m_UserId = playerData.userId;
    playerNameText->SetText(ShownPlayerName(playerData.playerName));
    if (levelText)
        levelText->SetText(Localized("Level") + " " + std::to_string(playerData.extraPayload.playerTagData.level));
    Object().SetActive(true);
    SetKickButton(isMasterPlayer);
}

// Fills a line of the room list's detail pane from the table the room publishes. No user id, kick
// callback or kick button is set by this overload, and the name itself serves as the id for the
// profile picture; a blank name leaves the picture untouched.
void PlayersInRoomItem::InitData(int itemIndex, const std::string& playerName, const ExtraPayload& extraPayload) {
    SetBackground(itemIndex);
    playerNameText->SetText(ShownPlayerName(playerName));
    if (!IsBlank(playerName)) {
        if (profileModel) profileModel->SetProfile(playerName, &extraPayload.playerTagData, extraPayload.avatarUrl);
    }
    if (levelText) levelText->SetText(Localized("Level") + " " + std::to_string(extraPayload.playerTagData.level));
    Object().SetActive(true);
}

// Called again on its own when the room's master changes, so it relies on m_IsLocalPlayer still
// being right from InitData. The master sees the button on the others' lines and not on their own.
void PlayersInRoomItem::SetKickButton(bool isMasterPlayer) {
    if (kickButton) kickButton->SetActive(isMasterPlayer && !m_IsLocalPlayer);
}

void PlayersInRoomItem::OnKickPlayerButton() {
    if (m_OnKickClick) m_OnKickClick(m_UserId);
}

// The room list's rows

void RoomListItem::SetData(const RoomDetail& room, int index, RoomListItemHandler& handler, bool isSelected) {
    // The row keeps its own copy of the room, so a later tap does not depend on the handler's
    // filtered list, which is rebuilt on each update.
    m_RoomDetail = room;
    m_RoomListItemHandler = &handler;
    currentRoomName = room.roomName;
    SetHighlight(isSelected);
    indexText->SetText(std::to_string(index + 1));
    mapText->SetText(RoomMapLabel(room.gameplayMapType));
    roomNameText->SetText(room.roomName);
    playerCountText->SetText(fmt::format("{}/{}", room.currentPlayer, room.maxPlayer));
    // A room with 12 of 12 players reads "Full" and one with 3 of 12 reads "Join". This is only
    // the label; OnJoinClick does not consult it, and the answer to the join decides.
    statusText->SetText(Localized(room.currentPlayer == room.maxPlayer ? "Full" : "Join"));
    if (lockIcon) lockIcon->SetActive(IsPrivateRoom(room));
}

void RoomListItem::SetHighlight(bool isOn) {
    if (selectedImage) selectedImage->SetActive(isOn);
}

void RoomListItem::OnRoomItemClick() {
    Asset<SelectedMapTypeData>()->SetSelectedMap(m_RoomDetail.gameplayMapType);
    // The handler goes first: it dims the row selected before and records this one. The highlight
    // of the tapped row is then switched on here, since SetRoomDetails only switches highlights
    // off.
    if (m_RoomListItemHandler) m_RoomListItemHandler->SetRoomDetails(currentRoomName);
    SetHighlight(true);
}

void RoomListItem::OnJoinClick() {
    // The room's map is chosen first, so that play loads it.
    Asset<SelectedMapTypeData>()->SetSelectedMap(m_RoomDetail.gameplayMapType);
    // A private room hands over to the password prompt, which installs its own callbacks and sends
    // the join itself. The room is copied into shared ownership, so the prompt does not depend on
    // this row, which may be refilled with another room.
    if (IsPrivateRoom(m_RoomDetail)) {
        return MainUI()->ShowView<RoomJoinView>(
            RoomJoinViewData{.roomDetail = std::make_shared<const RoomDetail>(m_RoomDetail)});
    }
    if (!m_RoomListItemHandler) return;
    // The flag and both callbacks are set before the request is sent, so that an answer finds them
    // in place. Without the flag OnRoomJoined and OnRoomJoinFail would drop the answer and
    // Processing would stay raised.
    m_RoomListItemHandler->m_IsJoining = true;
    Rooms().onRoomJoined = {m_RoomListItemHandler.Get(),
                            [handler = m_RoomListItemHandler](bool started) { handler->OnRoomJoined(started); }};
    Rooms().onRoomJoinFail = {m_RoomListItemHandler.Get(),
                              [handler = m_RoomListItemHandler] { handler->OnRoomJoinFail(); }};
    Asset(Events::Processing)->Raise(true);
    Relay().JoinRoom(m_RoomDetail.roomName, "");
}

// The list

std::vector<RoomDetail> RoomListItemHandler::Filter(const OrderedMap<std::string, RoomDetail>& rooms,
                                                    std::string search) {
    std::vector<RoomDetail> shown;
    // A search that begins with a blank matches nothing, while an empty one matches every room,
    // because an empty string is found at position 0 of any name. The cast keeps std::isspace
    // defined for bytes above 127.
    if (!search.empty() && std::isspace(static_cast<unsigned char>(search.front()))) return shown;
    search = ToLower(search);
    // The last room of the service's list comes first.
    for (const auto& [name, room] : rooms) {
        // Both sides are lowered, so "ab" finds "Lab". Inserting at the front reverses the order:
        // rooms A, B, C come out as C, B, A.
        if (ToLower(name).find(search) != std::string::npos) shown.insert(shown.begin(), room);
    }
    return shown;
}

void RoomListItemHandler::OnEnable() {
    Rooms().onRoomDetailUpdated = {this, &RoomListItemHandler::UpdateRoomList};
    // Joining the lobby restarts the routine, so the old one is stopped first and two never run
    // side by side. If the client is already in the lobby no such event is due, which is why the
    // routine is also started directly below, unless it is still running.
    Relay().onLobbyJoined = {this, [this] {
                                 m_Refresh.Stop();
                                 m_Refresh = StartRoutine(RefreshEveryTenSeconds());
                             }};
    if (Relay().Client().InLobby() && !m_Refresh.IsRunning()) m_Refresh = StartRoutine(RefreshEveryTenSeconds());
    if (roomSearchInput) roomSearchInput->onValueChanged.Add(this, &RoomListItemHandler::OnSearchChanged);
    if (roomListView) roomListView->ResetSelectedRoomDetails();
    UpdateRoomList();
}

void RoomListItemHandler::OnDisable() {
    if (roomSearchInput) roomSearchInput->onValueChanged.Remove(this, &RoomListItemHandler::OnSearchChanged);
    // Disabling the list gives up on a pending join: an answer that arrives later finds the flag
    // cleared and is ignored by both callbacks.
    m_IsJoining = false;
}

Routine RoomListItemHandler::RefreshEveryTenSeconds() {
    while (true) {
        // The wait comes before the request, so the first listing is asked for ten seconds after
        // the start, not at once. Real seconds keep the pace independent of the game's time scale.
        co_await RealSeconds(RefreshSeconds);
        Rooms().GetRoomListFromNetwork();
    }
}

void RoomListItemHandler::UpdateRoomList() {
    // The filtered list has to be replaced before the cells are refilled, because ProvideData
    // indexes into it and the count must match its size.
    m_FilterRoomList = Filter(Rooms().RoomsDetail(), roomSearchInput ? roomSearchInput->GetText() : "");
    List().SetTotalCount(static_cast<int>(m_FilterRoomList.size()));
    List().RefillCells();
    // Selects the remembered room again to refresh its details with the new player count. If the
    // room has closed or the search now hides it, this clears the pane and the remembered name.
    SetRoomDetails(m_LastSelectedRoomName);
}

void RoomListItemHandler::ProvideData(SceneObject& cell, int index) {
    // Cells are reused for different rows, so the component found on a cell is remembered by the
    // cell's address and looked up once. A cell without a RoomListItem is left alone.
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<RoomListItem> item = cell.GetComponent<RoomListItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (index < 0 || index >= std::ssize(m_FilterRoomList)) return;
    const RoomDetail& room = m_FilterRoomList[index];
    cached->second->SetData(room, index, *this, room.roomName == m_LastSelectedRoomName);
}

// Shows the details of a room from the filtered list and makes it the selection. UpdateRoomList
// passes m_LastSelectedRoomName itself by reference, so roomName must not be read after that field
// has been cleared or replaced.
void RoomListItemHandler::SetRoomDetails(const std::string& roomName) {
    const auto found = std::find_if(m_FilterRoomList.begin(), m_FilterRoomList.end(),
                                    [&roomName](const RoomDetail& room) { return room.roomName == roomName; });
    if (found == m_FilterRoomList.end() || roomName.empty()) {
        if (roomListView) roomListView->ResetSelectedRoomDetails();
        m_LastSelectedRoomName.clear();
        return;
    }
    if (roomListView) roomListView->SetSelectedRoomDetails(*found);
    if (mapText) {
        mapText->SetText(RoomMapLabel(found->gameplayMapType));
        mapText->Object().SetActive(true);
    }
    if (mapImage) {
        const GameplayMapType map = found->gameplayMapType;
        // City and lite maps have their own pictures; every other value falls back to the full
        // map's.
        mapImage->SetSprite(map == GameplayMapType::CityMap       ? cityMapSprite
                            : map == GameplayMapType::HighwayLite ? liteMapSprite
                                                                  : fullMapSprite);
        mapImage->Object().SetActive(true);
    }
    // Runs only when the selection moves. Going from room A to room B, cells still showing A are
    // dimmed while the field holds A, and only then does it become B; the other order would leave
    // A lit.
    if (roomName != m_LastSelectedRoomName) {
        for (const auto& [cell, item] : m_CachedItems) {
            if (item && item->currentRoomName == m_LastSelectedRoomName) item->SetHighlight(false);
        }
        m_LastSelectedRoomName = roomName;
    }
}

void RoomListItemHandler::OnRoomJoined(bool isStarted) {
    // std::exchange reads the flag and clears it in one step, so one request is answered at most
    // once, and an answer that comes after the list was disabled does not open a view.
    if (!std::exchange(m_IsJoining, false)) return;
    Asset(Events::Processing)->Raise(false);
    if (!isStarted) MainUI()->ShowView<PlayersInRoomView>();
}

void RoomListItemHandler::OnRoomJoinFail() {
    if (std::exchange(m_IsJoining, false)) ShowJoinFailure();
}

// The list's screen

void RoomListView::OnViewCreate() {
    Relay().JoinNetworkLobby();
    // The lobby is asked for at once above and again after each connection to the master, so a
    // reconnect brings the player back into the lobby and its room list.
    Relay().onConnectedToMaster = {this, [] { Relay().JoinNetworkLobby(); }};
    m_PartyService = &Asset<PartyServiceData>()->Service();
    // This is an added listener on a service shared with other views, so OnDestroy has to remove
    // it. The pointer is kept so that the removal reaches the same service.
    m_PartyService->partyUpdateAction.Add(this, &RoomListView::OnPartyUpdated);
}

void RoomListView::OnDestroy() {
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &RoomListView::OnPartyUpdated);
    VelkorBaseView::OnDestroy();
}

void RoomListView::OnViewShown() {
    if (roomDetailParent) roomDetailParent->SetActive(false);
}

void RoomListView::OnCreateRoom() {
    ContextUIManager()->ShowView<RoomCreateView>();
}

void RoomListView::OnBack() {
    Hide(false, false);
    Relay().LeaveNetworkLobby();
    ContextUIManager()->ShowView<GameModeSelectionView>();
}

void RoomListView::OnPartyUpdated() {
    // The party service notifies this view even while it is closed. Without this check a hidden
    // list would leave the lobby and open the home view over whatever the player is doing.
    if (!IsOpen()) return;
    Hide(false, false);
    Relay().LeaveNetworkLobby();
    ContextUIManager()->ShowView<HomeView>();
}

void RoomListView::SetSelectedRoomDetails(const RoomDetail& room) {
    m_SelectedRoomDetails = room;
    roomDetailParent->SetActive(true);
    roomCurrentPlayer->SetText(std::to_string(room.currentPlayer));
    roomNameText->SetText(room.roomName);
    roomMaxPlayer->SetText("/" + std::to_string(room.maxPlayer));
    // Lines of the room shown before are destroyed ahead of the early return below, so a room that
    // publishes no player table shows none instead of the previous room's players.
    for (const Ref<SceneObject>& line : m_PlayerItemList) {
        if (line) line->Destroy();
    }
    m_PlayerItemList.clear();
    const auto list = room.customProperty.find(RelayNetworkService::RoomPlayerList);
    if (list == room.customProperty.end() || !playerItemParent) return;
    // Written by another player's game: a table that cannot be read shows no players.
    try {
        const Json table = ParseClientJson(list->second);
        int index = 0;
        // The table maps a player's name to a string that is itself JSON, so each payload is
        // decoded a second time. For {"Ann": "{...}"} one line is made, with index 0 and the name
        // Ann.
        for (const auto& [name, payload] : table.items()) {
            const Ref<SceneObject> line = Copy(*playerItem, playerItemParent);
            line->GetComponent<PlayersInRoomItem>()->InitData(index++, name,
                                                              FromClientJson<ExtraPayload>(payload.get<std::string>()));
            m_PlayerItemList.push_back(line);
        }
    } catch (const std::exception& error) {
        Log::Error("The players of room {0} cannot be read: {1}", room.roomName, error.what());
    }
}

void RoomListView::ResetSelectedRoomDetails() {
    if (roomDetailParent) roomDetailParent->SetActive(false);
    m_SelectedRoomDetails = {};
    for (const Ref<SceneObject>& line : m_PlayerItemList) {
        if (line) line->Destroy();
    }
    m_PlayerItemList.clear();
}

// The password prompt

void RoomJoinView::OnViewCreate() {
    m_PartyService = &Asset<PartyServiceData>()->Service();
    m_PartyService->partyUpdateAction.Add(this, &RoomJoinView::OnPartyUpdated);
}

void RoomJoinView::OnDestroy() {
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &RoomJoinView::OnPartyUpdated);
    VelkorDataView::OnDestroy();
}

void RoomJoinView::OnDataShown(const RoomJoinViewData& data) {
    if (data.roomDetail) m_RoomDetails = *data.roomDetail;
    roomNameText->SetText(m_RoomDetails.roomName);
    // The field is emptied on each showing, so a password typed for one room is not carried over
    // to the next.
    roomPassword->SetText("");
}

void RoomJoinView::OnJoinRoom() {
    // RoomCreateView trims the password in the same way when it sets one. Both sides must keep
    // doing so: " abc " is stored as "abc" and typed as "abc", and the two match.
    const std::string password = Trim(roomPassword->GetText());
    if (password.empty()) return ShowError("Enter Password message");
    m_IsJoining = true;
    Rooms().onRoomJoined = {this, &RoomJoinView::OnRoomJoined};
    Rooms().onRoomJoinFail = {this, &RoomJoinView::OnRoomJoinFail};
    Asset(Events::Processing)->Raise(true);
    // The room service compares it with the room's own and lets the player in or not.
    Relay().JoinRoom(m_RoomDetails.roomName, password);
}

void RoomJoinView::OnRoomJoined(bool isStarted) {
    if (!std::exchange(m_IsJoining, false)) return;
    Asset(Events::Processing)->Raise(false);
    Hide(false, false);
    if (!isStarted) ContextUIManager()->ShowView<PlayersInRoomView>();
}

void RoomJoinView::OnRoomJoinFail() {
    if (!std::exchange(m_IsJoining, false)) return;
    // Any failure, a wrong password included, shows its message and closes the prompt, so another
    // attempt starts again from the room's row.
    ShowJoinFailure();
    Hide(false, false);
}

void RoomJoinView::OnBack() {
    Hide(false, false);
}

void RoomJoinView::OnPartyUpdated() {
    if (!IsOpen()) return;
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

// Creating a room

void RoomCreateView::OnViewCreate() {
    m_PartyService = &Asset<PartyServiceData>()->Service();
    m_PartyService->partyUpdateAction.Add(this, &RoomCreateView::OnPartyUpdated);
    roomTypeGroupHandler->onTabSelect.Add(this, &RoomCreateView::OnRoomTypeSelect);
    numberOfPlayersGroupHandler->onTabSelect.Add(this, &RoomCreateView::OnNumberOfPlayerSelect);
    mapTypeGroupHandler->onTabSelect.Add(this, &RoomCreateView::OnSelectMap);
    // Gives a new screen the lite map, the first tab. The choice lives in a shared asset that
    // tapping a room in the list also changes, so OnViewShown reads it back instead of assuming
    // the first tab.
    m_SelectedMapTypeData->SetSelectedMap(GameplayMapType::HighwayLite);
}

void RoomCreateView::OnDestroy() {
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &RoomCreateView::OnPartyUpdated);
    VelkorBaseView::OnDestroy();
}

// Turns a tab of the size group into a player limit. The first size comes from the remote settings
// and the third from the network manager's tuning, with 12 as its fallback if there is no manager;
// 0 marks an unknown tab, which OnNumberOfPlayerSelect does not pass on.
int RoomCreateView::RoomSizeOfTab(int index) const {
    switch (index) {
        case 0:
            return Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxDefaultPlayers;
        case 1:
            return MediumRoomSize;
        case 2:
            if (const auto manager = GetManager<RelayNetworkManager>())
                return manager->Tuning().maxPlayersInRoomCreation;
            return MediumRoomSize;
        default:
            return 0;
    }
}

void RoomCreateView::OnViewShown() {
    // The remembered indexes must agree with the tabs highlighted below, because the select
    // handlers ignore a tab equal to the remembered one. A stale index of 1 would make the first
    // tap on the second tab do nothing.
    m_LastSelectedIndexRoomType = 0;
    m_LastSelectedIndexNumberOfPlayer = 0;
    m_IsPublicRoom = true;
    passwordParent->SetActive(false);
    roomTypeGroupHandler->HighlightSelectedTab(0);
    numberOfPlayersGroupHandler->HighlightSelectedTab(0);
    // The size shown as chosen is the size the room gets.
    Asset(Events::SetRoomPlayerMaxLimit)->Raise(RoomSizeOfTab(0));
    int mapTab = 0;
    // This is the inverse of TabMaps in OnSelectMap: lite is 0, the default highway 1 and the city
    // 2. The two have to change together, or the highlighted tab would name a different map from
    // the one in use.
    if (m_SelectedMapTypeData->SelectedMap() == GameplayMapType::HighwayDefault) mapTab = 1;
    if (m_SelectedMapTypeData->SelectedMap() == GameplayMapType::CityMap) mapTab = 2;
    mapTypeGroupHandler->HighlightSelectedTab(mapTab);
}

void RoomCreateView::OnRoomTypeSelect(int index) {
    if (index == m_LastSelectedIndexRoomType) return;
    m_IsPublicRoom = index == 0;
    passwordParent->SetActive(!m_IsPublicRoom);
    // Going back to public wipes the password, so returning to private starts with an empty field
    // and OnCreateRoom asks for one again.
    if (m_IsPublicRoom) roomPassword->SetText("");
    m_LastSelectedIndexRoomType = index;
}

void RoomCreateView::OnNumberOfPlayerSelect(int index) {
    if (index == m_LastSelectedIndexNumberOfPlayer) return;
    if (const int size = RoomSizeOfTab(index); size > 0) Asset(Events::SetRoomPlayerMaxLimit)->Raise(size);
    m_LastSelectedIndexNumberOfPlayer = index;
}

void RoomCreateView::OnSelectMap(int index) {
    static constexpr GameplayMapType TabMaps[] = {GameplayMapType::HighwayLite, GameplayMapType::HighwayDefault,
                                                  GameplayMapType::CityMap};
    if (index >= 0 && index < 3) m_SelectedMapTypeData->SetSelectedMap(TabMaps[index]);
}

void RoomCreateView::OnEndEditRoomName() {
    // Runs of blanks shrink and tags go, and the bad-word filter has its say, as for every name the player types.
    roomName->SetText(GetFilteredRoomName(UserInputUtil::ReCorrectText(roomName->GetText(), 3)));
}

std::string RoomCreateView::GetFilteredRoomName(std::string_view name) const {
    return Asset<BadWordData>()->GetBadWordFilteredString(name);
}

void RoomCreateView::OnCreateRoom() {
    // The name is cleaned here as well, because the button may be pressed without the edit-end
    // handler having run. The text is read back from the field afterwards, so the checks see the
    // cleaned name.
    OnEndEditRoomName();
    const std::string name = Trim(roomName->GetText());
    const std::string password = Trim(roomPassword->GetText());
    if (name.empty()) return ShowError("Please enter room name");
    if (!m_IsPublicRoom && password.empty()) return ShowError("Enter Password message");
    // The room is created in the advert's callback, whose results are ignored, so the request goes
    // out however the advert ended. Name and password are captured by value because the callback
    // may run after this method has returned.
    Asset<ShowInterstitialAdsEvent>()->Raise(
        {.adResponse = {this,
                        [this, name, password](bool, bool, const std::string&) {
                            m_IsCreating = true;
                            Rooms().onRoomCreateFail = {this, &RoomCreateView::OnRoomCreateFail};
                            // Creation also ends in a join: onRoomJoined is the success signal, so
                            // a failed join is reported as a failed creation. The flag lets just
                            // one message through if both failures arrive.
                            Rooms().onRoomJoinFail = {this, &RoomCreateView::OnRoomCreateFail};
                            Rooms().onRoomJoined = {this, &RoomCreateView::OnRoomJoined};
                            Asset(Events::Processing)->Raise(true);
                            Relay().CreateRoom(Relay().GetRoomCreateProperty(name, m_IsPublicRoom ? "" : password));
                        }},
         .placement = "on_create_room"});
}

void RoomCreateView::OnRoomCreateFail() {
    if (std::exchange(m_IsCreating, false)) ShowError("Room Creation Failed");
}

void RoomCreateView::OnRoomJoined(bool isStarted) {
    if (!std::exchange(m_IsCreating, false)) return;
    Asset(Events::Processing)->Raise(false);
    Hide(false, false);
    if (!isStarted) ContextUIManager()->ShowView<PlayersInRoomView>();
}

void RoomCreateView::OnBack() {
    Hide(false, false);
}

void RoomCreateView::OnPartyUpdated() {
    // Only closes itself; unlike the list and the password prompt, it opens no other view.
    if (IsOpen()) Hide(false, false);
}

// The waiting room

void PlayersInRoomView::OnViewCreate() {
    m_PartyService = &Asset<PartyServiceData>()->Service();
    m_PartyService->partyUpdateAction.Add(this, &PlayersInRoomView::OnPartyUpdated);
}

void PlayersInRoomView::OnDestroy() {
    if (m_PartyService) m_PartyService->partyUpdateAction.Remove(this, &PlayersInRoomView::OnPartyUpdated);
    for (const Ref<PlayersInRoomItem>& line : m_PlayerItemList) {
        if (line) line->Object().Destroy();
    }
    VelkorBaseView::OnDestroy();
}

void PlayersInRoomView::OnViewShown() {
    // Clears the mark left by an earlier OnLeaveRoom. If it stayed set, a later removal from a
    // room would not hide this view in OnLeftRoom.
    m_IsLeaving = false;
    Rooms().onMemberUpdate = {this, &PlayersInRoomView::RefreshAllPlayerItems};
    Rooms().onRoomMasterClientSwitch = {this, &PlayersInRoomView::OnMasterPlayerSwitched};
    Rooms().onLeftRoom = {this, &PlayersInRoomView::OnLeftRoom};
    m_RoomName = Rooms().RoomName();
    // The friends' list needs the room's name before an invite is sent, since OnInviteFriendInRoom
    // writes this stored name into its message.
    if (onlineFriendsContentHandler) onlineFriendsContentHandler->SetRoomData(m_RoomName);
    roomNameText->SetText(m_RoomName);
    RefreshAllPlayerItems();
    createButton->SetActive(Relay().IsMasterPlayer());
    // Sharing to the global channel is offered to the master of a public room only. This is
    // decided on showing; OnMasterPlayerSwitched updates the start and kick buttons but not this
    // one.
    if (shareButtonParent) shareButtonParent->SetActive(Relay().IsMasterPlayer() && !Relay().IsPrivateRoom());
}

void PlayersInRoomView::OnGlobalChatShare() {
    // One invitation is let through; further presses end here with a message, which keeps the
    // player from flooding the global channel. The flag is set after the message has been raised.
    if (m_IsRoomInviteShared) return ShowError("Invitation Already Sent");
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    auto message = std::make_shared<ChannelRoomInviteMessage>();
    message->roomName = Rooms().RoomName();
    message->senderId = player.playerBackendId;
    message->senderName = player.playerName;
    message->msgTime = DateTime::UtcNow();
    message->inviteMsg = Localized(roomInviteMessages[Random::Range(0, static_cast<int>(roomInviteMessages.size()))]);
    message->playerTagData = ToJson(player.playerTagData);
    message->avatarUrl = player.profileAvatarUrl;
    Asset<SendChannelMessageScriptableEvent>()->Raise(
        {.channelName = Constant::GlobalChannel, .chatMessage = message, .sendWithoutSubscribe = true});
    m_IsRoomInviteShared = true;
    GlobalUI()->ShowMessageView(MessageType::Information, "", Localized("Invite Sent Successfully"));
}

void PlayersInRoomView::OnGeneralShare() {
    GlobalUI()->ShowComingSoonToast();
}

// Rebuilds every line from the current members instead of patching the old ones, so indexes and
// row backgrounds stay in sequence after someone leaves.
void PlayersInRoomView::RefreshAllPlayerItems() {
    // The client's nickname is compared with member user ids, so it has to carry the player's id
    // and not the displayed name. Otherwise no line would count as the player's own and the master
    // would see a kick button on it.
    const std::string ownId = Relay().Client().NickName();
    const bool isMaster = Relay().IsMasterPlayer();
    for (const Ref<PlayersInRoomItem>& line : m_PlayerItemList) {
        if (line) line->Object().Destroy();
    }
    m_PlayerItemList.clear();
    int index = 0;
    for (const OnlineUserModel& member : Rooms().RoomMembers()) {
        const Ref<SceneObject> object = Copy(*playerItem, playerItemParent);
        const Ref<PlayersInRoomItem> line = object->GetComponent<PlayersInRoomItem>();
        line->InitData(index++, member, member.userId == ownId, isMaster,
                       {this, &PlayersInRoomView::KickPlayerFromRoom});
        m_PlayerItemList.push_back(line);
    }
}

void PlayersInRoomView::OnMasterPlayerSwitched() {
    const bool isMaster = Relay().IsMasterPlayer();
    createButton->SetActive(isMaster);
    for (const Ref<PlayersInRoomItem>& line : m_PlayerItemList) {
        if (line) line->SetKickButton(isMaster);
    }
}

void PlayersInRoomView::OnStartGame() {
    Relay().StartMultiPlayerGame();
}

void PlayersInRoomView::KickPlayerFromRoom(const std::string& userId) {
    // The room service removes the member, and only at its master's word.
    if (const int actor = Rooms().ActorOf(userId); actor != 0) Relay().KickPlayer(actor);
}

// Handles leaving that the player did not ask for here, as well as the echo of OnLeaveRoom. A
// closed view reacts only to a kick, which the player must be told about wherever they are.
void PlayersInRoomView::OnLeftRoom() {
    const bool isKicked = Relay().Client().LastLeftCause() == "Kicked";
    if (!IsOpen() && !isKicked) return;
    // OnLeaveRoom has already hidden the view when its flag is set, so it is not hidden twice. The
    // check that follows keeps a second room list from being opened on top of an existing one.
    if (!m_IsLeaving) Hide(false, false);
    if (!ContextUIManager()->GetViewContainer().HasView(TypeId::Of<RoomListView>()))
        ContextUIManager()->ShowView<RoomListView>();
    if (isKicked) ShowError("Admin Room Removal");
}

void PlayersInRoomView::OnLeaveRoom() {
    // Set before LeaveRoom, because OnLeftRoom reads it when the room reports the departure.
    m_IsLeaving = true;
    Hide(false, false);
    Relay().LeaveRoom();
    if (!ContextUIManager()->GetViewContainer().HasView(TypeId::Of<RoomListView>()))
        ContextUIManager()->ShowView<RoomListView>();
}

void PlayersInRoomView::OnPartyUpdated() {
    if (IsOpen()) OnLeaveRoom();
}

}  // namespace NORV::Velkor

namespace NORV::Velkor {

// Online friends

void OnlineFriendsContentItem::InitializeItem(const FriendProfile& profile, OnlineFriendsContentHandler& handler,
                                              int index) {
    m_FriendId = profile.friendBackendId;
    m_OnlineFriendsContentHandler = &handler;
    bool isInRoom = false;
    // A friend who already sits in the room gets no invite button. Membership is read when the
    // cell is filled, so it reflects that moment and not later arrivals.
    for (const OnlineUserModel& member : Rooms().RoomMembers()) isInRoom = isInRoom || member.userId == m_FriendId;
    inviteFriendButton->SetActive(!isInRoom);
    Object().SetActive(true);
    friendName->SetText(ShownPlayerName(profile.friendName));
    if (profileModel) profileModel->SetProfile(profile.friendBackendId, &profile.playerTagData, profile.avatarUrl);
}

void OnlineFriendsContentItem::InviteFriendInMap() {
    if (m_OnlineFriendsContentHandler) m_OnlineFriendsContentHandler->OnInviteFriendInRoom(m_FriendId);
}

void OnlineFriendsContentHandler::OnEnable() {
    Asset<FriendsData>()->friendDataUpdated.Add(this, &OnlineFriendsContentHandler::InitializeItems);
    InitializeItems();
}

void OnlineFriendsContentHandler::OnDisable() {
    Asset<FriendsData>()->friendDataUpdated.Remove(this, &OnlineFriendsContentHandler::InitializeItems);
}

void OnlineFriendsContentHandler::InitializeItems() {
    // The list is stored before the count is set and the cells refilled, since ProvideData reads
    // the friends from it by index. An empty result turns on the notice that nobody was found.
    m_OnlineFriends = Asset<FriendsData>()->GetFriendsByStatus(PlayerStatus::Online);
    if (noPlayerFound) noPlayerFound->SetActive(m_OnlineFriends.empty());
    List().SetTotalCount(static_cast<int>(m_OnlineFriends.size()));
    List().RefillCells();
}

void OnlineFriendsContentHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<OnlineFriendsContentItem> item = cell.GetComponent<OnlineFriendsContentItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (index >= 0 && index < std::ssize(m_OnlineFriends))
        cached->second->InitializeItem(m_OnlineFriends[index], *this, index);
}

// The invitation is registered with the room service before the chat message goes out, so the
// friend cannot accept before the request to admit them has been sent.
void OnlineFriendsContentHandler::OnInviteFriendInRoom(const std::string& userId) {
    // The room service admits the friend once, without the password; the message tells the friend.
    Relay().InvitePlayer(userId);
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    auto message = std::make_shared<PrivateRoomInviteMessage>();
    message->roomName = m_RoomName;
    // The map travels as the enum's name; RoomInviteView turns it back with ParseEnum when the
    // friend accepts.
    message->map = EnumName(Asset<SelectedMapTypeData>()->SelectedMap());
    message->playerTagData = ToJson(player.playerTagData);
    message->avatarUrl = player.profileAvatarUrl;
    message->senderName = player.playerName;
    message->senderId = player.playerBackendId;
    // Without a chat service the message is skipped, though the invitation to the room service has
    // already been made.
    if (const Ref<InAppChatService> chat = Asset<InAppChatServiceData>()->Value()) {
        chat->SendPrivateMessage(userId, message, true);
    }
}

// The invitation

std::string RoomInviteView::TimerText(double secondsLeft) {
    return FormatSecondsLeft(secondsLeft);
}

void RoomInviteView::OnDataShown(const RoomInviteViewData& data) {
    m_ActionTaken = false;
    m_PrivateRoomInviteMessage = data.inviteMessage;
    // Without a message there is nothing to show or accept, so the view closes before anything
    // below reads it.
    if (!m_PrivateRoomInviteMessage) return Hide(false, false);
    playerNameText->SetText(ShownPlayerName(m_PrivateRoomInviteMessage->senderName));
    if (baseProfileModel) {
        // The inviter's tag may be anything; one that cannot be read shows none.
        std::optional<PlayerTagData> tag;
        try {
            tag = FromJson<PlayerTagData>(m_PrivateRoomInviteMessage->playerTagData);
        } catch (const std::exception& error) {
            Log::Error("The tag of {0} cannot be read: {1}", m_PrivateRoomInviteMessage->senderId, error.what());
        }
        baseProfileModel->SetProfile(m_PrivateRoomInviteMessage->senderId, tag ? &*tag : nullptr,
                                     m_PrivateRoomInviteMessage->avatarUrl);
    }
    // A second invitation can arrive while the first is still counting down. The old countdown is
    // stopped, or it would close the new invitation too early.
    m_CountDown.Stop();
    m_CountDown = StartRoutine(CountDown());
}

Routine RoomInviteView::CountDown() {
    // Unscaled time keeps the countdown running when the game is slowed or paused. With 2 seconds
    // and half-second frames the text would be made from 2, 1.5, 1 and 0.5, and the line after the
    // loop writes the final 0.
    for (double left = InviteSeconds; left > 0; left -= Time::UnscaledDelta()) {
        popupTimerText->SetText(TimerText(left));
        co_await NextFrame();
    }
    popupTimerText->SetText(TimerText(0));
    // After the player has accepted, the view stays open past zero and waits for the join's
    // answer, which closes it.
    if (!m_ActionTaken) Hide(false, false);
}

void RoomInviteView::OnDisable() {
    m_CountDown.Stop();
}

// Accepting can take three routes to the join: leave the party and join once that is done, join at
// once if in no room, or leave the current room and join when the lobby is reached again.
void RoomInviteView::OnAffirmativeClicked() {
    if (!m_PrivateRoomInviteMessage) return;
    m_ActionTaken = true;
    // The room's map is selected ahead of the join, so that play loads it. A name that matches no
    // map leaves the present selection as it is.
    if (const auto map = ParseEnum<GameplayMapType>(m_PrivateRoomInviteMessage->map)) {
        Asset<SelectedMapTypeData>()->SetSelectedMap(*map);
    }
    Rooms().onRoomJoined = {this, &RoomInviteView::OnRoomJoined};
    Rooms().onRoomJoinFail = {this, &RoomInviteView::OnRoomJoinFail};
    Asset(Events::Processing)->Raise(true);
    const std::string room = m_PrivateRoomInviteMessage->roomName;
    PartyService& party = Asset<PartyServiceData>()->Service();
    if (party.IsInParty()) {
        // The listener is added before LeaveParty, so the departure cannot be missed. OnPartyLeft
        // then continues with the join.
        party.partyLeftAction.Add(this, &RoomInviteView::OnPartyLeft);
        return party.LeaveParty();
    }
    if (IsBlank(Rooms().RoomName())) return Relay().JoinRoom(room, "");
    // The room name is captured by value, because the callback runs after this method has
    // returned. It is set before LeaveRoom, whose completion brings the client back to the lobby.
    Relay().onLobbyJoined = {this, [room] { Relay().JoinRoom(room, ""); }};
    Relay().LeaveRoom();
}

void RoomInviteView::OnPartyLeft(const std::string& partyId) {
    // Removes itself first, so it acts once per acceptance. If it stayed registered, leaving a
    // party later would join the old invitation's room.
    Asset<PartyServiceData>()->Service().partyLeftAction.Remove(this, &RoomInviteView::OnPartyLeft);
    if (m_PrivateRoomInviteMessage) Relay().JoinRoom(m_PrivateRoomInviteMessage->roomName, "");
}

void RoomInviteView::OnNegativeClicked() {
    Hide(false, false);
}

void RoomInviteView::OnRoomJoined(bool isStarted) {
    Asset(Events::Processing)->Raise(false);
    Hide(false, false);
    if (!isStarted) MainUI()->ShowView<PlayersInRoomView>();
}

void RoomInviteView::OnRoomJoinFail() {
    Asset(Events::Processing)->Raise(false);
    // Unlike the list and the password prompt, a failed invitation gets one general notice
    // whatever the failure code was.
    GlobalUI()->ShowToastMessageView("SOMETHING WENT WRONG", MessageType::Information);
    Hide(false, false);
}

}  // namespace NORV::Velkor
