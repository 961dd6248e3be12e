/*
 * Fills a recycled list with the player's contacts and carries out the friendship and party
 * actions of its rows. FriendsContentHandler copies contacts from FriendsData into group lists,
 * flattens them into m_CurrentItems and refills the list, whose cells are then bound in
 * ProvideData to a contact or to the title of a folded group. Row taps go back to the handler,
 * which keeps the folds and the selection, while friendship changes go out as backend events.
 * m_CurrentItems and m_IgnoreItems describe the same rows and have to agree before InitializeItems
 * runs.
 */
#include "ui/screens/friends/friends_view.h"

#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "services/data/notification_badge_data.h"
#include "services/notifications/notification_badge_handler.h"
#include "social/data/party_service.h"
#include "ui/data/ui_events.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/friends/friend_player_profile.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

class HomeView;

namespace {

// Group keys on the left, localization keys on the right. The table is searched in both
// directions, so titles must stay unique. The All and InGame filters have no title here.
constexpr std::pair<std::string_view, std::string_view> Titles[] = {
    {FriendGroup::Online, "Online Friends"},
    {FriendGroup::Offline, "Offline Friends"},
    {FriendGroup::Requests, "Pending Requests"},
    {FriendGroup::Recent, "Recent Players"},
};

// Ignores case by lowering text alone, so the caller must pass the second argument already in
// lower case: "ann" finds "Hanna", but "Ann" would find nothing.
bool Holds(std::string_view text, const std::string& lowered) {
    return ToLower(text).find(lowered) != std::string::npos;
}

}  // namespace

std::string GetPriorityTitleString(std::string_view key) {
    for (const auto& [group, title] : Titles) {
        if (group == key) return std::string(title);
    }
    return {};
}

// A row

std::string FriendContentItem::GetPriorityString(std::string_view titleKey) {
    // The match is against the untranslated title; a localized text would normally match no entry
    // and give an empty key.
    const std::string trimmed = Trim(titleKey);
    for (const auto& [group, title] : Titles) {
        if (title == trimmed) return std::string(group);
    }
    return {};
}

void FriendContentItem::OnEnable() {
    Asset<PartyServiceData>()->userInviteTrigger.Add(this, &FriendContentItem::SetInviteInteractable);
}

void FriendContentItem::OnDisable() {
    Asset<PartyServiceData>()->userInviteTrigger.RemoveAll(this);
}

// Binds the cell to a contact. Cells are reused, so whatever an earlier contact or a folded title
// left switched on or off is set again here. groupPosition is 0 for the first contact of a group
// and -1 when no label is wanted; titleText arrives already localized.
void FriendContentItem::InitializeItem(const FriendProfile& profile, Ref<FriendsContentHandler> handler, int index,
                                       int selectedIndex, int groupPosition, const std::string& titleText,
                                       const std::string& itemKey) {
    Object().SetActive(true);
    m_FriendProfile = profile;
    m_Handler = handler;
    m_Index = index;
    friendName->SetText(ShownPlayerName(profile.friendName));
    friendId->SetText("#" + profile.friendBackendId);
    messageBadge->SetItemKey(Constant::FriendPrivateMsgNotification + profile.friendBackendId);
    HighlightItem(selectedIndex);
    m_ItemKey = itemKey;

    // The parts that depend on type and presence go off first, so the switch only turns on what
    // applies. A pending contact ends with pendingRequestButtons alone.
    for (const Ref<SceneObject>& part : {addInPartyButton, pendingRequestButtons, sendRequestButton, removeFriendButton,
                                         offlineLabel, onlineLabel, inGameLabel}) {
        part->SetActive(false);
    }
    switch (profile.friendType) {
        case FriendType::Friend:
            removeFriendButton->SetActive(true);
            if (profile.friendPresenceType == PlayerStatus::Offline) {
                offlineLabel->SetActive(true);
            } else if (profile.friendPresenceType == PlayerStatus::Online) {
                onlineLabel->SetActive(true);
                addInPartyButton->SetActive(true);
            } else if (profile.friendPresenceType == PlayerStatus::InGame) {
                inGameLabel->SetActive(true);
                inGameStatus->SetText(Localized("InGame"));
            } else {
                Log::Info("Didn't get friend type in this case.");
            }
            break;
        case FriendType::Pending:
            pendingRequestButtons->SetActive(true);
            break;
        case FriendType::None:
            sendRequestButton->SetActive(true);
            break;
        default:
            break;
    }

    // The label sits on the first row of a group. With three online friends at rows 0 to 2, the
    // offline friend at row 3 has position 0 and carries the Offline title.
    m_IsHasLabel = groupPosition == 0;
    label->SetActive(m_IsHasLabel);
    if (m_IsHasLabel) {
        labelText->SetText(titleText);
        downArrow->SetActive(true);
        upArrow->SetActive(false);
    }
    m_IsLabelClosed = false;
    friendPart->SetActive(true);

    backgroundProfileModel->SetProfile(profile.friendBackendId, &profile.playerTagData, profile.avatarUrl);
    careerBadgeUiItem->Object().SetActive(false);
    if (profile.playerTagData.careerType != 0) {
        careerBadgeUiItem->SetBadgeItem(profile.playerTagData);
        careerBadgeUiItem->Object().SetActive(true);
    }
    const int career = static_cast<int>(Asset<CareerData>()->GetActiveCareerType());
    inviteFriend->Object().SetActive(profile.playerTagData.careerType == career);
    SetInviteInteractable();
}

// Turns the cell into the title of a folded group. titleKey is translated for display but goes raw
// into GetPriorityString, which recovers the group key that OnCloseTabItems hands to the handler.
void FriendContentItem::ShowTabTitle(const std::string& titleKey) {
    Object().SetActive(true);
    label->SetActive(true);
    labelText->SetText(Localized(titleKey));
    friendPart->SetActive(false);
    upArrow->SetActive(true);
    downArrow->SetActive(false);
    m_IsLabelClosed = true;
    m_ItemKey = GetPriorityString(titleKey);
}

void FriendContentItem::HighlightItem(int selectedIndex) {
    // Without the check for a negative index, a row not yet bound (-1) would light up whenever
    // nothing is selected (also -1).
    highlight->SetActive(m_Index >= 0 && m_Index == selectedIndex);
}

void FriendContentItem::SetInviteInteractable() {
    if (m_FriendProfile.friendBackendId.empty()) return;
    inviteFriend->SetInteractable(!Asset<PartyServiceData>()->AlreadySentPartyRequest(m_FriendProfile.friendBackendId));
}

void FriendContentItem::OnCloseTabItems() {
    if (m_Handler) m_Handler->OpenAndCloseItemByKey(m_ItemKey, m_IsLabelClosed);
}

void FriendContentItem::OnSelectItem() {
    if (!m_Handler) return;
    m_Handler->SetSelectedItem(m_Index);
    m_Handler->OnClosePlayerProfile();
}

void FriendContentItem::OnPlayerProfile() {
    if (!m_Handler || !m_Handler->playerProfile) return;
    m_Handler->SetSelectedItem(m_Index);
    m_Handler->playerProfile->InitializeItem(m_FriendProfile, picture, &RectTransform::Of(*friendPart));
}

void FriendContentItem::SendFriendRequest() {
    Log::Info("Sent Req");
    // Processing is raised here and lowered in the answer, so both outcomes of the answer have to
    // reach Raise(false).
    Asset(Events::Processing)->Raise(true);
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {.friendBackendId = m_FriendProfile.friendBackendId,
         .responseAction = {this, [](const std::string&, bool isSuccess, const std::string& errorMessage) {
                                Asset(Events::Processing)->Raise(false);
                                GlobalUI()->ShowToastMessageView(isSuccess ? "Request sent successfully" : errorMessage,
                                                                 MessageType::Information);
                            }}});
}

void FriendContentItem::AcceptFriendRequest() {
    Log::Info("Accepted");
    Asset(Events::Processing)->Raise(true);
    Asset<BackendAcceptFriendRequestEvent>()->Raise(
        {.friendBackendId = m_FriendProfile.friendBackendId,
         .responseAction = {this, [this](bool isSuccess) {
                                ManageNotificationAndMessageView(isSuccess, "Request accepted successfully");
                            }}});
}

void FriendContentItem::RejectedFriendRequest() {
    Log::Info("Processing friend action");
    Asset(Events::Processing)->Raise(true);
    Asset<BackendRejectFriendRequestEvent>()->Raise(
        {.friendBackendId = m_FriendProfile.friendBackendId,
         .responseAction = {this, [this](bool isSuccess) {
                                ManageNotificationAndMessageView(isSuccess, "Request rejected successfully");
                            }}});
    // The card closes without waiting for the answer, whether or not the request succeeds.
    // RemoveFriendRequest closes it in its answer instead.
    if (m_Handler) m_Handler->OnClosePlayerProfile();
}

void FriendContentItem::RemoveFriendRequest() {
    Log::Info("Processing friend action");
    Asset(Events::Processing)->Raise(true);
    Asset<BackendRejectFriendRequestEvent>()->Raise(
        {.friendBackendId = m_FriendProfile.friendBackendId,
         .responseAction = {this, [this](bool isSuccess) {
                                if (m_Handler) m_Handler->OnClosePlayerProfile();
                                ManageNotificationAndMessageView(isSuccess, "Friend Removed successfully");
                            }}});
}

// Common end of accepting, rejecting and removing, and the place where their Processing state is
// lowered. The badge event is invoked only on success, so a failure leaves the notification
// untouched.
void FriendContentItem::ManageNotificationAndMessageView(bool isSuccess, const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    if (isSuccess) {
        Asset<NotificationBadgeData>()->requestToVisitNotificationBadge.Invoke(
            Constant::FriendRequestReceivedNotification + m_FriendProfile.friendBackendId, false);
    }
    GlobalUI()->ShowToastMessageView(isSuccess ? message : "Something went wrong", MessageType::Information);
}

void FriendContentItem::InviteFriendInParty() {
    Log::Info("Invite Here");
    // Copied, because the cell may be bound to another contact when the answer arrives, and the
    // wait must be for the one invited.
    const std::string id = m_FriendProfile.friendBackendId;
    Asset<PartyServiceData>()->Service().InviteUser(
        id, Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online),
        {this, [this, id](bool isSent, std::string message) {
             if (!isSent) return GlobalUI()->ShowToastMessageView(message, MessageType::Information);
             inviteFriend->SetInteractable(false);
             Asset<PartyServiceData>()->WaitForInviteTrigger(id);
         }});
}

// The list

void FriendsContentHandler::Init() {
    Asset<FriendsData>()->friendDataUpdated.Add(this, &FriendsContentHandler::OnUpdatedFriendAndOtherProfileData);
}

// A change of the friend data rebuilds the list from the start, which ends a running search or
// filter and unfolds the groups.
void FriendsContentHandler::OnUpdatedFriendAndOtherProfileData() {
    Log::Info("Updating player list for request.");
    SetDefaultFriendData();
}

void FriendsContentHandler::OnDestroy() {
    Asset<FriendsData>()->friendDataUpdated.RemoveAll(this);
    RecyclingListHelper::OnDestroy();
}

// Refreshes the group lists. They are copies, so folding and GetByPriority work on the state of
// the last call. In-game friends follow the online ones in the same group and count with them: 3
// online and 2 in game show as 5.
void FriendsContentHandler::SetData() {
    const Asset<FriendsData> friends;
    m_OnlineFriends = friends->GetFriendsByStatus(PlayerStatus::Online);
    std::ranges::move(friends->GetFriendsByStatus(PlayerStatus::InGame), std::back_inserter(m_OnlineFriends));
    if (onlineFriendsCount) onlineFriendsCount->SetText(std::to_string(m_OnlineFriends.size()));
    m_OfflineFriends = friends->GetFriendsByStatus(PlayerStatus::Offline);
    m_PendingRequest = friends->GetFriendsByFriendType(FriendType::Pending);
    m_RecentPlayers = friends->GetFriendByRelation(PlayerRelationType::RecentPlay);
}

// Points into the handler's own lists, whose contents the next SetData replaces. All, InGame and
// unknown keys have no list and give null, so callers must test the result.
const std::vector<FriendProfile>* FriendsContentHandler::GroupOf(std::string_view key) const {
    if (key == FriendGroup::Online) return &m_OnlineFriends;
    if (key == FriendGroup::Offline) return &m_OfflineFriends;
    if (key == FriendGroup::Requests) return &m_PendingRequest;
    if (key == FriendGroup::Recent) return &m_RecentPlayers;
    return nullptr;
}

std::vector<FriendProfile> FriendsContentHandler::GetByPriority() const {
    std::vector<FriendProfile> rows;
    for (const std::string& key : dataPriorities) {
        if (const auto* group = GroupOf(key)) rows.insert(rows.end(), group->begin(), group->end());
    }
    return rows;
}

void FriendsContentHandler::ShowRows(const std::vector<FriendProfile>& rows) {
    m_CurrentItems.assign(rows.begin(), rows.end());
}

void FriendsContentHandler::InitializeItems() {
    // While the flag is set, OnScrollFriendList ignores movement, so a refill closes no card by
    // itself. Callers that want the card closed do it before coming here.
    m_IsRefilling = true;
    List().SetTotalCount(static_cast<int>(m_CurrentItems.size()));
    List().RefillCells();
    m_IsRefilling = false;
}

void FriendsContentHandler::OnScrollFriendList() {
    if (!m_IsRefilling) ClosePlayerProfile();
}

void FriendsContentHandler::ClearIgnoreItemsAndKeys() {
    m_IgnoreKeys.clear();
    m_IgnoreItems.clear();
}

void FriendsContentHandler::ClosePlayerProfile() {
    if (playerProfile && playerProfile->Object().IsActive()) playerProfile->OnBack();
}

void FriendsContentHandler::OnClosePlayerProfile() {
    ClosePlayerProfile();
}

void FriendsContentHandler::HideNoResult() {
    // The list's empty state says this while no search or filter has found nothing.
    noResultText->SetText(Localized(noFriendsMessage));
}

void FriendsContentHandler::SetDefaultFriendData() {
    HideNoResult();
    // Emptied without notifying, so the change doesn't set off a search in the middle of the
    // reset.
    searchField->SetTextWithoutNotify("");
    m_IsSearchingOrFilter = false;
    ClearIgnoreItemsAndKeys();
    SetData();
    ShowRows(GetByPriority());
    InitializeItems();
}

// Walks the groups in order and takes off the rows each one uses: its size when open, 1 when
// folded. On the way it leaves the group's key and localized title in m_ItemKey and m_TabTitleText
// for ProvideData. With 3 online friends, Offline folded and 2 requests, row 4 goes from 4 to 1 to
// 0 and is the first request.
int FriendsContentHandler::GetIndex(int index) {
    int i = index;
    for (const std::string& key : dataPriorities) {
        const auto* group = GroupOf(key);
        if (std::ranges::find(m_IgnoreKeys, key) != m_IgnoreKeys.end()) {
            m_ItemKey = key;
            i -= 1;
        } else if (group && i <= std::ssize(*group) - 1) {
            m_ItemKey = key;
            m_TabTitleText = Localized(GetPriorityTitleString(key));
            return i;
        } else if (group) {
            i -= static_cast<int>(group->size());
        }
    }
    return -1;
}

void FriendsContentHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<FriendContentItem> item = cell.GetComponent<FriendContentItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (!cached->second || index < 0 || index >= std::ssize(m_CurrentItems)) return;
    // Title rows are handled before the profile is read, since their entry in m_CurrentItems is
    // empty.
    if (const auto title = m_IgnoreItems.find(index); title != m_IgnoreItems.end()) {
        return cached->second->ShowTabTitle(title->second);
    }
    const std::optional<FriendProfile>& profile = m_CurrentItems[index];
    if (!profile) return;
    int position = -1;
    std::string title;
    // GetIndex must run before the title is read, because it fills m_TabTitleText. Search and
    // filter results skip it and keep -1, which shows no label.
    if (!m_IsSearchingOrFilter) {
        position = GetIndex(index);
        title = m_TabTitleText;
    }
    cached->second->InitializeItem(*profile, this, index, m_LastSelectedItemIndex, position, title, m_ItemKey);
}

// Folds an open group or unfolds a folded one, then rebuilds the rows. A folded group keeps one
// empty entry, and m_IgnoreItems holds its title under that row number, so row must advance
// exactly as m_CurrentItems grows. With 2 online friends and Offline folded, the title lands on
// row 2 and the next group starts at 3.
void FriendsContentHandler::OpenAndCloseItemByKey(const std::string& key, bool isLabelClosed) {
    m_IgnoreItems.clear();
    const auto folded = std::ranges::find(m_IgnoreKeys, key);
    if (folded == m_IgnoreKeys.end()) {
        m_IgnoreKeys.push_back(key);
    } else if (isLabelClosed) {
        m_IgnoreKeys.erase(folded);
    }
    m_CurrentItems.clear();
    int row = 0;
    for (const std::string& priority : dataPriorities) {
        const auto* group = GroupOf(priority);
        if (std::ranges::find(m_IgnoreKeys, priority) != m_IgnoreKeys.end()) {
            m_CurrentItems.emplace_back();
            m_IgnoreItems[row] = GetPriorityTitleString(priority);
            row += 1;
        } else if (group) {
            m_CurrentItems.insert(m_CurrentItems.end(), group->begin(), group->end());
            row += static_cast<int>(group->size());
        }
    }
    ClosePlayerProfile();
    InitializeItems();
}

// Shows a single group without labels, or the labelled groups for All. InGame is queried from
// FriendsData because GroupOf has no list for it; the others use the lists of the last SetData.
void FriendsContentHandler::ApplyFilter(const std::string& key) {
    std::optional<std::vector<FriendProfile>> rows;
    bool isSearching = true;
    if (key == FriendGroup::All) {
        rows = GetByPriority();
        isSearching = false;
    } else if (key == FriendGroup::InGame) {
        rows = Asset<FriendsData>()->GetFriendsByStatus(PlayerStatus::InGame);
    } else if (const auto* group = GroupOf(key)) {
        rows = *group;
    }
    if (rows) m_IsSearchingOrFilter = isSearching;
    // Fold titles are stored by row number, so old ones would turn contacts of the new list into
    // titles.
    ClearIgnoreItemsAndKeys();
    ClosePlayerProfile();
    ShowRows(rows.value_or(std::vector<FriendProfile>{}));
    if (m_CurrentItems.empty()) {
        noResultText->SetText(Localized(noPlayerFoundMessage, Localized(key)));
    } else {
        HideNoResult();
    }
    InitializeItems();
}

// Known contacts are searched first by name and id, and the backend is asked only when none match.
// Blank text brings back the groups.
void FriendsContentHandler::OnSearch(const std::string& text) {
    if (IsBlank(text)) {
        m_IsSearchingOrFilter = false;
        SetData();
        return ProcessSearchResults(GetByPriority(), "");
    }
    m_IsSearchingOrFilter = true;
    const std::string lowered = ToLower(text);
    std::vector<FriendProfile> results;
    for (const FriendProfile& profile : Asset<FriendsData>()->Value()) {
        if (Holds(profile.friendName, lowered) || Holds(profile.friendBackendId, lowered)) results.push_back(profile);
    }
    if (!results.empty()) return ProcessSearchResults(results, text);

    Asset(Events::Processing)->Raise(true);
    Asset<BackendSearchOtherPlayerEvent>()->Raise(
        {.searchString = text,
         .responseAction = {this, [this, text](bool isFound, const std::string&, const FriendProfile* profile) {
                                std::vector<FriendProfile> found;
                                // A failed or empty answer leaves the list without rows, and the
                                // message then names the text that was sent.
                                if (isFound && profile) found.push_back(*profile);
                                ProcessSearchResults(found, text);
                                Asset(Events::Processing)->Raise(false);
                            }}});
}

void FriendsContentHandler::ProcessSearchResults(const std::vector<FriendProfile>& rows,
                                                 const std::string& searchText) {
    ShowRows(rows);
    if (m_CurrentItems.empty()) {
        HandleNoSearchResults(searchText);
    } else {
        HideNoResult();
    }
    // The old index belonged to another set of rows and would highlight an unrelated contact.
    m_LastSelectedItemIndex = -1;
    ClosePlayerProfile();
    ClearIgnoreItemsAndKeys();
    InitializeItems();
}

void FriendsContentHandler::HandleNoSearchResults(const std::string& searchText) {
    noResultText->SetText(Localized(noPlayerFoundMessage, searchText));
}

void FriendsContentHandler::SetSelectedItem(int index) {
    m_LastSelectedItemIndex = index;
    // Known cells are told directly, so the highlight moves without a refill. Cells bound later
    // get the index through InitializeItem.
    for (const auto& [cell, item] : m_CachedItems) {
        if (item) item->HighlightItem(index);
    }
}

// The screen

void FriendsView::OnBack() {
    Asset<SetViewVirtualCameraEvent>()->Raise({TypeId::Of<HomeView>(), true});
    Hide(false, true);
}

void FriendsView::OnFilterStatus() {
    GlobalUI()->ShowComingSoonToast();
}

}  // namespace NORV::Velkor
