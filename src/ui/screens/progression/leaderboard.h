#pragma once

// The leaderboards: a kind chosen with the main tabs (the challenge kinds with a second row) and a period chosen with
// the duration tabs. The top entries stand on a podium; the rest scroll below it. Ordinary leaderboards come whole,
// paged ones a page at a time as the player scrolls to their end, up to 25 entries in all.

#include "backend/data/leaderboard.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV::Velkor {

class BaseProfileModel;
class CareerBadgeUiItem;
class LeaderboardContentHandler;
class LeaderboardProfileDetails;
class LeaderboardView;
class TabGroupHandler;

/// What the screen shows, as authored in assets/tuning/leaderboards.json.
struct LeaderboardTuning {
    struct MainTab {
        std::string key;
        std::string icon;
        /// Empty for the tab that opens the challenge kinds.
        std::string kind;
    };
    std::vector<MainTab> mainTabs;
    /// By kind, one statistic name for each period.
    OrderedMap<std::string, std::vector<std::string>> leaderboardNames;
    std::vector<std::string> leaderBoardV2List;
    /// By statistic name, the string key of its title in the details.
    OrderedMap<std::string, std::string> leaderbordTitleTextMapping;
};
DECLARE_JSON(LeaderboardTuning::MainTab);
DECLARE_JSON(LeaderboardTuning);

const LeaderboardTuning& LeaderboardSettings();

/// "1st", "2nd", "3rd", and the plain number below the podium.
std::string PlaceText(int rank);

class LeaderboardContentItem final : public Component {
public:
    Ref<Text> rank, playerName, playerScore;
    Ref<BaseProfileModel> baseProfileModel;
    Ref<LeaderboardView> leaderboardView;
    Ref<SceneObject> miniLoader, playerDetails, addFriendButton;
    Ref<UITweenPreset> animationTween;
    std::optional<LeaderboardPlayerConfig> leaderboardPlayerConfig;
    int lastPlayedIndex = 0;

    void InitializeItem(const LeaderboardPlayerConfig& entry, bool playAnimation);
    void SetLoader();
    void DisableItem();
    void OnPlayerProfile();
    void SendFriendRequest();
    void SendFriendRequestResponse(const std::string& friendId, bool success, const std::string& errorMessage);
};

class LeaderboardContentHandler final : public RecyclingListHelper {
public:
    static constexpr int MaxEntries = 25;
    static constexpr uint32_t FirstPageSize = 10;

    std::vector<Ref<LeaderboardContentItem>> topLeaderboardPlayer;
    Ref<SceneObject> noDataFound, driftPoint, noMoreData;
    bool playANimation = false;

    const std::string& LeaderboardName() const { return m_LeaderboardName; }
    void SetLeaderboardName(std::string name) { m_LeaderboardName = std::move(name); }
    void InitializeHandler(const std::vector<LeaderboardPlayerConfig>& entries, const std::string& name, bool isEngine,
                           bool isDataAvailable);
    void ProvideData(SceneObject& cell, int index) override;
    void AddData();
    void GetEngineUpgradeLeaderboardResultAction(bool status, const std::string& leaderboardName,
                                                 const GetLeaderboardV2Result* result);
    void ClearData() { m_LeaderboardData.clear(); }
    /// The entries below the podium of the list shown.
    const std::vector<LeaderboardPlayerConfig>& Rows() const;
    bool CanFetchMore() const { return m_IsDataAvailable; }

private:
    void Init() override { m_PaginationSize = FirstPageSize; }
    void OnEnable() override { m_IsRefillCells = true; }
    void EndPaging();
    int RowCount() const;

    Asset<LeaderboardData> m_Leaderboards;
    bool m_IsEngineUpgrade = false;
    bool m_IsDataAvailable = false;
    std::map<int, Ref<LeaderboardContentItem>> m_CachedItems;
    OrderedMap<std::string, std::vector<LeaderboardPlayerConfig>> m_LeaderboardData;
    uint32_t m_PaginationSize = FirstPageSize;
    std::string m_LeaderboardName;
    /// The statistic that the cells were last filled with from the top.
    std::string m_FilledName;
    Ref<LeaderboardContentItem> m_MiniLoader;
    bool m_IsRequestSend = false;
    int m_Index = 0;
    bool m_IsRefillCells = true;
};

class LeaderboardProfileDetails final : public Component {
public:
    Ref<Text> playerRankText, playerNameText, playerBackendId, playerScoreText, challengesWonText, leaderBoardTagName;
    Ref<Text> rankNameText;
    Ref<BaseProfileModel> baseProfileModel;
    Ref<SceneObject> addFriendbutton, miniLoader;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    /// First, second and third place, and any other.
    std::array<Ref<SceneObject>, 4> profileDetailBackgrounds;
    std::string playerBackendID;

    void SetProfileDetails(const LeaderboardPlayerConfig& entry, const std::string& leaderBoardName, bool isEngine);
    void UpdateBackground(int rank);
    void SetGamesWonDetails();
    void SendFriendRequest();
    void SendFriendRequestResponse(const std::string& friendId, bool success, const std::string& errorMessage);
    void OnShareButton();
    void OnClose() { Object().SetActive(false); }

private:
    std::optional<LeaderboardPlayerConfig> m_LeaderboardPlayerConfig;
};

class LeaderboardView final : public VelkorBaseView {
public:
    OrderedMap<int, std::string> leaderBoardNameMapping;
    Ref<SceneObject> noDataFound, driftPoint, durationTab, engineTab;
    Ref<LeaderboardContentHandler> leaderboardContentHandler;
    Ref<LeaderboardProfileDetails> leaderboardProfileDetails;
    Ref<UITweenPreset> challengesTween;
    Ref<TabGroupHandler> mainTabGroupHandler, challengesTabGroupHandler, durationTabGroupHandler;
    std::vector<std::string> leaderBoardV2List;
    std::vector<Ref<SceneObject>> selectedTabTransforms, challengeTabSelectedTransforms;

    static constexpr int ChallengeTab = 5;

    void IsEngineLeaderboard(bool isEngine);
    void OnMainTabSelected(int index);
    void OnChallengeTabSelected(int index);
    void OnDurationTabSelected(int index);
    void SetLeaderboardValue();
    void ResponseLeaderboardData(bool status);
    void GetEngineUpgradeLeaderboardResultAction(bool status, const std::string& leaderboardName,
                                                 const GetLeaderboardV2Result* result);
    void ShowProfileDetails(const LeaderboardPlayerConfig* entry);
    void OnBack();
    const std::string& CurrentLeaderboard() const { return m_CurrentLeaderboard; }
    bool IsPaged() const { return m_IsLeaderBoardV2; }

protected:
    void OnViewShown() override;
    void OnViewShowOver() override;
    void OnViewHiding() override;
    void OnViewCreate() override;

private:
    void OnDestroy() override;
    void Pulse(const std::vector<Ref<SceneObject>>& targets, int index, float from, float to);
    void ToggleChallengeRow(bool isOpen);
    std::optional<std::string> StatisticName() const;

    Asset<LeaderboardData> m_Leaderboards;
    bool m_CanHideProcessingView = false;
    int m_Duration = -1;
    std::string m_LeaderboardName;
    std::string m_CurrentLeaderboard;
    std::string m_LastInitializedLeaderboard;
    /// First pages asked for with the spinner up; a later page shows only the list's own loader.
    std::vector<std::string> m_AwaitedFirstPages;
    int m_Index = 0;
    uint32_t m_PaginationSize = LeaderboardContentHandler::FirstPageSize;
    bool m_IsLeaderBoardV2 = false;
    bool m_IsChallengeRowOpen = false;
    int m_MainTab = 0;
    int m_ChallengeTab = 0;
};

}  // namespace NORV::Velkor
