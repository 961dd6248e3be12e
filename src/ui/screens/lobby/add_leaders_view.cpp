/*
 * Fills the leader picker with friends or search results and hands the chosen player back to
 * whoever opened it. Friends and search results alike end up in the handler's current items, lose
 * the players who already lead, and are then shown through a refill of the recycled cells. The
 * choice is kept in the handler as a copy and not in the cells, so it outlasts scrolling; a new
 * opening or a new search drops it. Rows pass taps and friend requests up to the handler, and the
 * view reads the choice only on confirmation.
 */
#include "ui/screens/lobby/add_leaders_view.h"

#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Case is ignored only if the caller has lowered the second argument: "NightFox" holds "fox" but
// would never hold "Fox".
bool Holds(std::string_view text, const std::string& lowered) {
    return ToLower(text).find(lowered) != std::string::npos;
}

}  // namespace

// A cell

void AddLeadersContentItem::InitializeItem(const FriendProfile& profile, Ref<AddLeadersContentHandler> handler) {
    m_FriendProfile = profile;
    m_AddLeadersContentHandler = handler;
    // The cell may still wear the mark of the player it showed before; the handler puts the mark
    // back if this one is the choice.
    OnHighlightItem("");
    levelProfileModel->SetProfile(profile.friendBackendId, &profile.playerTagData, profile.avatarUrl);
    friendName->SetText(ShownPlayerName(profile.friendName));
    friendBackendId->SetText("#" + profile.friendBackendId);
    // Only a player with no friend relation at all can be sent a request from here.
    addFriendRect->SetActive(profile.friendType == FriendType::None);
    Object().SetActive(true);
}

void AddLeadersContentItem::OnHighlightItem(const std::string& backendId) {
    // An empty id means that nobody is chosen, so it must not match a profile whose own id is
    // empty.
    const bool isSelected = !backendId.empty() && backendId == m_FriendProfile.friendBackendId;
    for (const Ref<SceneObject>& selected : selectedObjects) selected->SetActive(isSelected);
    blackStripObject->SetActive(!isSelected);
}

void AddLeadersContentItem::SelectItem() {
    m_AddLeadersContentHandler->SetSelectedItem(m_FriendProfile);
}

void AddLeadersContentItem::SendFriendRequest() {
    m_AddLeadersContentHandler->SendFriendRequest(m_FriendProfile.friendBackendId,
                                                  {this, [this](bool isSent) {
                                                       // A failed request leaves the button in place for
                                                       // another try.
                                                       if (isSent) addFriendRect->SetActive(false);
                                                   }});
}

// The list

std::vector<FriendProfile> AddLeadersContentHandler::ConfirmedFriends() const {
    const Asset<FriendsData> friends;
    std::vector<FriendProfile> list;
    // The order of the statuses is the order of the rows: friends online first, then those in a
    // game, then those offline.
    for (const PlayerStatus status : {PlayerStatus::Online, PlayerStatus::InGame, PlayerStatus::Offline}) {
        std::ranges::move(friends->GetFriendsByStatus(status), std::back_inserter(list));
    }
    return list;
}

void AddLeadersContentHandler::ShowContent(std::vector<FriendProfile> ignoreLeaders) {
    // Must be stored before the list is built, since SetData filters by it.
    m_IgnoreFriendProfiles = std::move(ignoreLeaders);
    SetData();
}

void AddLeadersContentHandler::SetData() {
    noPlayerFound->SetText(Localized(noFriendsMessage));
    // Set without notice, so that clearing the field does not set off its listeners.
    searchInputField->SetTextWithoutNotify("");
    // A choice from an earlier opening may be among the leaders by now.
    m_SelectedPlayer.reset();
    m_CurrentItems = ConfirmedFriends();
    IgnoreFriendProfile();
    InitializeItems();
}

void AddLeadersContentHandler::IgnoreFriendProfile() {
    if (m_IgnoreFriendProfiles.empty()) return;
    // Players are compared by back-end id, as names may repeat. With friends 11, 12 and 13 and
    // leader 12, rows 11 and 13 remain.
    std::erase_if(m_CurrentItems, [&](const FriendProfile& profile) {
        return std::ranges::any_of(m_IgnoreFriendProfiles, [&](const FriendProfile& ignored) {
            return ignored.friendBackendId == profile.friendBackendId;
        });
    });
}

void AddLeadersContentHandler::InitializeItems() {
    // The count goes first, so that the refill works with the new length.
    List().SetTotalCount(static_cast<int>(m_CurrentItems.size()));
    List().RefillCells();
}

void AddLeadersContentHandler::ProvideData(SceneObject& cell, int index) {
    // The component is looked up once per cell and kept by the cell's address; a cell without one
    // is left alone.
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<AddLeadersContentItem> item = cell.GetComponent<AddLeadersContentItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (index < 0 || index >= std::ssize(m_CurrentItems)) return;
    cached->second->InitializeItem(m_CurrentItems[index], this);
    // InitializeItem has just cleared the mark, so a chosen player who scrolls back into view gets
    // it again here.
    if (m_SelectedPlayer) cached->second->OnHighlightItem(m_SelectedPlayer->friendBackendId);
}

void AddLeadersContentHandler::SetSelectedItem(const FriendProfile& profile) {
    m_SelectedPlayer = profile;
    // Every known cell compares the id with its own, so one pass both clears the old choice and
    // marks the new one.
    for (const auto& [cell, item] : m_CachedItems) {
        if (item) item->OnHighlightItem(profile.friendBackendId);
    }
}

void AddLeadersContentHandler::ResetSearch() {
    // The empty search text makes an empty result show the friends hint and not the message for a
    // failed search.
    ProcessSearchResults(ConfirmedFriends(), "");
}

void AddLeadersContentHandler::OnSearchBtnClick() {
    OnSearch(searchInputField->GetText());
}

void AddLeadersContentHandler::OnSearch(const std::string& text) {
    // The chosen player may be missing from the new results, and confirming must not pick someone
    // who is no longer listed.
    m_SelectedPlayer.reset();
    // A blank text would be found in almost any name, so it brings back the friends instead.
    if (IsBlank(text)) return ResetSearch();
    const std::string lowered = ToLower(text);
    std::vector<FriendProfile> matches;
    for (const FriendProfile& profile : Asset<FriendsData>()->Value()) {
        if (Holds(profile.friendName, lowered) || Holds(profile.friendBackendId, lowered)) matches.push_back(profile);
    }
    // Any local match ends the search here. This is tested before present leaders are taken out,
    // so a search that hits only them shows the nobody-found message without asking the back-end.
    if (!matches.empty()) return ProcessSearchResults(std::move(matches), text);

    Asset(Events::Processing)->Raise(true);
    Asset<BackendSearchOtherPlayerEvent>()->Raise(
        {.searchString = text,
         .responseAction = {this, [this, text](bool isFound, const std::string&, const FriendProfile* profile) {
                                // The back-end yields one player at most. The text was captured by
                                // value because the answer may come after this call has returned.
                                std::vector<FriendProfile> found;
                                if (isFound && profile) found.push_back(*profile);
                                ProcessSearchResults(std::move(found), text);
                                Asset(Events::Processing)->Raise(false);
                            }}});
}

void AddLeadersContentHandler::ProcessSearchResults(std::vector<FriendProfile> results, const std::string& searchText) {
    m_CurrentItems = std::move(results);
    IgnoreFriendProfile();
    // Tested after the filter, so a found player who already leads counts as nobody found.
    // Otherwise the hint is set again, as the text may still hold the message of an earlier
    // search.
    if (m_CurrentItems.empty() && !IsBlank(searchText)) {
        HandleNoSearchResults(searchText);
    } else {
        noPlayerFound->SetText(Localized(noFriendsMessage));
    }
    InitializeItems();
}

void AddLeadersContentHandler::HandleNoSearchResults(const std::string& searchText) {
    noPlayerFound->Object().SetActive(true);
    noPlayerFound->SetText(Localized(noPlayerFoundMessage, searchText));
}

void AddLeadersContentHandler::SendFriendRequest(const std::string& backendId, Action<bool> response) {
    m_ResponseOfAddFriend = std::move(response);
    // Returns before the processing state is raised, because no answer would come to lower it.
    if (IsBlank(backendId)) return Log::Error("Cannot send a friend request without the player's id.");
    Asset(Events::Processing)->Raise(true);
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {.friendBackendId = backendId, .responseAction = {this, &AddLeadersContentHandler::SendFriendRequestResponse}});
}

void AddLeadersContentHandler::SendFriendRequestResponse(const std::string&, bool isSuccess,
                                                         const std::string& errorMessage) {
    // The field is emptied before the call, so the callback runs once and may itself store a new
    // one.
    if (m_ResponseOfAddFriend) std::exchange(m_ResponseOfAddFriend, {})(isSuccess);
    Asset(Events::Processing)->Raise(false);
    if (isSuccess) return GlobalUI()->ShowToastMessageView("Request sent successfully", MessageType::Information);
    GlobalUI()->ShowToastMessageView(errorMessage, MessageType::Error);
}

// The view

void AddLeadersView::OnDataShown(const AddLeadersData& data) {
    // Without a list from the opener nobody is left out.
    addLeadersContentHandler->ShowContent(data.ignoreLeaders.value_or(std::vector<FriendProfile>{}));
}

void AddLeadersView::Select() {
    const FriendProfile* selected = addLeadersContentHandler->SelectedPlayer();
    // With nothing chosen the view stays open for a choice.
    if (!selected) return GlobalUI()->ShowToastMessageView("Select Leader", MessageType::Error);
    // The pointer leads into the handler's own choice, which the callback could change, so the
    // callback is given a copy.
    const FriendProfile chosen = *selected;
    const Action<const FriendProfile&> assigned =
        ViewData() ? ViewData()->onLeaderAssigned : Action<const FriendProfile&>{};
    // Called before hiding, from a copy of the action that does not depend on the view's data
    // staying as it is.
    if (assigned) assigned(chosen);
    Hide(false, false);
}

void AddLeadersView::OnBack() {
    Hide(false, false);
}

}  // namespace NORV::Velkor
