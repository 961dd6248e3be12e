/*
 * Shows ranked players for a chosen tab and duration, with a podium, a scrolling list and a
 * profile panel. Tab callbacks record the selection and end in SetLeaderboardValue, which resolves
 * it to a statistic name and either draws the rows held in the shared leaderboard data or requests
 * them. Results come back through actions the view subscribes to on creation. Leaderboards in
 * leaderBoardV2List are paged: a loader row at the end of the list requests the next page when it
 * is provided. The others are drawn from one response. Hiding the view empties the shared data, so
 * the next visit fetches again.
 */
#include "ui/screens/progression/leaderboard.h"

#include "backend/data/friends.h"
#include "core/base/localization_util.h"
#include "core/data/player_config.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/base/json_record.h"
#include "platform/tween/transform_tweens.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

DEFINE_JSON(LeaderboardTuning::MainTab, (), (key, icon, kind));
DEFINE_JSON(LeaderboardTuning, (), (mainTabs, leaderboardNames, leaderBoardV2List, leaderbordTitleTextMapping));

namespace {

// Indexed by the challenge tab, so the order has to follow the tabs. Each entry is also a key into
// leaderboardNames.
constexpr const char* ChallengeKinds[] = {"StreetRace", "ClimbingRace", "DriftPoint", "RandomPoint"};
// Ranks up to this have localized place titles and do not move lastPlayedIndex.
constexpr int PodiumRows = 3;

void Processing(bool isShown) {
    Asset(Events::Processing)->Raise(isShown);
}

}  // namespace

const LeaderboardTuning& LeaderboardSettings() {
    // Loaded on the first call and kept for the rest of the run; a later change to the file is not
    // picked up.
    static const LeaderboardTuning tuning = LoadTuning<LeaderboardTuning>("tuning/leaderboards.json");
    return tuning;
}

// Rank 2 reads Podium[1] and gives its localized title, while 4, 0 or a negative rank is written
// as a plain number.
std::string PlaceText(int rank) {
    constexpr const char* Podium[PodiumRows] = {"Leaderboard Place 1", "Leaderboard Place 2", "Leaderboard Place 3"};
    return rank >= 1 && rank <= PodiumRows ? Localized(Podium[rank - 1]) : std::to_string(rank);
}

// Fills podium places, list rows and a loader row that turns into a player. It therefore undoes
// both SetLoader and DisableItem before writing the entry, which it copies for the later button
// presses.
void LeaderboardContentItem::InitializeItem(const LeaderboardPlayerConfig& entry, bool playAnimation) {
    if (miniLoader) miniLoader->SetActive(false);
    playerDetails->SetActive(true);
    Object().SetActive(true);
    baseProfileModel->Object().SetActive(true);
    leaderboardPlayerConfig = entry;
    playerName->SetText(ShownPlayerName(entry.playerName));
    rank->SetText(std::to_string(entry.rank));
    playerScore->SetText(std::to_string(entry.playerScore));
    baseProfileModel->SetProfile(entry.backendID, &entry.playerTagData, entry.profileAvatarURL);
    // Offered only to players with no friend relation; a request already sent counts as one.
    if (addFriendButton) addFriendButton->SetActive(entry.friendType == FriendType::None);

    // Rows met for the first time come in; rows scrolled back to are there at once.
    animationTween->SetStateOut();
    if (playAnimation) {
        // The value grows with the rank, so that the rows enter in sequence: rank 10 passes 0.1.
        animationTween->PlayTweenIn(entry.rank * 0.01f);
    } else if (entry.rank > lastPlayedIndex) {
        // With lastPlayedIndex at 12, rank 13 still enters with a tween, while rank 8 takes the
        // branch below and stands in place.
        animationTween->PlayTweenIn(0.01f);
    } else {
        animationTween->SetStateIn();
    }
    if (entry.rank > PodiumRows) lastPlayedIndex = entry.rank;
}

// Turns the row into the waiting sign at the end of a paged list. It goes straight to the in
// state, without a tween, so that the sign is visible at once.
void LeaderboardContentItem::SetLoader() {
    if (miniLoader) miniLoader->SetActive(true);
    playerDetails->SetActive(false);
    animationTween->SetStateIn();
}

void LeaderboardContentItem::DisableItem() {
    baseProfileModel->Object().SetActive(false);
    Object().SetActive(false);
}

void LeaderboardContentItem::OnPlayerProfile() {
    if (!leaderboardPlayerConfig) return Log::Info("");
    if (leaderboardView) leaderboardView->ShowProfileDetails(&*leaderboardPlayerConfig);
}

void LeaderboardContentItem::SendFriendRequest() {
    if (!leaderboardPlayerConfig) return;
    Log::Info("Sent Req");
    Processing(true);
    // Hidden before the request goes out, so that it cannot be pressed again while the answer is
    // awaited.
    if (addFriendButton) addFriendButton->SetActive(false);
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {.friendBackendId = leaderboardPlayerConfig->backendID,
         .responseAction = {this, &LeaderboardContentItem::SendFriendRequestResponse}});
}

// Takes down the processing sign in either case. A failure brings the button back for another try;
// a success keeps it hidden and marks this row's copy as requested.
void LeaderboardContentItem::SendFriendRequestResponse(const std::string&, bool success, const std::string&) {
    Processing(false);
    if (addFriendButton) addFriendButton->SetActive(!success);
    if (success && leaderboardPlayerConfig) leaderboardPlayerConfig->friendType = FriendType::Request;
}

const std::vector<LeaderboardPlayerConfig>& LeaderboardContentHandler::Rows() const {
    // Gives callers something valid to refer to when the current name has no rows yet.
    static const std::vector<LeaderboardPlayerConfig> none;
    const auto* rows = m_LeaderboardData.Find(m_LeaderboardName);
    return rows ? *rows : none;
}

// The list is one longer than its players while a paged leaderboard has more to fetch. With 13
// rows the count is 14 and index 13 is the loader.
int LeaderboardContentHandler::RowCount() const {
    return static_cast<int>(Rows().size()) + (m_IsEngineUpgrade && m_IsDataAvailable ? 1 : 0);
}

// Replaces everything held for the name, so a caller with a further page must pass all rows
// fetched so far, not the new ones alone. The first entries go to the podium and the rest to the
// list.
void LeaderboardContentHandler::InitializeHandler(const std::vector<LeaderboardPlayerConfig>& entries,
                                                  const std::string& name, bool isEngine, bool isDataAvailable) {
    m_LeaderboardName = name;
    playANimation = true;
    m_IsEngineUpgrade = isEngine;
    m_IsDataAvailable = isDataAvailable;
    // A copy, so that removing the podium entries below leaves the caller's rows complete. AddData
    // relies on that when it counts how many were fetched.
    std::vector<LeaderboardPlayerConfig>& rows = m_LeaderboardData[name] = entries;
    if (rows.empty()) {
        noDataFound->SetActive(true);
        driftPoint->SetActive(false);
        for (const Ref<LeaderboardContentItem>& podium : topLeaderboardPlayer) podium->DisableItem();
        List().SetTotalCount(0);
        return;
    }
    noDataFound->SetActive(false);
    driftPoint->SetActive(true);

    // Fewer entries than places is allowed: two entries on a podium of three fill the first two
    // places and hide the third.
    const size_t podium = std::min(rows.size(), topLeaderboardPlayer.size());
    for (size_t place = 0; place < topLeaderboardPlayer.size(); ++place) {
        if (place < podium) {
            topLeaderboardPlayer[place]->InitializeItem(rows[place], false);
        } else {
            topLeaderboardPlayer[place]->DisableItem();
        }
    }
    // Done after the podium is filled and before RowCount is read, since the list must not repeat
    // the podium. With three places, list index 0 is the fourth entry.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(podium));
    if (noMoreData) noMoreData->SetActive(rows.empty());

    List().SetTotalCount(RowCount());
    // A new leaderboard starts from the top; a further page of the same one only lengthens the list.
    if (std::exchange(m_IsRefillCells, false) || m_FilledName != name) {
        // Remembered so that the next page of this leaderboard skips the refill and the player
        // keeps the scroll position.
        m_FilledName = name;
        List().RefillCells();
    }
}

void LeaderboardContentHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(cell.InstanceId());
    if (cached == m_CachedItems.end() || !cached->second) {
        const Ref<LeaderboardContentItem> item = cell.GetComponent<LeaderboardContentItem>();
        if (!item) return;
        cached = m_CachedItems.insert_or_assign(cell.InstanceId(), item).first;
    }
    LeaderboardContentItem& item = *cached->second;
    const auto& rows = Rows();
    // The loader index lies just past the player rows, so it is tested before the row lookup.
    if (m_IsEngineUpgrade && m_IsDataAvailable && index == RowCount() - 1) {
        item.SetLoader();
        m_MiniLoader = &item;
        // The loader cell can be provided several times while a page is on its way; the flag keeps
        // that to one request.
        if (!m_IsRequestSend) AddData();
    } else if (index >= 0 && index < std::ssize(rows)) {
        item.InitializeItem(rows[index], playANimation);
    }
    // Ends the staggered entrance once the first rows are in. It is cleared after the fill, so
    // index 7 itself still gets it and later rows follow the rank test in InitializeItem.
    if (index > 6) playANimation = false;
}

void LeaderboardContentHandler::AddData() {
    m_IsRequestSend = true;
    if (!m_IsDataAvailable) return;
    // Counted in the shared data, which still includes the podium, and not in Rows(), which has
    // lost it.
    const auto* cached = m_Leaderboards->Value().Find(m_LeaderboardName);
    const int fetched = cached ? static_cast<int>(cached->size()) : 0;
    // Below 16 rows a normal first page is requested, otherwise all that remains up to MaxEntries
    // in one go. With 20 rows fetched the request starts at position 21, as positions count from
    // 1, and asks for MaxEntries - 20.
    const uint32_t pageSize = fetched < 16 ? FirstPageSize : static_cast<uint32_t>(MaxEntries - fetched);
    m_PaginationSize = pageSize;
    // The index in the shared data where the next page will begin, used to turn the loader into
    // that page's first player.
    m_Index = fetched;
    m_Leaderboards->getLeaderboardV2RequestAction({.leaderboardName = m_LeaderboardName,
                                                   .startingPosition = static_cast<uint32_t>(fetched + 1),
                                                   .pageSize = pageSize});
}

void LeaderboardContentHandler::EndPaging() {
    if (m_MiniLoader) m_MiniLoader->DisableItem();
    m_MiniLoader = nullptr;
    // Must be cleared before RowCount is read: that is what drops the loader row, taking 14 back
    // to 13.
    m_IsDataAvailable = false;
    List().SetTotalCount(RowCount());
}

// Handles first and further pages alike. The players are read from the shared data; the result
// itself serves only to tell failure and the length of the page.
void LeaderboardContentHandler::GetEngineUpgradeLeaderboardResultAction(bool status, const std::string& leaderboardName,
                                                                        const GetLeaderboardV2Result* result) {
    // An answer for a leaderboard that is no longer selected must not be drawn over the current
    // one.
    if (leaderboardName != m_LeaderboardName) return;
    m_IsRequestSend = false;
    const std::vector<LeaderboardPlayerConfig> cached = m_Leaderboards->Value().ValueOr(leaderboardName, {});
    // The first page replaces whatever leaderboard the list showed, even when it brings nobody.
    const bool isFirstPage = !m_LeaderboardData.contains(leaderboardName);
    if (!status || !result || result->leaderboardPlayerConfigs.empty()) {
        if (isFirstPage) return InitializeHandler(cached, leaderboardName, true, false);
        // A failed or empty further page keeps the rows already shown and only removes the loader.
        return EndPaging();
    }
    const int fetched = static_cast<int>(cached.size());
    // A page shorter than requested means the leaderboard has ended: 60 players for a request of
    // 84 leaves no loader. Reaching MaxEntries ends it as well.
    const bool more = fetched < MaxEntries && result->leaderboardPlayerConfigs.size() >= m_PaginationSize;
    // The same leaderboard is not refilled, so the cell that showed the loader is filled here with
    // the first player of the new page. The min keeps the index inside the data if nothing was
    // added.
    if (m_MiniLoader && !cached.empty()) {
        m_MiniLoader->InitializeItem(cached[std::min<size_t>(m_Index, cached.size() - 1)], false);
    }
    m_MiniLoader = nullptr;
    InitializeHandler(cached, leaderboardName, true, more);
}

// Fills all but the number of wins, which stays hidden behind the small loader until
// SetGamesWonDetails runs. A leaderboard without a title mapping uses its own name as the
// localization key.
void LeaderboardProfileDetails::SetProfileDetails(const LeaderboardPlayerConfig& entry,
                                                  const std::string& leaderBoardName, bool) {
    m_LeaderboardPlayerConfig = entry;
    leaderBoardTagName->SetText(
        Localized(LeaderboardSettings().leaderbordTitleTextMapping.ValueOr(leaderBoardName, leaderBoardName)));
    UpdateBackground(entry.rank);
    playerNameText->SetText(ShownPlayerName(entry.playerName));
    playerBackendId->SetText("#" + entry.backendID);
    playerBackendID = entry.backendID;
    playerScoreText->SetText(std::to_string(entry.playerScore));
    challengesWonText->SetText("-");
    baseProfileModel->SetProfile(entry.backendID, &entry.playerTagData, entry.profileAvatarURL);
    Object().SetActive(true);
    const std::string& own = Asset<PlayerConfigScriptableData>()->Value().playerBackendId;
    // Players cannot befriend themselves, and an existing friend or pending request needs no
    // button.
    addFriendbutton->SetActive(own != entry.backendID && entry.friendType == FriendType::None);
    challengesWonText->Object().SetActive(false);
    miniLoader->SetActive(true);
    careerBadgeUiItem->Object().SetActive(false);
    std::string rankTitle;
    // Writes the title into rankTitle, so it has to come before the text is set.
    Asset<CareerBadgeData>()->GetBadgeImage(entry.playerTagData, rankTitle);
    rankNameText->SetText(rankTitle);
    careerBadgeUiItem->SetBadgeItem(entry.playerTagData);
    careerBadgeUiItem->Object().SetActive(true);
}

// Needs at least four backgrounds: ranks 1 to 3 use indices 0 to 2 and any other rank uses index
// 3, so rank 2 gives 1 and rank 50 gives 3.
void LeaderboardProfileDetails::UpdateBackground(int rank) {
    for (const Ref<SceneObject>& background : profileDetailBackgrounds) background->SetActive(false);
    const int place = rank >= 1 && rank <= 3 ? rank - 1 : 3;
    profileDetailBackgrounds[place]->SetActive(true);
    playerRankText->SetText(PlaceText(rank));
}

// Runs at once when the statistics are cached, otherwise as the callback of their request. It
// looks the wins up by playerBackendID, so SetProfileDetails must have run first. Zero wins is
// written as "-".
void LeaderboardProfileDetails::SetGamesWonDetails() {
    miniLoader->SetActive(false);
    const int wins = Asset<LeaderboardData>()->GetTotalGamesWon(playerBackendID);
    challengesWonText->SetText(wins == 0 ? std::string("-") : std::to_string(wins));
    challengesWonText->Object().SetActive(true);
}

void LeaderboardProfileDetails::SendFriendRequest() {
    if (!m_LeaderboardPlayerConfig) return;
    Log::Info("Sent Req");
    Processing(true);
    addFriendbutton->SetActive(false);
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {.friendBackendId = playerBackendID,
         .responseAction = {this, &LeaderboardProfileDetails::SendFriendRequestResponse}});
}

void LeaderboardProfileDetails::SendFriendRequestResponse(const std::string&, bool success, const std::string&) {
    Processing(false);
    addFriendbutton->SetActive(!success);
    if (success && m_LeaderboardPlayerConfig) m_LeaderboardPlayerConfig->friendType = FriendType::Request;
}

void LeaderboardProfileDetails::OnShareButton() {
    GlobalUI()->ShowComingSoonToast();
}

void LeaderboardView::OnViewCreate() {
    // Means that no duration is chosen yet. StatisticName gives nothing for it, and OnViewShown
    // raises it to 0.
    m_Duration = -1;
    m_LeaderboardName.clear();
    m_Leaderboards->leaderboardNames = LeaderboardSettings().leaderboardNames;
    m_Leaderboards->leaderboardDataResponseAction.Add(this, &LeaderboardView::ResponseLeaderboardData);
    m_Leaderboards->getLeaderboardV2ResultAction.Add(this, &LeaderboardView::GetEngineUpgradeLeaderboardResultAction);
    IsEngineLeaderboard(false);
}

void LeaderboardView::OnDestroy() {
    // The leaderboard data is shared and can outlive this view, so it must not keep callbacks into
    // it.
    m_Leaderboards->leaderboardDataResponseAction.RemoveAll(this);
    m_Leaderboards->getLeaderboardV2ResultAction.RemoveAll(this);
}

void LeaderboardView::IsEngineLeaderboard(bool isEngine) {
    durationTab->SetActive(!isEngine);
    engineTab->SetActive(isEngine);
}

void LeaderboardView::OnViewShown() {
    // Lets the processing sign go only when the view has finished showing and the data has
    // arrived. Whichever of OnViewShowOver and ResponseLeaderboardData comes first sets the flag,
    // and the second hides the sign.
    m_CanHideProcessingView = false;
    // Advances missions that count visits to the leaderboard, by one for each showing.
    const ViewLeaderboardMissionAction viewed = [] {
        ViewLeaderboardMissionAction action;
        action.SetIncreaseValue(1);
        return action;
    }();
    const MissionAction* const raised[] = {&viewed};
    Mission::ExecuteMission(raised);
    // The tabs come back as they were left; the first visit opens the first of each.
    durationTabGroupHandler->HighlightSelectedTab(std::max(m_Duration, 0));
    // Set before the main tab is selected, because that selection looks up the statistic and finds
    // none for a negative duration.
    m_Duration = std::max(m_Duration, 0);
    // Saved first, because selecting the challenge main tab goes through OnChallengeTabSelected(0)
    // and resets the member. A view left on tab 2 would otherwise come back on tab 0.
    const int challenge = m_ChallengeTab;
    mainTabGroupHandler->OnSelectTab(m_MainTab);
    if (m_MainTab == ChallengeTab) challengesTabGroupHandler->OnSelectTab(challenge);
}

void LeaderboardView::OnViewShowOver() {
    if (m_CanHideProcessingView) Processing(false);
    m_CanHideProcessingView = true;
}

void LeaderboardView::OnViewHiding() {
    Log::Info("Hide ");
    leaderboardContentHandler->ClearData();
    // With the shared rows gone, SetLeaderboardValue finds nothing cached and sends a new request.
    m_Leaderboards->Value().clear();
    // The next visit fetches anew, and must show what it fetches.
    m_LastInitializedLeaderboard.clear();
}

// Four yoyo loops are two trips out and back, so the target ends at the starting scale, not at the
// larger one. An index outside the list is ignored.
void LeaderboardView::Pulse(const std::vector<Ref<SceneObject>>& targets, int index, float from, float to) {
    if (index < 0 || index >= std::ssize(targets)) return;
    targets[index]->SetLocalScale(Vector3(from));
    Tweens::Scale(targets[index], to, 0.25f).SetEase(Ease::InOutSine).SetLoops(4, LoopType::Yoyo);
}

// Returns early when the row is already in the wanted state, so a repeated tab press neither
// replays the tween nor adds a second completion callback. Input is blocked from the start of the
// tween until it completes.
void LeaderboardView::ToggleChallengeRow(bool isOpen) {
    if (isOpen == m_IsChallengeRowOpen) return;
    m_IsChallengeRowOpen = isOpen;
    const Asset<BoolScriptableEvent> blocker{Events::ToggleUIInputBlocker};
    UITweenDataPreset& tween = isOpen ? challengesTween->inTween : challengesTween->outTween;
    // The callback removes itself, or each toggle would leave one more behind. The row is
    // deactivated only here when closing, since doing it earlier would hide the out tween.
    tween.onCompleteEvent.Add(this, [this, isOpen] {
        const Asset<BoolScriptableEvent> blocker{Events::ToggleUIInputBlocker};
        blocker->Raise(false);
        (isOpen ? challengesTween->inTween : challengesTween->outTween).onCompleteEvent.RemoveAll(this);
        if (!isOpen) challengesTween->Object().SetActive(false);
    });
    if (isOpen) {
        challengesTween->Object().SetActive(true);
        challengesTween->PlayTweenIn();
    } else {
        challengesTabGroupHandler->HighlightSelectedTab(0);
        challengesTween->PlayTweenOut();
    }
    blocker->Raise(true);
}

void LeaderboardView::OnMainTabSelected(int index) {
    leaderboardProfileDetails->OnClose();
    Pulse(selectedTabTransforms, index, 1.2f, 1.4f);
    // A tab without a mapping gives an empty name, which SetLeaderboardValue answers with the
    // no-data panel.
    m_LeaderboardName = leaderBoardNameMapping.ValueOr(index, {});
    m_MainTab = index;
    if (index == ChallengeTab) {
        ToggleChallengeRow(true);
        // Opens on the first challenge and replaces the name set above; OnViewShown selects the
        // remembered challenge afterwards.
        return OnChallengeTabSelected(0);
    }
    ToggleChallengeRow(false);
    SetLeaderboardValue();
}

void LeaderboardView::OnChallengeTabSelected(int index) {
    leaderboardProfileDetails->OnClose();
    Pulse(challengeTabSelectedTransforms, index, 1.2f, 1.4f);
    // Index 2 selects "DriftPoint". An index outside the table keeps the previous name and
    // remembered tab.
    if (index >= 0 && index < std::ssize(ChallengeKinds)) {
        m_LeaderboardName = ChallengeKinds[index];
        m_ChallengeTab = index;
    }
    Log::Info("Leaderboard name is {0}", m_LeaderboardName);
    challengesTabGroupHandler->HighlightSelectedTab(index);
    SetLeaderboardValue();
}

void LeaderboardView::OnDurationTabSelected(int index) {
    leaderboardProfileDetails->OnClose();
    m_Duration = index;
    SetLeaderboardValue();
}

// Combines the tab's name with the duration: each name has a list of statistics, and duration 1
// picks the second. It gives nothing when no duration or name is chosen, the name is unknown, or
// its list is too short.
std::optional<std::string> LeaderboardView::StatisticName() const {
    const auto* names = m_Leaderboards->leaderboardNames.Find(m_LeaderboardName);
    if (m_Duration < 0 || m_LeaderboardName.empty() || !names || m_Duration >= std::ssize(*names)) return {};
    return (*names)[m_Duration];
}

// Every tab change ends here. Cached rows are drawn at once and missing ones are requested, to be
// drawn when the result arrives.
void LeaderboardView::SetLeaderboardValue() {
    const std::optional<std::string> name = StatisticName();
    if (!name) {
        // Forgetting the last leaderboard lets the same one be drawn again when the player returns
        // to it from this empty tab.
        m_LastInitializedLeaderboard.clear();
        noDataFound->SetActive(true);
        driftPoint->SetActive(false);
        return;
    }
    m_CurrentLeaderboard = *name;
    const auto* cached = m_Leaderboards->Value().Find(*name);
    const bool isFresh = m_LastInitializedLeaderboard.empty() || *name != m_LastInitializedLeaderboard;
    // The content handler ignores paged results for any name but its own, so it is given the name
    // before a request goes out.
    leaderboardContentHandler->SetLeaderboardName(*name);
    m_IsLeaderBoardV2 = std::ranges::count(leaderBoardV2List, *name) > 0;
    if (m_IsLeaderBoardV2) {
        if (!cached) {
            Processing(true);
            // Recorded before the request, so that the result finds its entry and takes down the
            // processing sign raised above.
            m_AwaitedFirstPages.push_back(*name);
            m_Leaderboards->getLeaderboardV2RequestAction({.leaderboardName = *name,
                                                           .startingPosition = 1,
                                                           .pageSize = LeaderboardContentHandler::FirstPageSize});
            m_PaginationSize = LeaderboardContentHandler::FirstPageSize;
            return;
        }
        if (!isFresh) return Log::Error("Returning as same leaderboard is already initialized.");
        m_LastInitializedLeaderboard = *name;
        // The loader row is offered only when the cache holds exactly one full first page; a
        // shorter one means there is nobody left to fetch.
        return leaderboardContentHandler->InitializeHandler(*cached, *name, true,
                                                            cached->size() == LeaderboardContentHandler::FirstPageSize);
    }
    // An empty tab shown before may have left the no-data panel up.
    noDataFound->SetActive(false);
    driftPoint->SetActive(true);
    if (!cached) {
        Processing(true);
        m_Leaderboards->leaderboardDataRequestAction(*name);
        return;
    }
    if (!isFresh) return Log::Error("Returning as same leaderboard is already initialized.");
    m_LastInitializedLeaderboard = *name;
    leaderboardContentHandler->InitializeHandler(*cached, *name, false, false);
}

// The response carries only a status, so the leaderboard to draw is worked out from the current
// tabs. The processing sign is dealt with before the status is checked, so a failure does not
// leave it standing.
void LeaderboardView::ResponseLeaderboardData(bool status) {
    if (m_CanHideProcessingView) {
        Processing(false);
    } else {
        m_CanHideProcessingView = true;
    }
    if (!status) return;
    const std::optional<std::string> name = StatisticName();
    if (!name) return;
    if (!m_LastInitializedLeaderboard.empty() && *name == m_LastInitializedLeaderboard)
        return Log::Error("Returning as same leaderboard is already initialized.");
    m_LastInitializedLeaderboard = *name;
    leaderboardContentHandler->InitializeHandler(m_Leaderboards->Value().ValueOr(*name, {}), *name, false, false);
}

void LeaderboardView::GetEngineUpgradeLeaderboardResultAction(bool status, const std::string& leaderboardName,
                                                              const GetLeaderboardV2Result* result) {
    // Each first page takes down its own spinner, even one for a tab that was left before it came.
    if (const auto awaited = std::ranges::find(m_AwaitedFirstPages, leaderboardName);
        awaited != m_AwaitedFirstPages.end()) {
        // Removes a single entry: a name requested twice is listed twice and waits for two
        // results.
        m_AwaitedFirstPages.erase(awaited);
        Processing(false);
    }
    if (status && result) m_LastInitializedLeaderboard = leaderboardName;
    leaderboardContentHandler->GetEngineUpgradeLeaderboardResultAction(status, leaderboardName, result);
}

void LeaderboardView::ShowProfileDetails(const LeaderboardPlayerConfig* entry) {
    if (!entry) return Log::Info("");
    // Comes before the statistics, because SetGamesWonDetails reads the player id stored here.
    leaderboardProfileDetails->SetProfileDetails(*entry, m_CurrentLeaderboard, m_IsLeaderBoardV2);
    const std::string id = entry->backendID;
    if (m_Leaderboards->TryAssignCachedStatistics(m_CurrentLeaderboard, id)) {
        Log::Info("Already Fetched Statistics For {0}", m_CurrentLeaderboard);
        return leaderboardProfileDetails->SetGamesWonDetails();
    }
    // The callback holds its own reference and tests it, since the panel may be gone by the time
    // the statistics arrive.
    const Ref<LeaderboardProfileDetails> details = leaderboardProfileDetails;
    m_Leaderboards->getStatisticsV2Action(id, {this, [details] {
                                                   if (details) details->SetGamesWonDetails();
                                               }});
}

void LeaderboardView::OnBack() {
    ContextUIManager()->ShowView<HomeView>();
    Hide(false, false);
}

}  // namespace NORV::Velkor
