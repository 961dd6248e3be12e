#pragma once

#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/mission_functions.h"

namespace NORV::Velkor {

class BackendPlayerScriptableData;
class CareerData;
class NotificationBadgeData;
class PlayerConfigScriptableData;
struct EngineUpgradedEventEventArg;

/// Owns the player's missions: it loads or draws them, saves their progress, keeps their badges and claims their
/// rewards. Missions count once the player has a career and has finished the tutorials; the play's own reward, which
/// pays drifts in coins, counts also in the player's own play while the tutorial waits to teach the engine.
class MissionManager : public VelkorManager {
public:
    /// While it is set, minutes of play are counted.
    bool IsGamePlayMissionStart() const { return m_PlayTimeRoutine.IsRunning(); }
    void SetGamePlayMissionStart(bool isPlaying);

    /// Seconds between two looks for unsaved progress.
    int waitTimeToCheckMissionChanges = 40;

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    void OnManagerDestroy() override;

private:
    enum class Listening { Start, Stop };
    void SetListening(Listening listening);

    // Loading and choosing.
    void OnDayComplete() { m_IsDayComplete = true; }
    void OnPlayerCareerInitialized(CareerType career);
    void AllTutorialCompleted();
    MissionCatalogue ReadTitleCatalogue() const;
    void LoadMissions();
    MissionList RestoreCareerMissions(const MissionList& pool, CareerType career);
    /// The category's progress as the server keeps it, with what goes further of the progress that the phone held when
    /// the server did not keep it.
    std::vector<MissionState> SavedStates(const std::string& category);
    void SendHeldProgress();
    void StartMissionsWhenReady();
    void SetDailyMissions();
    void ResetMissions(const MissionList& missions);
    void OnCareerChanged();
    /// Has the unfinished missions listen and report here; doing so again changes nothing.
    void InitializeMissions(const MissionList& missions);
    void LoadXpRewardMissionData();

    // What only this manager observes.
    void OnDriftEnd();
    void EngineUpgraded(const EngineUpgradedEventEventArg& upgrade);
    void OnGameStateChanged(GameState state);
    bool IsFreePlayBeforeLessons() const;
    void ReturnToGarage() { m_IsReturnedToGarage = true; }
    Routine SpendGamePlayTime();
    Routine OnGameXpRewardMission(int minutesPerStep);

    // Progress and saving.
    void MissionProgress(Mission& mission);
    void OnMissionComplete(Mission& mission);
    void OnGoMissionListener(Mission& mission);
    void CompleteLastDailyMissionIfDue();
    void EnsureChangeTimer();
    Routine StartMissionTimer();
    bool SaveChanges();
    void UpdateUserData(const std::string& category);
    /// Keeps on the phone the progress that the server did not keep, and says so if it was for want of room.
    void HoldOnThePhone(const std::string& category, const std::string& sent, const BackendError& error);
    std::optional<std::string> BadgeKey(const Mission& mission) const;
    void ShowBadgeIfClaimable(const Mission& mission);
    void ClearBadge(const Mission& mission);

    // Claims; see mission_claims.cpp.
    void ClaimDailyMission(const MissionScriptableEventArgs& claim);
    void OnBackInGarage();
    bool ClaimXpRewardMission();
    void SendClaim(const ClaimMissionRequest& request, FunctionAction<ClaimMissionResult> onAnswer);
    void ClaimMissionResponse(const FunctionAnswer<ClaimMissionResult>& answer);
    /// `isRewardShown`: the result screen has already shown what the claim pays, so it is only added.
    void ApplyClaim(const FunctionAnswer<ClaimMissionResult>& answer, bool isRewardShown);
    int ApplyExperience(const ClaimMissionResult& result);
    void ApplyLevelUp(const ClaimMissionResult& result);
    void LogSourceXpAnalyticsEvent(int gain) const;
    void UpdatePlayerLevelAnalytics(int newLevel);

    Asset<MissionScriptableData> m_Missions;
    Asset<CareerData> m_Career;
    Asset<BackendPlayerScriptableData> m_BackendPlayer;
    Asset<PlayerConfigScriptableData> m_Player;
    Asset<NotificationBadgeData> m_Badges;

    bool m_IsDayComplete = false;
    bool m_AllTutorialCompleted = false;
    bool m_PlayerCareerInitialized = false;
    bool m_ShouldGiveNewRandomMissions = false;
    bool m_IsReturnedToGarage = false;
    /// The experience mission is counting.
    bool m_IsPlayRewarded = false;
    /// The career whose missions are in the catalogue.
    CareerType m_LoadedCareer = CareerType::None;
    /// The categories on their way to the server. One save of each at a time keeps an older from overtaking a newer.
    std::vector<std::string> m_CategoriesBeingSaved;
    /// The categories whose progress, at the start, the phone held for the server.
    std::vector<std::string> m_HeldCategories;
    /// The words that told the last refusal for want of room; empty once a save has gone since.
    std::string m_ToldRefusal;
    RoutineHandle m_ChangeTimer;
    RoutineHandle m_PlayTimeRoutine;
    RoutineHandle m_GameTimeRoutine;
};

}  // namespace NORV::Velkor
