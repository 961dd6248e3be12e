/*
 * Runs the screen on which a player creates, edits or deletes their own game server room. On
 * opening it sets default tabs and asks for the player's room; the answer either fills the widgets
 * from the stored room and turns on edit mode, or sets up a new room according to the active
 * career. Each request is held in an optional member, listened to, raised through the event
 * collection and dropped when its answer arrives. In edit mode the handlers of fields, tabs and
 * leaders end in SetCanUpdateRoomButton, which enables Update only while the screen differs from
 * the stored room.
 */
#include "ui/screens/lobby/game_server_room_setup_view.h"

#include "ui/screens/lobby/game_server_room_list_items.h"

#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "core/utility/user_input_util.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/game_server_rooms.h"
#include "online/data/selected_map_type_data.h"
#include "online/game_server/game_server_util.h"
#include "platform/base/enum_names.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/input_field.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "social/data/bad_word_data.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/lobby/add_leaders_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// These indexes must match the order in which the layout adds the tabs.
constexpr int PrivateTab = 1;
constexpr int OnTab = 0, OffTab = 1;
constexpr int BothCareersTab = 0, DriftersOnlyTab = 1;
// Used when enough sizes are listed; ShowRoomSizes lowers it for a shorter list.
constexpr int DefaultRoomSizeTab = 2;
constexpr std::string_view DriftersOnlyMode = "Drifters";

// Null when the player config holds no room, so callers check it before use. The pointer is looked
// up afresh by each method and not kept, since the room may change between events.
OwnGameServerRoom* StoredRoom() {
    return Asset<PlayerConfigScriptableData>()->Value().ownGameServerRoom.get();
}

// The stored leader ids as one text, empty when the room has no such property.
std::string StoredLeaderText(const OwnGameServerRoom& room) {
    RealtimeMultiplayer::FixedString128Bytes leaders;
    return room.gameServerRoom.customRoomProperty.TryGetValue(LeadersPropertyKey, leaders) ? leaders.ToString() : "";
}

}  // namespace

// A leader slot

void GameServerAssignedLeaderProfile::SetItemData(const FriendProfile& profile, Ref<GameServerRoomSetupView> view) {
    m_LeaderProfile = profile;
    m_RoomSetupView = view;
    baseProfileModel->SetProfile(profile.friendBackendId, &profile.playerTagData, profile.avatarUrl);
    m_IsItemInUse = true;
    leaderName->SetText(ShownPlayerName(profile.friendName));
    Object().SetActive(true);
}

// The slot is only hidden and marked free; it stays in the view's list, where OnLeaderAssigned
// reuses it. The mark must be cleared before the view is told, because the view then compares the
// leaders still in use with the stored ones.
void GameServerAssignedLeaderProfile::OnRemoveLeader() {
    Object().SetActive(false);
    m_IsItemInUse = false;
    if (m_RoomSetupView) m_RoomSetupView->OnRemoveLeader(m_LeaderProfile);
}

// Opening

void GameServerRoomSetupView::OnViewShown() {
    // Index 0 means a public room, challenges on, wanted system on and both careers.
    // SetEditRoomMode relies on the first two and selects a tab only where the stored room
    // differs.
    for (const Ref<TabGroupHandler>& tabs : {roomType, challengeMode, wantedSystemMode, careerAccess}) {
        tabs->HighlightSelectedTab(0);
    }
    mapEnvironmentType->HighlightSelectedTab(static_cast<int>(GameplayMapType::CityMap));
    drifterOnlyGatheringMap->SetActive(false);
    passwordFieldRect->SetActive(false);
    ShowRoomSizes();

    m_GetOwnRoomEventArg.emplace();
    // Counts the spinner raised for this fetch, so that it can be lowered exactly once, by the
    // answer or by OnDestroy.
    ++m_SpinnerCount;
    Asset(Events::Processing)->Raise(true);
    // Listening starts before the request is raised, so an answer that came during the raise would
    // not be missed.
    m_GetOwnRoomEventArg->OnGetOwnRoomResponse->AddListener(this, &GameServerRoomSetupView::OnGetOwnRoomResponse);
    Asset<GameServerEventCollection>()->GetOwnRoom.Raise(Sent(*m_GetOwnRoomEventArg));
}

// Labels one tab for each listed size and hides the rest. Sizes beyond the number of tabs are not
// offered.
void GameServerRoomSetupView::ShowRoomSizes() {
    const std::vector<int>& sizes = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.gameServerRoomSize;
    for (int index = 0; index < std::ssize(roomSizeTabs); ++index) {
        const bool isOffered = index < std::ssize(sizes);
        if (isOffered) roomSizeTabs[index]->label->SetText(std::to_string(sizes[index]));
        roomSizeTabs[index]->Object().SetActive(isOffered);
    }
    // Keeps the default within the list: five sizes give tab 2, two sizes give tab 1, and an empty
    // list gives 0 instead of -1.
    numberMaxOfPlayers->HighlightSelectedTab(
        std::min<int>(DefaultRoomSizeTab, std::max<int>(0, std::ssize(sizes) - 1)));
}

void GameServerRoomSetupView::OnGetOwnRoomResponse(const GetOwnRoomEventResponse& response) {
    if (m_GetOwnRoomEventArg) m_GetOwnRoomEventArg->OnGetOwnRoomResponse->RemoveListeners(this);
    m_GetOwnRoomEventArg.reset();
    // Lowers the spinner if it is still counted. The zero check keeps a second call from taking
    // away a spinner that some other request raised.
    const auto hideSpinner = [this] {
        if (m_SpinnerCount == 0) return;
        --m_SpinnerCount;
        Asset(Events::Processing)->Raise(false);
    };
    OwnGameServerRoom* own = StoredRoom();
    // Both are needed: a successful answer without a stored room is handled as if there were no
    // room to edit.
    if (response.isSuccess && own) {
        Log::Info("Got Room You Can Edit Room.");
        SetEditRoomMode();
        if (own->isFetchedAssignedLeaderProfiles) {
            SetLeaderProfiles(true);
            hideSpinner();
        } else {
            // The profiles are still on their way, so the spinner stays up until they arrive. The
            // room's other settings are already on screen by then.
            own->onLeaderProfilesFetched = {this,
                                            [this, hideSpinner](bool isFetched, const std::vector<FriendProfile>&) {
                                                SetLeaderProfiles(isFetched);
                                                hideSpinner();
                                            }};
        }
        return;
    }
    // The active career decides who may join. A drifter gets a drifters-only room with the wanted
    // system off and locked; police get a room for both careers with the wanted system on. Any
    // other career keeps the defaults.
    switch (Asset<CareerData>()->GetActiveCareerType()) {
        case CareerType::Drifter:
            careerAccess->OnSelectTab(DriftersOnlyTab);
            wantedSystemMode->OnSelectTab(OffTab);
            wantedSystemLockIcon->SetActive(true);
            policeLockIcon->SetActive(true);
            break;
        case CareerType::Police:
            careerAccess->OnSelectTab(BothCareersTab);
            wantedSystemMode->OnSelectTab(OnTab);
            drifterLockIcon->SetActive(true);
            break;
        default:
            break;
    }
    hideSpinner();
    Log::Info("Didnt Get Room You Can Create Room.");
    numberMaxOfPlayers->OnSelectTab(numberMaxOfPlayers->SelectedIndex());
    mapEnvironmentType->OnSelectTab(static_cast<int>(GameplayMapType::CityMap));
}

// Fills the screen from the stored room, which the caller must have checked for null.
void GameServerRoomSetupView::SetEditRoomMode() {
    const OwnGameServerRoom& own = *StoredRoom();
    // Set before any tab is selected, because the tab handlers choose between the rules for a
    // stored room and for a new one by this flag.
    m_IsEditMode = true;
    titleText->SetText(Localized("Edit Room"));
    for (const Ref<SceneObject>& shown : showOnEditMode) shown->SetActive(true);
    for (const Ref<SceneObject>& hidden : hideOnEditMode) hidden->SetActive(false);
    for (const Ref<CanvasGroup>& locked : lockOnEditMode) {
        locked->SetInteractable(false);
        locked->SetAlpha(0.6f);
    }
    roomNameInputField->SetTextWithoutNotify(own.gameServerRoom.gameName.View());
    // The size cannot be changed, but it is shown as it is.
    const std::vector<int>& sizes = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.gameServerRoomSize;
    // The tab is found by value: a room for 20 with sizes 10, 20 and 30 highlights tab 1. A size
    // no longer listed leaves the default tab highlighted.
    if (const auto size = std::ranges::find(sizes, own.gameServerRoom.maxPlayers); size != sizes.end()) {
        numberMaxOfPlayers->HighlightSelectedTab(static_cast<int>(size - sizes.begin()));
    }
    // A map name that does not parse leaves the tab set in OnViewShown.
    if (const auto map = ParseEnum<GameplayMapType>(own.gameServerRoom.environment.View())) {
        mapEnvironmentType->OnSelectTab(static_cast<int>(*map));
    }
    if (own.isPrivateRoom) {
        roomType->OnSelectTab(PrivateTab);
        passwordFieldRect->SetActive(true);
    }
    if (!own.isChallengeEnable) challengeMode->OnSelectTab(OffTab);
    wantedSystemMode->OnSelectTab(own.isWantedSystemEnable ? OnTab : OffTab);
    if (own.gameServerRoom.gameMode == DriftersOnlyMode) {
        careerAccess->OnSelectTab(DriftersOnlyTab);
        wantedSystemMode->OnSelectTab(OffTab);
        wantedSystemLockIcon->SetActive(true);
    } else {
        careerAccess->OnSelectTab(BothCareersTab);
    }
    // Comes last because the selections above can run handlers that enable the button, though the
    // player has changed nothing yet.
    updateRoomButton->SetInteractable(false);
}

// Gives a slot to each stored leader, those with profiles first. With leaders 7 and 9 and a
// profile only for 7, the first slot shows the name and the second shows "#9".
void GameServerRoomSetupView::SetLeaderProfiles(bool isFetched) {
    const OwnGameServerRoom* own = StoredRoom();
    // This can run long after the room was read, once the profiles arrive, so the room is looked
    // up and checked again.
    if (!own) return;
    for (const FriendProfile& profile : own->assignedLeaderProfiles) OnLeaderAssigned(profile);
    // A leader whose profile could not be fetched stays a leader: shown by id, and sent back with the others.
    for (const std::string& id : GameServerUtil::ConvertLeaderStringToList(StoredLeaderText(*own))) {
        const bool isShown = std::ranges::any_of(
            own->assignedLeaderProfiles, [&](const FriendProfile& profile) { return profile.friendBackendId == id; });
        if (!isShown) OnLeaderAssigned({.friendBackendId = id, .friendName = "#" + id});
    }
    if (!isFetched) Log::Error("The room's leaders could not be fetched; showing them by id.");
}

// Create, update and delete

void GameServerRoomSetupView::OnCreateRoom() {
    // The checks for blank input return before the spinner is raised, so a refused form leaves
    // nothing to undo.
    if (IsBlank(roomNameInputField->GetText())) {
        return GlobalUI()->ShowToastMessageView("Please enter room name", MessageType::Error);
    }
    const std::string name =
        Asset<BadWordData>()->GetBadWordFilteredString(UserInputUtil::ReCorrectText(roomNameInputField->GetText(), 3));
    CreateRoomEventArg request{.roomName = name};
    if (roomType->SelectedIndex() == PrivateTab) {
        if (IsBlank(roomPasswordInputField->GetText())) {
            return GlobalUI()->ShowToastMessageView("Enter Password message", MessageType::Error);
        }
        // A joiner's password is trimmed before it is sent, so this one must be too.
        request.roomPassword = Trim(roomPasswordInputField->GetText());
    }
    request.isDrifterOnly = careerAccess->SelectedIndex() == DriftersOnlyTab;
    request.currentRoomSizeIndex = numberMaxOfPlayers->SelectedIndex();
    // An index of -1 would be no map, so it is raised to 0. The map travels by its enum name,
    // which SetEditRoomMode parses back.
    request.environment = EnumName(static_cast<GameplayMapType>(std::max(0, mapEnvironmentType->SelectedIndex())));
    request.assignedLeaderProfiles = LeadersInUse();
    request.isChallengeEnable = challengeMode->SelectedIndex() == OnTab;
    request.isWantedSystemEnable = wantedSystemMode->SelectedIndex() == OnTab;

    // Stops listening to an earlier request before it is replaced, so a late answer to it is not
    // taken for an answer to this one.
    if (m_CreateRoomEventArg) m_CreateRoomEventArg->OnCreateRoomResponse->RemoveListeners(this);
    // The request moves into the member before the listener is added, so that the listener sits on
    // the very event that is sent and the request outlives this call.
    m_CreateRoomEventArg = std::move(request);
    Asset(Events::Processing)->Raise(true);
    m_CreateRoomEventArg->OnCreateRoomResponse->AddListener(this, &GameServerRoomSetupView::OnRoomCreateResponse);
    Asset<GameServerEventCollection>()->CreateRoom.Raise(Sent(*m_CreateRoomEventArg));
}

void GameServerRoomSetupView::OnRoomCreateResponse(const CreateRoomEventResponse& response) {
    Asset(Events::Processing)->Raise(false);
    if (m_CreateRoomEventArg) m_CreateRoomEventArg->OnCreateRoomResponse->RemoveListeners(this);
    m_CreateRoomEventArg.reset();
    // Closes only on success. After a failure the screen stays open with what was typed, so the
    // player can try again.
    if (response.isCreatedRoom) return CloseItself();
    const bool isServerFull = response.errorCode == "GAME_FULL";
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"),
                                Localized(isServerFull ? "Server Cannot Take Room" : "Room Creation Failed"));
}

// Size, map and career access are not sent, since edit mode locks them.
void GameServerRoomSetupView::OnApplyRoom() {
    const OwnGameServerRoom* own = StoredRoom();
    if (!own) return GlobalUI()->ShowToastMessageView("Something Went Wrong", MessageType::Error);
    if (IsBlank(roomNameInputField->GetText())) {
        return GlobalUI()->ShowToastMessageView("Please enter room name", MessageType::Error);
    }
    // Cleaned as on create: markup in a name would reach every other player's list.
    const std::string name =
        Asset<BadWordData>()->GetBadWordFilteredString(UserInputUtil::ReCorrectText(roomNameInputField->GetText(), 3));
    const bool isPrivate = roomType->SelectedIndex() == PrivateTab;
    UpdateRoomEventArg request{.roomName = name, .isPrivateRoom = isPrivate};
    const bool hasPassword = !IsBlank(roomPasswordInputField->GetText());
    // Only a public room turning private needs a password. A room that is already private may
    // leave the field blank, and the request then carries no new password.
    if (!own->isPrivateRoom && isPrivate && !hasPassword) {
        return GlobalUI()->ShowToastMessageView("Enter Password message", MessageType::Error);
    }
    // Text left in the field is ignored when the room is set to public.
    if (isPrivate && hasPassword) request.updatedPassword = Trim(roomPasswordInputField->GetText());
    request.isChallengeEnable = challengeMode->SelectedIndex() == OnTab;
    request.isWantedSystemEnable = wantedSystemMode->SelectedIndex() == OnTab;
    request.assignedLeaderProfiles = LeadersInUse();

    if (m_UpdateRoomEventArg) m_UpdateRoomEventArg->OnUpdateRoomResponse->RemoveListeners(this);
    m_UpdateRoomEventArg = std::move(request);
    Asset(Events::Processing)->Raise(true);
    m_UpdateRoomEventArg->OnUpdateRoomResponse->AddListener(this, &GameServerRoomSetupView::OnUpdatedRoomResponse);
    Asset<GameServerEventCollection>()->UpdateRoom.Raise(Sent(*m_UpdateRoomEventArg));
}

void GameServerRoomSetupView::OnUpdatedRoomResponse(const UpdateRoomEventResponse& response) {
    Asset(Events::Processing)->Raise(false);
    if (response.isRoomUpdated) {
        GlobalUI()->ShowToastMessageView("Room Updated Successfully", MessageType::Information);
    } else if (response.errorCode == "GAME_FULL") {
        GlobalUI()->ShowToastMessageView("Server Cannot Take Room", MessageType::Error);
    } else {
        GlobalUI()->ShowToastMessageView("Something Went Wrong", MessageType::Error);
    }
    if (m_UpdateRoomEventArg) m_UpdateRoomEventArg->OnUpdateRoomResponse->RemoveListeners(this);
    m_UpdateRoomEventArg.reset();
    CloseItself();
}

void GameServerRoomSetupView::OnDeleteRoom() {
    Asset(Events::Processing)->Raise(true);
    if (m_DeleteRoomEventArg) m_DeleteRoomEventArg->OnDeleteRoomResponse->RemoveListeners(this);
    m_DeleteRoomEventArg.emplace();
    m_DeleteRoomEventArg->OnDeleteRoomResponse->AddListener(this, &GameServerRoomSetupView::OnDeleteRoomResponse);
    Asset<GameServerEventCollection>()->DeleteRoom.Raise(Sent(*m_DeleteRoomEventArg));
}

void GameServerRoomSetupView::OnDeleteRoomResponse(bool isDeleted) {
    Asset(Events::Processing)->Raise(false);
    if (m_DeleteRoomEventArg) m_DeleteRoomEventArg->OnDeleteRoomResponse->RemoveListeners(this);
    m_DeleteRoomEventArg.reset();
    // A failed deletion leaves the screen open on the room.
    if (!isDeleted) return GlobalUI()->ShowToastMessageView("Something Went Wrong", MessageType::Error);
    GlobalUI()->ShowToastMessageView("Room Deleted Successfully", MessageType::Information);
    CloseItself();
}

void GameServerRoomSetupView::OnBack() {
    CloseItself();
}

void GameServerRoomSetupView::OnCancelRoom() {
    CloseItself();
}

void GameServerRoomSetupView::CloseItself() {
    Hide(false, true);
}

// Leaders

int GameServerRoomSetupView::MaxRoomLeaders() const {
    return Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxRoomLeaders;
}

// Skips slots whose leader was removed, as they stay in the list for reuse.
std::vector<FriendProfile> GameServerRoomSetupView::LeadersInUse() const {
    std::vector<FriendProfile> leaders;
    for (const Ref<GameServerAssignedLeaderProfile>& slot : m_CachedLeaderProfiles) {
        if (slot->IsItemInUse()) leaders.push_back(slot->LeaderProfile());
    }
    return leaders;
}

void GameServerRoomSetupView::OnAssignLeader() {
    AddLeadersData data{.onLeaderAssigned = {this, &GameServerRoomSetupView::OnLeaderAssigned}};
    // Leaders already in a slot are passed along for the picker to ignore.
    if (!m_CachedLeaderProfiles.empty()) data.ignoreLeaders = LeadersInUse();
    ContextUIManager()->ShowView<AddLeadersView>(std::move(data));
}

// Puts a leader in the first free slot, or copies the template when none is free. Used both for
// the player's picks and for the stored leaders when a room is opened for editing.
void GameServerRoomSetupView::OnLeaderAssigned(const FriendProfile& profile) {
    const auto free = std::ranges::find_if(
        m_CachedLeaderProfiles, [](const Ref<GameServerAssignedLeaderProfile>& slot) { return !slot->IsItemInUse(); });
    const int maxLeaders = MaxRoomLeaders();
    if (free != m_CachedLeaderProfiles.end()) {
        (*free)->SetItemData(profile, this);
        (*free)->Object().SetAsLastSibling();
        // The card has just moved to the end of the row, so the button is moved after it to stay
        // last.
        addLeaderButton->Object().SetAsLastSibling();
        // Once as many slots exist as leaders are allowed, the button is shown only while one is
        // free. With a limit of 3, three slots and one of them emptied, filling it again hides the
        // button.
        if (std::ssize(m_CachedLeaderProfiles) >= maxLeaders) {
            addLeaderButton->Object().SetActive(
                std::ranges::any_of(m_CachedLeaderProfiles, [](const auto& slot) { return !slot->IsItemInUse(); }));
        }
    } else {
        const Ref<GameServerAssignedLeaderProfile> slot =
            Copy(leaderProfileItem->Object(), leaderProfileItem->Object().Parent())
                ->GetComponent<GameServerAssignedLeaderProfile>();
        slot->SetItemData(profile, this);
        slot->Object().SetAsLastSibling();
        addLeaderButton->Object().SetAsLastSibling();
        // The list only grows: removing a leader frees a slot but does not take it out. Its size
        // is thus the number of slots made, not of leaders in use.
        m_CachedLeaderProfiles.push_back(slot);
        if (std::ssize(m_CachedLeaderProfiles) >= maxLeaders) addLeaderButton->Object().SetActive(false);
    }
    SetCanUpdateRoomButton();
}

void GameServerRoomSetupView::OnRemoveLeader(const FriendProfile&) {
    // The list still counts the slot just freed, hence the minus one: with 3 slots and a limit of
    // 3, 2 is below 3 and the hidden button comes back.
    if (!addLeaderButton->Object().IsActive() && std::ssize(m_CachedLeaderProfiles) - 1 < MaxRoomLeaders()) {
        addLeaderButton->Object().SetActive(true);
    }
    SetCanUpdateRoomButton();
}

// Tabs and fields

void GameServerRoomSetupView::OnChangeRoomType(int index) {
    passwordFieldRect->SetActive(index == PrivateTab);
    if (m_IsEditMode) SetCanUpdateRoomButton();
}

void GameServerRoomSetupView::OnChangeChallengeMode(int) {
    SetCanUpdateRoomButton();
}

void GameServerRoomSetupView::OnRoomNameChange(const std::string&) {
    SetCanUpdateRoomButton();
}

void GameServerRoomSetupView::OnPasswordChange(const std::string&) {
    SetCanUpdateRoomButton();
}

void GameServerRoomSetupView::OnChangeWantedSystemMode(int index) {
    // Turning the system on is refused for a stored drifters-only room, and for a new room while
    // the player is a drifter. Both cases put the marker back on Off and tell the player why.
    if (index == OnTab) {
        const OwnGameServerRoom* own = StoredRoom();
        if (m_IsEditMode && own && own->gameServerRoom.gameMode == DriftersOnlyMode) {
            wantedSystemMode->HighlightSelectedTab(OffTab);
            GlobalUI()->ShowMessageView(MessageType::Error, Localized("Drifter Only Mode"),
                                        Localized("Drifter Only Mode Massage"));
        } else if (!m_IsEditMode && Asset<CareerData>()->GetActiveCareerType() == CareerType::Drifter) {
            wantedSystemMode->HighlightSelectedTab(OffTab);
            GlobalUI()->ShowToastMessageView("Switch Police Career", MessageType::Error);
            Log::Error("To Use This Option, You Must Switch Your Career To The Police.");
        }
    }
    SetCanUpdateRoomButton();
}

// Keeps the access tab in line with the player's career and the lite map in line with the access
// tab, as that map is offered only to drifters-only rooms.
void GameServerRoomSetupView::OnCareerAccessChange(int index) {
    // The lite map must be left before its tab is hidden, or the hidden tab would remain the
    // selected map. Any other map stays as chosen.
    const auto leaveLiteMap = [this] {
        if (mapEnvironmentType->SelectedIndex() == static_cast<int>(GameplayMapType::HighwayLite)) {
            mapEnvironmentType->OnSelectTab(static_cast<int>(GameplayMapType::HighwayDefault));
        }
        drifterOnlyGatheringMap->SetActive(false);
    };
    // The stored room's mode decides here, whatever the active career. A police player editing a
    // drifters-only room still sees the lite map tab.
    if (m_IsEditMode) {
        if (index == BothCareersTab) return leaveLiteMap();
        return drifterOnlyGatheringMap->SetActive(index == DriftersOnlyTab);
    }
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    if (index == DriftersOnlyTab) {
        if (career == CareerType::Drifter) return drifterOnlyGatheringMap->SetActive(true);
        // A choice that the career does not allow is put back by highlighting the other tab, and
        // the lite map tab is set to match that tab, not the one pressed.
        careerAccess->HighlightSelectedTab(BothCareersTab);
        GlobalUI()->ShowToastMessageView("Switch Drifter Career", MessageType::Error);
        Log::Error("To Use This Option, You Must Switch Your Career To The Drifter.");
        return leaveLiteMap();
    }
    if (index == BothCareersTab) {
        if (career == CareerType::Police) return leaveLiteMap();
        careerAccess->HighlightSelectedTab(DriftersOnlyTab);
        GlobalUI()->ShowToastMessageView("Switch Police Career", MessageType::Error);
        Log::Error("To Use This Option, You Must Switch Your Career To The Police.");
        return drifterOnlyGatheringMap->SetActive(true);
    }
    drifterOnlyGatheringMap->SetActive(false);
}

// Enables Update when the name, privacy, password, challenges, wanted system or leaders differ
// from the stored room. Map, size and career access are left out because they cannot be edited.
void GameServerRoomSetupView::SetCanUpdateRoomButton() {
    if (!m_IsEditMode) return;
    const OwnGameServerRoom* own = StoredRoom();
    if (!own) return;
    const bool isPrivate = roomType->SelectedIndex() == PrivateTab;
    // Stored leaders are the fetched profiles plus the ids in the room's property that have no
    // profile. SetLeaderProfiles shows the same set, so a room just opened does not count as
    // changed on their account.
    std::vector<std::string> storedIds;
    for (const FriendProfile& profile : own->assignedLeaderProfiles) storedIds.push_back(profile.friendBackendId);
    for (const std::string& id : GameServerUtil::ConvertLeaderStringToList(StoredLeaderText(*own))) {
        if (std::ranges::find(storedIds, id) == storedIds.end()) storedIds.push_back(id);
    }
    std::vector<std::string> shownIds;
    for (const FriendProfile& profile : LeadersInUse()) shownIds.push_back(profile.friendBackendId);
    // Sorting and dropping repeats makes the order of the slots irrelevant: stored b, a, a and
    // shown a, b both become a, b. Removing a leader and adding the same one again therefore
    // counts as no change.
    std::ranges::sort(storedIds);
    std::ranges::sort(shownIds);
    storedIds.erase(std::ranges::unique(storedIds).begin(), storedIds.end());
    shownIds.erase(std::ranges::unique(shownIds).begin(), shownIds.end());

    // The stored password is not shown, so any text typed for a room that stays private counts as
    // a change. Turning a public room private already differs by its type.
    const bool differs =
        roomNameInputField->GetText() != own->gameServerRoom.gameName.View() || own->isPrivateRoom != isPrivate ||
        (isPrivate && own->isPrivateRoom && !IsBlank(roomPasswordInputField->GetText())) ||
        own->isChallengeEnable != (challengeMode->SelectedIndex() == OnTab) ||
        own->isWantedSystemEnable != (wantedSystemMode->SelectedIndex() == OnTab) || storedIds != shownIds;
    updateRoomButton->SetInteractable(differs);
}

// Answers may still be due when the view goes, so each pending request loses this listener.
void GameServerRoomSetupView::OnDestroy() {
    if (m_CreateRoomEventArg) m_CreateRoomEventArg->OnCreateRoomResponse->RemoveListeners(this);
    if (m_UpdateRoomEventArg) m_UpdateRoomEventArg->OnUpdateRoomResponse->RemoveListeners(this);
    if (m_DeleteRoomEventArg) m_DeleteRoomEventArg->OnDeleteRoomResponse->RemoveListeners(this);
    if (m_GetOwnRoomEventArg) m_GetOwnRoomEventArg->OnGetOwnRoomResponse->RemoveListeners(this);
    // Lowers the spinner of an own room or leader fetch that has not finished, which would
    // otherwise stay up with nobody left to lower it.
    while (m_SpinnerCount > 0) {
        --m_SpinnerCount;
        Asset(Events::Processing)->Raise(false);
    }
    VelkorBaseView::OnDestroy();
}

}  // namespace NORV::Velkor
